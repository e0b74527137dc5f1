# A system installation (`cmake --install`, and the Debian package made from it):
#   <prefix>/lib/clavora/        the application folder: the program, clavoractl, the toolkit
#                                library and the data tree the program reads beside itself
#   <prefix>/bin/clavora, clavoractl   links into it (the program finds its folder through
#                                /proc/self/exe, which names the link's target)
#   <prefix>/share/...           menu entry, icons in the hicolor theme, AppStream metainfo,
#                                clavoractl's man page
# The input service's files are installed by app/CMakeLists.txt (component inputd).

set(CLAVORA_APP_DIR lib/clavora)
set(CLAVORA_APP_ID org.clavora.Clavora)

install(TARGETS clavora clavoractl lumoui
  RUNTIME DESTINATION ${CLAVORA_APP_DIR} COMPONENT program
  LIBRARY DESTINATION ${CLAVORA_APP_DIR} COMPONENT program NAMELINK_SKIP)

# The data tree as the build lays it out beside the executable (copied and generated files).
install(FILES ${CLAVORA_BIN_DIR}/config.xml ${CLAVORA_BIN_DIR}/Clavora.ico ${CLAVORA_BIN_DIR}/Clavora.png
  DESTINATION ${CLAVORA_APP_DIR} COMPONENT program)
foreach(folder layouts language skins icon logo keyboard icons)
  install(DIRECTORY ${CLAVORA_BIN_DIR}/${folder} DESTINATION ${CLAVORA_APP_DIR} COMPONENT program)
endforeach()

# Relative links, so a package unpacked anywhere (dpkg -x) still runs from its bin/.
set(CLAVORA_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${CLAVORA_LINK_DIR})
foreach(program clavora clavoractl)
  file(CREATE_LINK ../lib/clavora/${program} ${CLAVORA_LINK_DIR}/${program} SYMBOLIC)
  install(FILES ${CLAVORA_LINK_DIR}/${program} DESTINATION bin COMPONENT program)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${CLAVORA_APP_ID}.desktop DESTINATION share/applications
  COMPONENT program)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${CLAVORA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${CLAVORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CLAVORA_APP_ID}.metainfo.xml DESTINATION share/metainfo
  COMPONENT program)
# The tray's icon tree is the theme's layout already.
install(DIRECTORY ${CLAVORA_BIN_DIR}/icons/hicolor DESTINATION share/icons COMPONENT program)

# clavoractl's man page, made from its --help text when it is built.
find_program(CLAVORA_HELP2MAN help2man REQUIRED)
set(CLAVORA_MAN_PAGE ${CMAKE_BINARY_DIR}/man/clavoractl.1.gz)
add_custom_command(
  OUTPUT ${CLAVORA_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CLAVORA_HELP2MAN} --no-info --section=1 --source=Clavora
          "--name=control the running Clavora keyboard program" --output=${CMAKE_BINARY_DIR}/man/clavoractl.1
          $<TARGET_FILE:clavoractl>
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/clavoractl.1
  DEPENDS clavoractl
  COMMENT "Writing clavoractl's man page"
  VERBATIM)
# The program's own page is written by hand: it has no command line to take it from.
set(CLAVORA_PROGRAM_MAN_PAGE ${CMAKE_BINARY_DIR}/man/clavora.1.gz)
add_custom_command(
  OUTPUT ${CLAVORA_PROGRAM_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/clavora.1 > ${CLAVORA_PROGRAM_MAN_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/clavora.1
  VERBATIM)
add_custom_target(clavoractl_man ALL DEPENDS ${CLAVORA_MAN_PAGE} ${CLAVORA_PROGRAM_MAN_PAGE})
install(FILES ${CLAVORA_MAN_PAGE} ${CLAVORA_PROGRAM_MAN_PAGE} DESTINATION share/man/man1 COMPONENT program)
