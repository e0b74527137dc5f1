# Every library comes from a Debian -dev package and is found through pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SQLITE3   REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(HIDAPI    REQUIRED IMPORTED_TARGET hidapi-hidraw)
pkg_check_modules(ZLIB      REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP   REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(CURL      REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SDL2      REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(CAIRO     REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO     REQUIRED IMPORTED_TARGET pangocairo pango fontconfig)
pkg_check_modules(GDKPIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
pkg_check_modules(GLIB      REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(FFTW3F    REQUIRED IMPORTED_TARGET fftw3f)
pkg_check_modules(PULSE     REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(X11       REQUIRED IMPORTED_TARGET x11 xext)
pkg_check_modules(XCB       REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(UDEV      REQUIRED IMPORTED_TARGET libudev)
pkg_check_modules(EVDEV     REQUIRED IMPORTED_TARGET libevdev)
pkg_check_modules(SYSTEMD   REQUIRED IMPORTED_TARGET libsystemd)
pkg_check_modules(WAYLAND   REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(PIPEWIRE  REQUIRED IMPORTED_TARGET libpipewire-0.3)

# The glue of the Wayland protocols the program speaks is generated from their XML.
find_program(WAYLAND_SCANNER NAMES wayland-scanner REQUIRED)

# clavora_wayland_protocol(<target> <xml>): the client header and code of one protocol, built
# into <target>; the header lands in the target's include path as <name>-client-protocol.h.
function(clavora_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland)
  add_custom_command(
    OUTPUT ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
    DEPENDS ${xml}
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${name}-client-protocol.h ${dir}/${name}-protocol.c)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

if(CLAVORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CLAVORA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
