# The X11 tests and benchmarks share a private X server (Xvfb) and a client that looks at the
# program's windows and gives them input through XTEST.
include_guard(GLOBAL)
pkg_check_modules(KRD_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
add_library(krd_x11_support STATIC
  ${PROJECT_SOURCE_DIR}/tests/support/x11/XvfbServer.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/x11/X11Client.cpp)
target_include_directories(krd_x11_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(krd_x11_support PUBLIC PkgConfig::KRD_X11 PkgConfig::KRD_XTEST)
