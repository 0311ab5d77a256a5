# Checks which shared libraries each command loads (run by ctest as `loaded_libraries`):
#   cmake -DGAME=<critterlanes> -DWORK=<scratch folder> -P tests/loaded_libraries.cmake
# A headless battle or run loads none of the window's libraries (SDL, X11, the film decoder, the web
# client); a picture loads SDL's renderer, fonts and PNG, but neither the sound nor the film unless
# a film plays in it.
cmake_minimum_required(VERSION 3.25)
if(NOT GAME OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DGAME=<critterlanes> -DWORK=<scratch folder> -P loaded_libraries.cmake")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(failures)

# Runs the game with the dynamic loader telling every library it opens; `loaded` gets their names.
function(loaded_by name)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home
                          ${GAME} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(APPEND failures "${name}: status ${rc}")
    set(failures ${failures} PARENT_SCOPE)
  endif()
  string(REGEX MATCHALL "file=[^ ]+ \\[0\\];  generating link map" maps "${err}")
  set(names)
  foreach(m IN LISTS maps)
    string(REGEX REPLACE "file=([^ ]+) .*" "\\1" lib "${m}")
    get_filename_component(lib ${lib} NAME)
    list(APPEND names ${lib})
  endforeach()
  if(NOT names)
    list(APPEND failures "${name}: the loader told nothing (LD_DEBUG unsupported?)")
    set(failures ${failures} PARENT_SCOPE)
  endif()
  set(loaded ${names} PARENT_SCOPE)
endfunction()

function(expect name pattern wanted)
  set(found)
  foreach(lib IN LISTS loaded)
    if(lib MATCHES "${pattern}")
      list(APPEND found ${lib})
    endif()
  endforeach()
  if(wanted AND NOT found)
    list(APPEND failures "${name}: loads no ${pattern}")
  elseif(NOT wanted AND found)
    list(APPEND failures "${name}: loads ${found}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(window_libraries "^lib(SDL2|X11|xcb|av|sw|curl|critterlanes_)")

loaded_by(version --version)
expect(version "${window_libraries}" FALSE)

loaded_by(sim sim --level 2 --seed 1 --player bot --max-seconds 30 --trace ${WORK}/trace.jsonl)
expect(sim "${window_libraries}" FALSE)

# The connectivity check of a run reads the packaged data folder by default: no web client either.
loaded_by(run run --max-seconds 20 --data-dir ${WORK}/data)
expect(run "${window_libraries}" FALSE)

loaded_by(shot shot --scene Home --out ${WORK}/home.png)
expect(shot "^libcritterlanes_pictures" TRUE)
expect(shot "^libSDL2_(ttf|image)" TRUE)
expect(shot "^lib(critterlanes_window|SDL2_mixer|av|sw|curl)" FALSE)

# A picture of the film playing needs its decoder, which lives with the window.
loaded_by(film shot --scene Intro --seconds 2 --out ${WORK}/film.png)
expect(film "^libavcodec" TRUE)

file(REMOVE_RECURSE ${WORK})
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "loaded libraries:\n  ${text}")
endif()
