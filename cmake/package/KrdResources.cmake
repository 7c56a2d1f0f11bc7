# KrdResources.cmake: compiles resource sources into the .krd_rsrc section of a module
# (krd_add_resources) and builds the language modules of a module (krd_add_language_module).
# Works in the krd tree (tool target krd-rc) and from the installed package (krd::krd-rc).
include_guard(GLOBAL)

# Compiles the resource sources into a C++ source; its path goes to out_var.
function(_krd_compile_resources name out_var)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "SOURCES;INCLUDE_DIRECTORIES")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "krd resources of ${name}: no resource source given")
  endif()
  if(TARGET krd::krd-rc)
    set(tool krd::krd-rc)
  else()
    set(tool krd-rc)
  endif()
  set(sources)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()
  set(include_args)
  foreach(folder IN LISTS ARG_INCLUDE_DIRECTORIES)
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_args -I ${folder})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/krd_rsrc/${name}.rsrc.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/krd_rsrc
    COMMAND ${tool} ${include_args} -o ${output} -d ${output}.d ${sources}
    DEPENDS ${sources} ${tool}
    DEPFILE ${output}.d
    COMMENT "Compiling the resources of ${name}"
    VERBATIM)
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()

# krd_add_resources(<target> <file.rc>... [INCLUDE_DIRECTORIES <folder>...])
# Puts the resources into the module <target> (a program or a shared library), where
# FindResourceA, LoadStringA, LoadMenuA ... find them through the module's handle.
function(krd_add_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "INCLUDE_DIRECTORIES")
  get_target_property(done ${target} KRD_RESOURCES_ADDED)
  if(done)
    message(FATAL_ERROR "krd_add_resources(${target}): give all resource files in one call")
  endif()
  _krd_compile_resources(${target} output SOURCES ${ARG_UNPARSED_ARGUMENTS}
    INCLUDE_DIRECTORIES ${ARG_INCLUDE_DIRECTORIES})
  target_sources(${target} PRIVATE ${output})
  set_target_properties(${target} PROPERTIES KRD_RESOURCES_ADDED TRUE)
endfunction()

# krd_add_language_module(<target> MODULE <module name> RESOURCES <file.rc>...
#                         [LANGUAGE <language>] [STRING_MODULE] [PROGRAM_FOLDER <folder>]
#                         [INCLUDE_DIRECTORIES <folder>...])
# Builds the translated resources of a module as the file the language switch loads:
#   LANGUAGE given:                   <folder>/System/Lang/<language>/<module name>.so
#   LANGUAGE and STRING_MODULE:       <folder>/System/Lang/<language>/<module name>Res.so
#   STRING_MODULE without LANGUAGE:   <folder>/<module name>Res.so (the German base strings)
# The module name is the module's file name without folder and suffix: "libkrd" for
# libkrd.so.1, "plan" for the program plan. <folder> is the program folder, by default the
# current binary folder.
function(krd_add_language_module target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "STRING_MODULE"
    "MODULE;LANGUAGE;PROGRAM_FOLDER" "RESOURCES;INCLUDE_DIRECTORIES")
  if(NOT ARG_MODULE)
    message(FATAL_ERROR "krd_add_language_module(${target}): MODULE is required")
  endif()
  if(NOT ARG_LANGUAGE AND NOT ARG_STRING_MODULE)
    message(FATAL_ERROR "krd_add_language_module(${target}): LANGUAGE is required")
  endif()
  if(NOT ARG_PROGRAM_FOLDER)
    set(ARG_PROGRAM_FOLDER ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(folder ${ARG_PROGRAM_FOLDER})
  if(ARG_LANGUAGE)
    set(folder ${ARG_PROGRAM_FOLDER}/System/Lang/${ARG_LANGUAGE})
  endif()
  set(file_name ${ARG_MODULE})
  if(ARG_STRING_MODULE)
    set(file_name ${ARG_MODULE}Res)
  endif()
  _krd_compile_resources(${target} output SOURCES ${ARG_RESOURCES}
    INCLUDE_DIRECTORIES ${ARG_INCLUDE_DIRECTORIES})
  # A language module holds nothing but its resources: no code, no run-time libraries.
  add_library(${target} MODULE ${output})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${file_name}
    LIBRARY_OUTPUT_DIRECTORY ${folder}
    LINKER_LANGUAGE CXX)
  target_link_options(${target} PRIVATE -nostdlib)
endfunction()
