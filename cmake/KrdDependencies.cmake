# The Debian libraries the port layer stands on (packages.txt lists their packages). Each is
# linked by the layer or the plugin that wraps it (KrdLibrary.cmake) and so appears among the
# needed libraries of libkrd or of that plugin, where the loader and the package tools see it.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(BZip2 REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(KRD_DRAWING REQUIRED IMPORTED_TARGET cairo pangocairo fontconfig)
pkg_check_modules(KRD_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(KRD_CODECS REQUIRED IMPORTED_TARGET libjpeg libtiff-4)
pkg_check_modules(KRD_XML REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(KRD_ZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(KRD_QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(KRD_CLIPPER REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(KRD_DW REQUIRED IMPORTED_TARGET libdw)
# The X11 display of the window station: xcb, and Cairo drawing onto X11 windows. libcairo
# already needs libxcb, so a program that never opens a display maps nothing more for it.
pkg_check_modules(KRD_X11 REQUIRED IMPORTED_TARGET xcb cairo-xcb xcb-xkb xcb-randr xcb-cursor xcb-shm
  xkbcommon xkbcommon-x11)
# sd-bus, through which the window station hears logind announce suspend and resume.
pkg_check_modules(KRD_SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
# libcups has no pkg-config file on Debian; CMake's own module finds it (for the print plugin).
find_package(Cups REQUIRED)
find_library(KRD_GIF_LIBRARY NAMES gif REQUIRED)
find_path(KRD_GIF_INCLUDE_DIR gif_lib.h REQUIRED)

if(KRD_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KRD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
