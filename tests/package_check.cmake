# Packs the build as a Debian package and checks what a packager and a software centre check (run by
# ctest as `debian_package`):
#   cmake -DBUILD_DIR=<build tree> -P tests/package_check.cmake
# The .deb must hold the game in /usr/games, its data, the launcher, icons, metainfo, manual page
# and copyright file, name the libraries it links, and pass lintian (no errors),
# desktop-file-validate and appstreamcli's pedantic validation.
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build tree> -P package_check.cmake")
endif()

execute_process(COMMAND mktemp -d /tmp/critter-deb-XXXXXX OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${root}")
  message(FATAL_ERROR "cannot make a temporary folder")
endif()
set(failures)
macro(fail what)
  list(APPEND failures "${what}")
endmacro()

if(NOT CPACK)
  set(CPACK cpack)
endif()
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${root}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs ${root}/critterlanes_*.deb)
if(NOT rc EQUAL 0 OR NOT debs)
  file(REMOVE_RECURSE ${root})
  message(FATAL_ERROR "cpack -G DEB failed: ${out} ${err}")
endif()
list(GET debs 0 deb)

execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
foreach(f usr/games/critterlanes usr/share/critterlanes/mydatabase.sqlite
          usr/share/critterlanes/sprites/sprite_map.json usr/share/critterlanes/localization/fr/Screen.json
          usr/share/critterlanes/sounds/day.ogg usr/share/critterlanes/video/intro.webm
          usr/share/applications/critterlanes.desktop usr/share/icons/hicolor/256x256/apps/critterlanes.png
          usr/share/metainfo/io.github.critterlanes.critterlanes.metainfo.xml
          usr/share/man/man6/critterlanes.6.gz usr/share/doc/critterlanes/copyright
          usr/share/doc/critterlanes/changelog.gz)
  string(FIND "${listing}" " ./${f}\n" at)
  if(at EQUAL -1)
    fail("not in the package: ${f}")
  endif()
endforeach()
if(listing MATCHES " ./usr/bin/")
  fail("the package still has usr/bin")
endif()

execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends)
foreach(lib libsdl2-2.0-0 libsdl2-ttf libfontconfig1 libsqlite3 libbox2d fonts-dejavu-core fonts-noto-color-emoji)
  string(FIND "${depends}" "${lib}" at)
  if(at EQUAL -1)
    fail("Depends does not name ${lib}: ${depends}")
  endif()
endforeach()

# What the package installs, unpacked, for the validators.
execute_process(COMMAND dpkg-deb -x ${deb} ${root}/unpacked RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("dpkg-deb -x failed")
endif()
set(desktop ${root}/unpacked/usr/share/applications/critterlanes.desktop)
file(READ ${desktop} launcher)
if(NOT launcher MATCHES "\nName=Critter Lanes\n" OR NOT launcher MATCHES "\nComment\\[fr\\]=[^\n]+\n")
  fail("the launcher lacks its name or its French comment: ${launcher}")
endif()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out OR err)
    fail("desktop-file-validate: ${out} ${err}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic --no-color
                          ${root}/unpacked/usr/share/metainfo/io.github.critterlanes.critterlanes.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # Nothing at all to say, not even a pedantic remark.
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^[^\n]*Validation was successful.\n*$")
    fail("appstreamcli: ${out} ${err}")
  endif()
endif()
find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --no-tag-display-limit ${deb} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(out MATCHES "(^|\n)E: ")
    fail("lintian: ${out}")
  endif()
endif()

file(REMOVE_RECURSE ${root})
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the Debian package is not right:\n  ${text}")
endif()
message(STATUS "debian package ok: ${deb}")
