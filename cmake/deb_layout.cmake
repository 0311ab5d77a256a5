# Run by CPack before it packs a .deb (CPACK_PRE_BUILD_SCRIPTS): Debian keeps games in /usr/games,
# so the program moves there. Its data stays at ../share/critterlanes beside it, as from /usr/bin.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/critterlanes"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/critterlanes")
foreach(program IN LISTS programs)
  get_filename_component(bin "${program}" DIRECTORY)
  get_filename_component(prefix "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${prefix}/games")
  file(RENAME "${program}" "${prefix}/games/critterlanes")
  file(GLOB left "${bin}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "deb_layout: no bin/critterlanes under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
