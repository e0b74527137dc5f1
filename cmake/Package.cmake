# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh builds and checks
# it). Everything `cmake --install` lays out goes into the one package clavora; its library
# dependencies are read from the binaries (dpkg-shlibdeps).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clavora)
set(CPACK_PACKAGE_VENDOR "Clavora contributors")
set(CPACK_PACKAGE_CONTACT "Clavora contributors <maintainers@clavora.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration program for Clavora gaming keyboards")
set(CPACK_PACKAGE_DESCRIPTION
  "Clavora sets up the Clavora family of gaming keyboards: key assignments,
macros recorded from the keyboard, profiles, built-in and per-key lighting,
music and screen light effects, and software and firmware updates. It comes
with clavoractl, which switches profiles and light modes and plays macros
from scripts, and with the input service that performs the key assignments.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Whatever prefix the build folder installs to: the package is laid out under /usr.
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
# The input service's files have absolute destinations (/usr/libexec, the systemd and udev
# folders); they are staged under the package root as well.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit library is the program's own, found through its RUNPATH beside it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CLAVORA_BIN_DIR})
# Enabling and reloading in the maintainer scripts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "init-system-helpers (>= 1.52), udev")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, fonts-wqy-microhei, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://clavora.org/")

set(CLAVORA_DEBIAN_DIR ${CMAKE_BINARY_DIR}/packaging/debian)
foreach(script postinst prerm postrm)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/${script} ${CLAVORA_DEBIAN_DIR}/${script} COPYONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CLAVORA_DEBIAN_DIR}/postinst ${CLAVORA_DEBIAN_DIR}/prerm ${CLAVORA_DEBIAN_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian wants beside every package: the copyright and the changelog.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${CLAVORA_DEBIAN_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${CLAVORA_DEBIAN_DIR}/changelog.gz
  COMMAND gzip -9nc ${CLAVORA_DEBIAN_DIR}/changelog > ${CLAVORA_DEBIAN_DIR}/changelog.gz
  DEPENDS ${CLAVORA_DEBIAN_DIR}/changelog
  VERBATIM)
add_custom_target(clavora_debian_changelog ALL DEPENDS ${CLAVORA_DEBIAN_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${CLAVORA_DEBIAN_DIR}/changelog.gz
  DESTINATION share/doc/clavora COMPONENT program)

include(CPack)
