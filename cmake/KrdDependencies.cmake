# The Debian libraries the port layer stands on (packages.txt lists their packages).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(BZip2 REQUIRED)
pkg_check_modules(KRD_DEPS REQUIRED IMPORTED_TARGET
  sqlite3 libxml-2.0 libzip polyclipping libpng libjpeg libtiff-4 cairo pangocairo fontconfig)
find_library(KRD_GIF_LIBRARY NAMES gif REQUIRED)
find_path(KRD_GIF_INCLUDE_DIR gif_lib.h REQUIRED)

# The libraries a program start needs are linked. The others (the registry's database, drawing,
# fonts, XML, archives, images) are loaded when the library first uses them, so a program that
# does not draw or read such files does not pay for mapping them at its start
# (KrdLazyStubs.cmake). A start answers its registry reads from the store's start snapshot and
# so needs no database either.
pkg_check_modules(KRD_START_DEPS REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(KRD_LAZY_DEPS REQUIRED
  sqlite3 libxml-2.0 libzip libpng libjpeg libtiff-4 cairo pangocairo fontconfig)
set(KRD_LAZY_LIBRARY_FILES ${KRD_LAZY_DEPS_LINK_LIBRARIES} ${KRD_GIF_LIBRARY}
  $<TARGET_FILE:BZip2::BZip2>)

if(KRD_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KRD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
