# libkrd.so: every source of the port layer and of the library proper, one folder per subsystem.
set(KRD_SOURCE_DIRS platform core diagnostics mail settings resources coordination
                    archive geometry drawing frames menus panes)
set(krd_sources)
foreach(dir IN LISTS KRD_SOURCE_DIRS)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND krd_sources ${dir_sources})
endforeach()

# The module entry's object must be constructed after every other global object of the library
# (and so be destroyed before them): its source is linked last, since global objects are
# constructed in link order.
set(krd_module_entry ${PROJECT_SOURCE_DIR}/platform/system/ModuleEntry.cpp)
list(REMOVE_ITEM krd_sources ${krd_module_entry})
list(APPEND krd_sources ${krd_module_entry})

# The objects first: the stubs of the lazily loaded libraries are written from what they use.
add_library(krd_objects OBJECT ${krd_sources})
set_target_properties(krd_objects PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_compile_definitions(krd_objects PRIVATE KRD_BUILDING_LIBRARY)
target_include_directories(krd_objects PRIVATE
  ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR}/include ${PROJECT_SOURCE_DIR}
  ${KRD_GIF_INCLUDE_DIR})
# Only the headers and compile flags of the libraries: the objects are linked into krd below.
target_link_libraries(krd_objects PRIVATE PkgConfig::KRD_DEPS BZip2::BZip2 Threads::Threads)

include(${PROJECT_SOURCE_DIR}/cmake/KrdLazyLibraries.cmake)
krd_lazy_stubs(krd_objects krd_lazy_stubs POINTER_VARIABLES xmlFree)

add_library(krd SHARED $<TARGET_OBJECTS:krd_objects> ${krd_lazy_stubs})
add_library(krd::krd ALIAS krd)
set_target_properties(krd PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION 1
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  EXPORT_NAME krd)
target_compile_definitions(krd PRIVATE KRD_BUILDING_LIBRARY)
target_include_directories(krd
  PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  PRIVATE
    ${PROJECT_SOURCE_DIR})
target_link_libraries(krd
  PUBLIC Threads::Threads
  PRIVATE PkgConfig::KRD_START_DEPS ${CMAKE_DL_LIBS})
# The library's calls of its own functions are bound at link time, and its relative relocations
# are packed: the loader then has far fewer symbols to look up and pages to touch at start.
target_link_options(krd PRIVATE -Wl,-Bsymbolic-functions -Wl,-z,pack-relative-relocs)
# clang links its sanitizer runtimes into executables only, so the fuzz build's library leaves
# them to the fuzz target that loads it.
if(NOT KRD_BUILD_FUZZ)
  target_link_options(krd PRIVATE -Wl,--no-undefined)
endif()

# The library's own resources (strings, menus, dialogs, toolbar) in its .krd_rsrc section.
include(${PROJECT_SOURCE_DIR}/cmake/package/KrdResources.cmake)
krd_add_resources(krd ${PROJECT_SOURCE_DIR}/resources/krd.rc)

# krd/krd.h includes every public header; it is written from the tree so that a new header
# can never be forgotten in it.
file(GLOB_RECURSE krd_public_headers CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/include/krd/*.h)
list(SORT krd_public_headers)
set(umbrella "// krd.h: every public header of the krd library (written by the build).\n#pragma once\n")
foreach(header IN LISTS krd_public_headers)
  string(APPEND umbrella "#include <${header}>\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/include/krd/krd.h CONTENT "${umbrella}")
