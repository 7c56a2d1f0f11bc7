# libkrd.so: the port layer and the library proper, one object library per layer (KrdLayers.cmake),
# linked into one shared library.
include(${PROJECT_SOURCE_DIR}/cmake/KrdLayers.cmake)

# The public headers: include/krd/ (installed) and krd/krd.h, which the build writes.
add_library(krd_headers INTERFACE)
target_include_directories(krd_headers INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

# The layout of compiled resources, shared by the resource compiler (tools/krd-rc) and the
# resource functions of the port layer.
add_library(krd_resource_format INTERFACE)
target_include_directories(krd_resource_format INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/platform/resourceformat>)

# The port layer, from the bottom up: afx -> ui -> system -> base.
krd_layer(base FOLDER platform/base PACKAGES Threads::Threads)
# The plugin/ folders of system, ui (codecs, print), xml and zip hold the plugins (KrdPlugins.cmake).
krd_layer(system FOLDER platform/system USES base
  PACKAGES krd_resource_format SQLite::SQLite3 PkgConfig::KRD_DW ${CMAKE_DL_LIBS}
  EXCLUDE plugin pdfplugin)
krd_layer(ui FOLDER platform/ui USES base system
  PACKAGES krd_resource_format PkgConfig::KRD_DRAWING PkgConfig::KRD_X11 PkgConfig::KRD_PNG
  PkgConfig::KRD_SYSTEMD
  EXCLUDE codecs/plugin print/plugin)
krd_layer(xml FOLDER platform/xml USES base system EXCLUDE plugin)
krd_layer(zip FOLDER platform/zip USES base system EXCLUDE plugin)
krd_layer(afx FOLDER platform/afx USES base system ui PACKAGES krd_resource_format)

# The library proper, from the bottom up; startup/ (the library's DllMain and load) knows all.
set(krd_platform base system ui xml zip afx)
# core/app (the application object) is a layer of its own, above what it starts and ends.
krd_layer(core FOLDER core USES ${krd_platform} EXCLUDE app)
krd_layer(settings FOLDER settings USES ${krd_platform} core)
krd_layer(diagnostics FOLDER diagnostics USES ${krd_platform} core settings)
krd_layer(resources FOLDER resources USES ${krd_platform} core settings diagnostics)
krd_layer(coordination FOLDER coordination USES ${krd_platform} core settings diagnostics resources)
krd_layer(archive FOLDER archive USES ${krd_platform} core settings diagnostics resources
  PACKAGES BZip2::BZip2)
# The mail dialog zips attachments into one archive.
krd_layer(mail FOLDER mail USES ${krd_platform} core settings diagnostics resources archive)
krd_layer(geometry FOLDER geometry USES ${krd_platform} core PACKAGES PkgConfig::KRD_CLIPPER)
krd_layer(drawing FOLDER drawing USES ${krd_platform} core settings diagnostics resources)
krd_layer(core_app FOLDER core/app USES ${krd_platform} core settings diagnostics resources
  drawing)
# Panes, dialogs and controls sit on the other subsystems.
krd_layer(panes FOLDER panes USES ${krd_platform} core settings core_app)
# Menus and toolbars: the library's common menus, the command access list, the toolbar base
# with its registry and large icons, and the docking policy of the toolbars.
krd_layer(menus FOLDER menus USES ${krd_platform} core settings diagnostics resources drawing
  core_app)
krd_layer(startup FOLDER startup USES ${krd_platform} core settings diagnostics resources
  coordination mail archive geometry drawing core_app panes menus)

get_property(krd_layers GLOBAL PROPERTY KRD_LAYERS)
add_library(krd SHARED)
add_library(krd::krd ALIAS krd)
# Linking the object libraries puts their objects into the library and brings their packages.
target_link_libraries(krd PRIVATE ${krd_layers})
# Whatever the build links with the library is compiled as the library is (warnings, language
# level, the sanitizer runtime of a sanitizer build).
target_link_libraries(krd PUBLIC Threads::Threads $<BUILD_INTERFACE:krd_compile_settings>)
target_include_directories(krd PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(krd PROPERTIES
  LINKER_LANGUAGE CXX
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  VERSION ${PROJECT_VERSION}
  SOVERSION 1
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  EXPORT_NAME krd)
# The library's calls of its own functions are bound at link time, and its relative relocations
# are packed: the loader then has far fewer symbols to look up and pages to touch at start.
target_link_options(krd PRIVATE -Wl,-Bsymbolic-functions -Wl,-z,pack-relative-relocs)
# clang links its sanitizer runtimes into executables only, so the fuzz build's library leaves
# them to the fuzz target that loads it.
if(NOT KRD_BUILD_FUZZ AND NOT KRD_SANITIZE STREQUAL "thread")
  target_link_options(krd PRIVATE -Wl,--no-undefined)
endif()

# The plugins for XML, zip archives and the heavy image codecs: what some programs never use,
# with libraries that cost a program's start (libxml2 brings ICU, libtiff a dozen more).
include(${PROJECT_SOURCE_DIR}/cmake/KrdPlugins.cmake)
krd_plugin(xml FOLDER platform/xml/plugin INCLUDES ${PROJECT_SOURCE_DIR}/platform/xml
  PACKAGES PkgConfig::KRD_XML)
krd_plugin(zip FOLDER platform/zip/plugin INCLUDES ${PROJECT_SOURCE_DIR}/platform/zip
  PACKAGES PkgConfig::KRD_ZIP)
krd_plugin(codecs FOLDER platform/ui/codecs/plugin INCLUDES ${PROJECT_SOURCE_DIR}/platform/ui
  ${KRD_GIF_INCLUDE_DIR} PACKAGES PkgConfig::KRD_CODECS ${KRD_GIF_LIBRARY})
# PDF merging (mail attachments) over libqpdf: only the programs that merge load it. qpdf's
# headers do not compile with Debian's clang 14 and libstdc++ 12 (a vector of a class still being
# defined), so the clang builds (fuzzing, tidy) go without it; merging then reports the missing
# plugin.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  krd_plugin(pdf FOLDER platform/system/pdfplugin INCLUDES ${PROJECT_SOURCE_DIR}/platform/system
    PACKAGES PkgConfig::KRD_QPDF)
endif()
# The printers come from CUPS: servers of the family never print.
krd_plugin(print FOLDER platform/ui/print/plugin INCLUDES ${PROJECT_SOURCE_DIR}/platform/ui
  PACKAGES Cups::Cups)

# The library's own resources (strings, menus, dialogs, toolbar) in its .krd_rsrc section.
include(${PROJECT_SOURCE_DIR}/cmake/package/KrdResources.cmake)
krd_add_resources(krd ${PROJECT_SOURCE_DIR}/resources/krd.rc)

# krd/krd.h includes every public header; it is written from the tree so that a new header
# can never be forgotten in it. The detail/ folders are the port layer's insides, shared among
# the library's layers only: neither installed nor part of krd.h.
file(GLOB_RECURSE krd_public_headers CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/include/krd/*.h)
list(FILTER krd_public_headers EXCLUDE REGEX "/detail/")
list(SORT krd_public_headers)
set(umbrella "// krd.h: every public header of the krd library (written by the build).\n#pragma once\n")
foreach(header IN LISTS krd_public_headers)
  string(APPEND umbrella "#include <${header}>\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/include/krd/krd.h CONTENT "${umbrella}")

