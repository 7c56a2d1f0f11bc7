# KrdLayers.cmake: the layers of libkrd as targets of their own.
#
# krd_layer(<name> FOLDER <folder> [USES <layer>...] [PACKAGES <target>...] [EXCLUDE <subfolder>...])
#
# A layer is an object library made of the sources of its folder, with that folder as its
# private include path: its private headers are visible to it alone. What other layers may use
# of it are its public headers (include/krd/...) and, for the port layer, the headers of its
# detail/ folder there. It is linked to the layers it may use and to the outside libraries it
# wraps, and to nothing else. All layers' objects go into the one libkrd.so.
#
# The layering test (scripts/check-layering) reads the table this file writes (layers.txt in
# the build folder) and checks every include and every call of every layer against it.
include_guard(GLOBAL)

set_property(GLOBAL PROPERTY KRD_LAYERS)
set(KRD_LAYER_TABLE ${PROJECT_BINARY_DIR}/layers.txt)
file(WRITE ${KRD_LAYER_TABLE} "# name folder uses... (written by cmake/KrdLayers.cmake)\n")

function(krd_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FOLDER" "USES;PACKAGES;EXCLUDE")
  set(folder ${PROJECT_SOURCE_DIR}/${ARG_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${folder}/${excluded}/")
  endforeach()
  set(target krd_${name})
  add_library(${target} OBJECT ${sources})
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${target} PRIVATE KRD_BUILDING_LIBRARY)
  target_include_directories(${target} PRIVATE ${folder})
  target_link_libraries(${target} PRIVATE krd_compile_settings krd_headers ${ARG_PACKAGES})
  foreach(use IN LISTS ARG_USES)
    if(NOT TARGET krd_${use})
      message(FATAL_ERROR "layer ${name} uses ${use}, which is not (yet) a layer: "
        "layers are declared from the bottom up")
    endif()
    target_link_libraries(${target} PRIVATE krd_${use})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KRD_LAYERS ${target})
  list(JOIN ARG_USES " " uses)
  file(APPEND ${KRD_LAYER_TABLE} "${name} ${ARG_FOLDER} ${uses}\n")
  # The layer's objects, for the layering test's look at what they call.
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/layers/${name}.objects
    CONTENT "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>\n")
endfunction()
