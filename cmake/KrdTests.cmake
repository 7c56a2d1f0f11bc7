# One GoogleTest program per folder of tests/, labelled with the folder's name. Every test case
# runs as a process of its own inside a fresh prefix, home and station (scripts/fresh-env).
include(GoogleTest)
file(GLOB_RECURSE krd_test_support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
list(FILTER krd_test_support EXCLUDE REGEX "/tests/support/x11/")
include(KrdX11Support)
add_library(krd_test_support STATIC ${krd_test_support})
target_include_directories(krd_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(krd_test_support PUBLIC krd GTest::gtest GTest::gmock)

file(GLOB krd_test_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/*)
foreach(dir IN LISTS krd_test_dirs)
  get_filename_component(area ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR area STREQUAL "support")
    continue()
  endif()
  file(GLOB_RECURSE area_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT area_sources)
    continue()
  endif()
  set(target krd_test_${area})
  add_executable(${target} ${area_sources})
  target_link_libraries(${target} PRIVATE krd_test_support GTest::gtest_main)
  add_dependencies(${target} krd_plugins)
  target_compile_definitions(${target} PRIVATE
    KRD_TEST_DATA_DIR="${dir}/data" KRD_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set_target_properties(${target} PROPERTIES
    CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/fresh-env)
  # The test program's own resources (dialog templates, ...): a resource module is built in
  # the folder of its target, so they cannot come from the area's CMakeLists.txt.
  file(GLOB area_resources CONFIGURE_DEPENDS ${dir}/resources/*.rc)
  if(area_resources)
    krd_add_resources(${target} ${area_resources})
  endif()
  if(EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir} ${PROJECT_BINARY_DIR}/tests/${area})
  endif()
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${area} TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endforeach()

# An outside project builds against the installed package (CMake package and pkg-config).
# Not in the sanitizer build: a program built without the sanitizers cannot load that library.
if(NOT KRD_SANITIZE)
add_test(NAME install.OutsideProgramBuildsAgainstInstalledPackage
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/fresh-env ${PROJECT_SOURCE_DIR}/examples/outside/run.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install.OutsideProgramBuildsAgainstInstalledPackage PROPERTIES LABELS install TIMEOUT 600)
endif()

# Every family header lists every header of its folder.
add_test(NAME install.FamilyHeadersListEveryHeader COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-family-headers)
set_tests_properties(install.FamilyHeadersListEveryHeader PROPERTIES LABELS install)

# The layering: what each layer of the library includes and calls, and that its load runs in
# the start-up's explicit order (scripts/check-layering). The checker's own cases run on small
# trees of their own (tests/layering).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# A sanitizer gives every object a constructor of its own: the initialisers are checked in the
# plain build only.
set(krd_layering_options)
if(KRD_SANITIZE)
  list(APPEND krd_layering_options --no-initialisers)
endif()
add_test(NAME layering.LibraryKeepsItsLayers
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-layering
    --root ${PROJECT_SOURCE_DIR} --layers ${KRD_LAYER_TABLE} --objects ${PROJECT_BINARY_DIR}/layers
    ${krd_layering_options})
set_tests_properties(layering.LibraryKeepsItsLayers PROPERTIES LABELS layering)

# The port layer's character tables are what scripts/gen-unicode-tables makes of the Unicode
# character data (Debian package unicode-data): nobody edits them by hand.
add_test(NAME base.UnicodeTablesFollowTheCharacterData
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/gen-unicode-tables --check)
set_tests_properties(base.UnicodeTablesFollowTheCharacterData PROPERTIES LABELS base)
