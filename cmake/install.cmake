include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/yelm)

install(TARGETS yelm EXPORT yelm INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/yelm TYPE INCLUDE)
install(EXPORT yelm FILE yelm-config.cmake NAMESPACE yelm:: DESTINATION ${package_folder})
write_basic_package_version_file(yelm-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/yelm-config-version.cmake DESTINATION ${package_folder})

# The file finds the prefix from its own place, so the prefix may still be chosen when installing.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_INCLUDEDIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR} OUTPUT_VARIABLE headers)
file(CONFIGURE OUTPUT yelm.pc @ONLY CONTENT [[
libdir=${pcfiledir}/..
includedir=${libdir}/@headers@

Name: yelm
Description: @PROJECT_DESCRIPTION@
Version: @PROJECT_VERSION@
Libs: -L${libdir} -lyelm
Cflags: -I${includedir}
]])
install(FILES ${PROJECT_BINARY_DIR}/yelm.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
