# Installs what a host needs to build against the library: its headers and those of the
# platform layers, the static libraries of every layer, and the CMake package
#
#     find_package(MirelElemFilterUI CONFIG REQUIRED)
#     target_link_libraries(host PRIVATE Mirel::MirelElemFilterUI)
#
# With the sample host built, Mirel::samplehost (the sample environment over a project, the
# project file reader and writer) is installed too, as the component "samplehost".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(MIREL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/MirelElemFilterUI)
set(MIREL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/MirelElemFilterUI)

set(MIREL_INSTALL_TARGETS mirel_base mirel_toolkit mirel_model mirel_usercontrols mirel_engine mirel_project mirel_lib)
set_target_properties(mirel_lib PROPERTIES EXPORT_NAME MirelElemFilterUI OUTPUT_NAME MirelElemFilterUI)
foreach(target IN ITEMS base toolkit model usercontrols engine project)
  set_target_properties(mirel_${target} PROPERTIES EXPORT_NAME ${target} OUTPUT_NAME mirel_${target})
endforeach()
if(TARGET mirel_samplehost)
  list(APPEND MIREL_INSTALL_TARGETS mirel_samplehost)
  set_target_properties(mirel_samplehost PROPERTIES EXPORT_NAME samplehost)
  set(MIREL_PACKAGE_HAS_SAMPLEHOST ON)
else()
  set(MIREL_PACKAGE_HAS_SAMPLEHOST OFF)
endif()

install(TARGETS ${MIREL_INSTALL_TARGETS} EXPORT MirelElemFilterUITargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${MIREL_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/ DESTINATION ${MIREL_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.hpp")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lib/ DESTINATION ${MIREL_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.hpp")
install(FILES ${PROJECT_BINARY_DIR}/lib/include/MirelElemFilterUIVersion.hpp DESTINATION ${MIREL_INSTALL_INCLUDEDIR})
if(MIREL_PACKAGE_HAS_SAMPLEHOST)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/samplehost/ DESTINATION ${MIREL_INSTALL_INCLUDEDIR}/samplehost
          FILES_MATCHING PATTERN "*.hpp" PATTERN "data" EXCLUDE)
endif()

install(EXPORT MirelElemFilterUITargets NAMESPACE Mirel:: DESTINATION ${MIREL_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/MirelElemFilterUIConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/MirelElemFilterUIConfig.cmake
                              INSTALL_DESTINATION ${MIREL_INSTALL_CMAKEDIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/MirelElemFilterUIConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/MirelElemFilterUIConfig.cmake ${PROJECT_BINARY_DIR}/MirelElemFilterUIConfigVersion.cmake
        DESTINATION ${MIREL_INSTALL_CMAKEDIR})
