# The Debian libraries the port layer stands on (packages.txt lists their packages).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(BZip2 REQUIRED)
pkg_check_modules(KRD_DEPS REQUIRED IMPORTED_TARGET
  sqlite3 libxml-2.0 libzip polyclipping libpng libjpeg libtiff-4 cairo pangocairo fontconfig)
find_library(KRD_GIF_LIBRARY NAMES gif REQUIRED)
find_path(KRD_GIF_INCLUDE_DIR gif_lib.h REQUIRED)

if(KRD_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KRD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
