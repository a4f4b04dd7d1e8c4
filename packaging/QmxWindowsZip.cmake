# The zip for schools: the program (QMXReg_Ord2.exe) and an example settings file, made by
#   cpack --config build-windows/CPackConfig.cmake -B build-windows/package
# after the Windows build (scripts/build-windows). The settings file gets Windows line breaks, so it
# opens right in any editor there.
# cpack installs what scripts/build-windows built, without building every target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
if(NOT TARGET qmxreg)
  return()
endif()

install(TARGETS qmxreg RUNTIME DESTINATION . COMPONENT program)
file(READ ${PROJECT_SOURCE_DIR}/config/qmxreg.example.ini QMX_EXAMPLE_INI)
string(REPLACE "\r\n" "\n" QMX_EXAMPLE_INI "${QMX_EXAMPLE_INI}")
string(REPLACE "\n" "\r\n" QMX_EXAMPLE_INI "${QMX_EXAMPLE_INI}")
file(WRITE ${CMAKE_BINARY_DIR}/package/qmxreg.example.ini "${QMX_EXAMPLE_INI}")
install(FILES ${CMAKE_BINARY_DIR}/package/qmxreg.example.ini DESTINATION . COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME qmxreg)
set(CPACK_PACKAGE_VENDOR "QMX SOFTWARE")
set(CPACK_PACKAGE_FILE_NAME qmxreg-${PROJECT_VERSION}-windows)
# Only the program component goes into the zip, whatever other install rules a build may gain.
set(CPACK_COMPONENTS_ALL program)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
