# KrdLazyLibraries.cmake: the stubs through which libkrd loads some of its libraries on first use.
#
# krd_lazy_stubs(<object library> <out var> [POINTER_VARIABLES <name>...])
# Writes (at build time, from the undefined symbols of the object library's objects) a C++ source
# with one stub per symbol of the libraries in KRD_LAZY_LIBRARY_FILES; its path goes to <out var>
# and belongs into the library that links the objects.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  message(FATAL_ERROR "The stubs of the lazily loaded libraries are written for x86-64; "
    "${CMAKE_SYSTEM_PROCESSOR} needs stubs of its own (platform/system/LazyStubThunk.cpp and "
    "cmake/KrdLazyStubs.cmake)")
endif()
if(NOT CMAKE_NM OR NOT CMAKE_READELF)
  message(FATAL_ERROR "The stubs of the lazily loaded libraries need nm and readelf (binutils)")
endif()

function(krd_lazy_stubs objects out_var)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "POINTER_VARIABLES")
  set(folder ${PROJECT_BINARY_DIR}/lazy)
  set(input ${folder}/${objects}_stubs_input.cmake)
  set(output ${folder}/${objects}_stubs.cpp)
  file(GENERATE OUTPUT ${input} CONTENT
"set(NM \"${CMAKE_NM}\")
set(READELF \"${CMAKE_READELF}\")
set(OBJECTS \"$<JOIN:$<TARGET_OBJECTS:${objects}>,;>\")
set(LIBRARIES \"${KRD_LAZY_LIBRARY_FILES}\")
set(POINTER_VARIABLES \"${ARG_POINTER_VARIABLES}\")
set(OUTPUT \"${output}\")
")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -P ${PROJECT_SOURCE_DIR}/cmake/KrdLazyStubs.cmake
    DEPENDS $<TARGET_OBJECTS:${objects}> ${input} ${PROJECT_SOURCE_DIR}/cmake/KrdLazyStubs.cmake
    COMMENT "Writing the stubs of the lazily loaded libraries"
    VERBATIM)
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()
