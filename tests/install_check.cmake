# Installs the build into a fresh prefix and plays the installed game from another folder (run by
# ctest as `install_layout`):
#   cmake -DBUILD_DIR=<build tree> -P tests/install_check.cmake
# The installed game must find its data beside itself: with its share/critterlanes taken away it
# must fail, not fall back on the build tree.
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build tree> -P install_check.cmake")
endif()

execute_process(COMMAND mktemp -d /tmp/critter-install-XXXXXX OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${root}")
  message(FATAL_ERROR "cannot make a temporary folder")
endif()
set(prefix ${root}/prefix)
set(elsewhere ${root}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere} ${root}/home)

set(failures)
macro(fail what)
  list(APPEND failures "${what}")
endmacro()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE ${root})
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

foreach(f bin/critterlanes share/critterlanes/mydatabase.sqlite share/critterlanes/sprites/sprite_map.json
          share/critterlanes/localization/en/Game.json share/critterlanes/localization/en/Player.json
          share/critterlanes/localization/en/Screen.json share/critterlanes/video/intro.webm
          share/applications/critterlanes.desktop share/icons/hicolor/64x64/apps/critterlanes.png
          share/metainfo/io.github.critterlanes.critterlanes.metainfo.xml share/man/man6/critterlanes.6.gz)
  if(NOT EXISTS ${prefix}/${f})
    fail("not installed: ${f}")
  endif()
endforeach()

# The installed program, run from another folder with a home of its own and no asset override.
set(game ${CMAKE_COMMAND} -E env --unset=CRITTER_ASSETS HOME=${root}/home XDG_DATA_HOME=${root}/home/data
         ${prefix}/bin/critterlanes)

execute_process(COMMAND ${game} sim --level 1 --seed 1 --player bot WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"level\":1,\"seed\":1,\"result\":\"(win|lose)\"")
  fail("installed sim: status ${rc}, output ${out} ${err}")
endif()

execute_process(COMMAND ${game} shot --scene Home --out ${elsewhere}/home.png WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(size 0)
if(EXISTS ${elsewhere}/home.png)
  file(SIZE ${elsewhere}/home.png size)
endif()
if(NOT rc EQUAL 0 OR NOT size GREATER 1000)
  fail("installed shot: status ${rc}, ${size} bytes, ${out} ${err}")
endif()

file(RENAME ${prefix}/share/critterlanes ${prefix}/share/critterlanes-away)
execute_process(COMMAND ${game} sim --level 1 --seed 1 --player bot WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  fail("the installed sim still ran without its share/critterlanes: it read data from elsewhere")
endif()

file(REMOVE_RECURSE ${root})
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "installed game plays from ${prefix}")
