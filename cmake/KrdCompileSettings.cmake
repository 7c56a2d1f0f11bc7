# KrdCompileSettings.cmake: what every target of the project is compiled with. Each target links
# krd_compile_settings; nothing is set for the whole directory, so imported and outside code
# keeps its own flags.
option(KRD_WERROR "Stop on compiler warnings (packagers may turn it off)" ON)

add_library(krd_compile_settings INTERFACE)
target_compile_features(krd_compile_settings INTERFACE cxx_std_20)
target_compile_options(krd_compile_settings INTERFACE
  -Wall -Wextra $<$<BOOL:${KRD_WERROR}>:-Werror>)
# g++ 12 reports overlapping copies inside std::string at -O3 that cannot happen (a known false
# positive of that compiler); the Release build of the benchmarks would stop on it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(krd_compile_settings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
# clang checks the lock annotations of the station and the registry store (ThreadSafety.h).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(krd_compile_settings INTERFACE -Wthread-safety)
endif()

# The sanitizer builds: every object and every program of the build gets the same runtime.
set(KRD_SANITIZE "" CACHE STRING "Sanitizers to build with: address (with undefined), thread, or empty")
set_property(CACHE KRD_SANITIZE PROPERTY STRINGS "" address thread)
set(krd_sanitize_compile)
set(krd_sanitize_link)
if(KRD_BUILD_FUZZ)
  set(krd_sanitize_compile -fsanitize=fuzzer-no-link,address,undefined)
  set(krd_sanitize_link -fsanitize=address,undefined)
elseif(KRD_SANITIZE STREQUAL "address")
  set(krd_sanitize_compile -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  set(krd_sanitize_link -fsanitize=address,undefined)
elseif(KRD_SANITIZE STREQUAL "thread")
  set(krd_sanitize_compile -fsanitize=thread)
  set(krd_sanitize_link -fsanitize=thread)
elseif(KRD_SANITIZE)
  message(FATAL_ERROR "KRD_SANITIZE: address, thread or empty, not '${KRD_SANITIZE}'")
endif()
if(krd_sanitize_compile)
  target_compile_options(krd_compile_settings INTERFACE ${krd_sanitize_compile} -fno-omit-frame-pointer)
  target_link_options(krd_compile_settings INTERFACE ${krd_sanitize_link})
endif()

# ccache, where the machine has it, makes rebuilds of unchanged sources cheap.
find_program(KRD_CCACHE ccache)
if(KRD_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KRD_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${KRD_CCACHE})
endif()
