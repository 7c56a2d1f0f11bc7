# KrdPlugins.cmake: the library's plugins, each a small shared object in the plugin folder
# beside libkrd.so (krd-plugins/), opened by the library on first use.
#
# krd_plugin(<name> FOLDER <folder> [INCLUDES <folder>...] [PACKAGES <target>...])
#
# A plugin (libkrd-<name>.so) is made of the sources of its folder and the plugin side of the
# host table (platform/system/plugin). It links the library, for the exported interface it
# implements, and the outside libraries it wraps, so that the loader and the package tools see
# its real dependencies. Of its own functions it exports only its entry. Its RUNPATH finds the
# library one folder up, in the build tree as where it is installed.
include_guard(GLOBAL)

set(KRD_PLUGIN_FOLDER ${PROJECT_BINARY_DIR}/krd-plugins)
add_custom_target(krd_plugins)

# The plugin side of the host table, compiled into every plugin.
file(GLOB krd_plugin_host_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/system/plugin/*.cpp)
add_library(krd_plugin_host OBJECT ${krd_plugin_host_sources})
set_target_properties(krd_plugin_host PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(krd_plugin_host PRIVATE krd_compile_settings krd_headers)

function(krd_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FOLDER" "INCLUDES;PACKAGES")
  set(folder ${PROJECT_SOURCE_DIR}/${ARG_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(target krd-${name})
  add_library(${target} MODULE ${sources} $<TARGET_OBJECTS:krd_plugin_host>)
  set_target_properties(${target} PROPERTIES
    PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY ${KRD_PLUGIN_FOLDER}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "\$ORIGIN/..")
  target_include_directories(${target} PRIVATE ${folder} ${ARG_INCLUDES})
  target_link_libraries(${target} PRIVATE krd krd_compile_settings krd_headers ${ARG_PACKAGES})
  if(NOT KRD_BUILD_FUZZ AND NOT KRD_SANITIZE STREQUAL "thread")
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  add_dependencies(krd_plugins ${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/krd-plugins)
endfunction()
