# Installs the library, its headers, the CMake package (find_package(krd)) and krd.pc.
install(TARGETS krd EXPORT krdTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/krd DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h" PATTERN "detail" EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/include/krd/krd.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/krd)

set(krd_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/krd)
install(EXPORT krdTargets NAMESPACE krd:: DESTINATION ${krd_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/krdConfig.cmake.in
  ${PROJECT_BINARY_DIR}/krdConfig.cmake INSTALL_DESTINATION ${krd_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/krdConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
file(GLOB krd_package_modules ${PROJECT_SOURCE_DIR}/cmake/package/*.cmake)
install(FILES ${PROJECT_BINARY_DIR}/krdConfig.cmake ${PROJECT_BINARY_DIR}/krdConfigVersion.cmake
  ${krd_package_modules} DESTINATION ${krd_cmake_dir})

configure_file(${PROJECT_SOURCE_DIR}/cmake/krd.pc.in ${PROJECT_BINARY_DIR}/krd.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/krd.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
