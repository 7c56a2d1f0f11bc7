# libFuzzer targets, one per source file in fuzz/ (fuzz_<name>), built in a clang build of their own.
# Every target links the library; those that fuzz a tool's reader (krd-reg, krd-rc) compile the
# tool's sources into themselves, as the tool does.
file(GLOB krd_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
foreach(src IN LISTS krd_fuzz_sources)
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src})
  target_link_libraries(fuzz_${name} PRIVATE krd)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_${name} krd_plugins)
endforeach()

# bzip2: compared with libbz2's own one-shot decompressor.
target_link_libraries(fuzz_bzip2 PRIVATE BZip2::BZip2)

# REGEDIT4 import of krd-reg.
set(krd_reg_dir ${PROJECT_SOURCE_DIR}/tools/krd-reg)
target_sources(fuzz_regedit4_import PRIVATE ${krd_reg_dir}/Regedit4.cpp ${krd_reg_dir}/RegistryTree.cpp)
target_include_directories(fuzz_regedit4_import PRIVATE ${krd_reg_dir})

# The source reader of krd-rc.
set(krd_rc_dir ${PROJECT_SOURCE_DIR}/tools/krd-rc)
target_sources(fuzz_rc_source PRIVATE ${krd_rc_dir}/Lexer.cpp ${krd_rc_dir}/Compiler.cpp
  ${krd_rc_dir}/Constants.cpp ${krd_rc_dir}/Resources.cpp)
target_include_directories(fuzz_rc_source PRIVATE ${krd_rc_dir})
target_link_libraries(fuzz_rc_source PRIVATE krd_resource_format)
target_link_libraries(fuzz_module_resources PRIVATE krd_resource_format)
