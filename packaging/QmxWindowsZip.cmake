# The zip for schools: the program (QMXReg_Ord2.exe), its settings beside it as qmxreg.ini and a read-me
# for the school (LEGGIMI.txt), made by
#   cpack --config build-windows32/CPackConfig.cmake -B build-windows32/package
# after the Windows build (scripts/build-windows). Unpacked and double-clicked, the program starts.
#
# The maker's own settings go in with -DQMX_SCHOOL_SETTINGS=FILE; without it, the example values of
# config/qmxreg.example.ini. Building QMXReg_Ord2.exe reads the file with the program's own settings
# reader (packaging/school_files.cpp, compiled for the build machine): a file the program would refuse
# stops the build with the reader's message.
# cpack installs what scripts/build-windows built, without building every target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
if(NOT TARGET qmxreg)
  return()
endif()

set(QMX_SCHOOL_SETTINGS "" CACHE FILEPATH "The maker's settings file, packed into the school zip as qmxreg.ini")
if(QMX_SCHOOL_SETTINGS)
  get_filename_component(QMX_SCHOOL_SETTINGS_FILE "${QMX_SCHOOL_SETTINGS}" ABSOLUTE)
  if(NOT EXISTS "${QMX_SCHOOL_SETTINGS_FILE}" OR IS_DIRECTORY "${QMX_SCHOOL_SETTINGS_FILE}")
    message(FATAL_ERROR "QMX_SCHOOL_SETTINGS names no file: ${QMX_SCHOOL_SETTINGS_FILE}")
  endif()
else()
  set(QMX_SCHOOL_SETTINGS_FILE ${PROJECT_SOURCE_DIR}/config/qmxreg.example.ini)
  message(NOTICE "School zip: no -DQMX_SCHOOL_SETTINGS=FILE given, so it carries the example settings "
                 "(${QMX_SCHOOL_SETTINGS_FILE})")
endif()

# The checker runs on the build machine: compiled there from the reader's own sources.
find_program(QMX_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(QMX_CHECKER ${CMAKE_BINARY_DIR}/package/school_files)
set(QMX_CHECKER_SOURCES
    ${PROJECT_SOURCE_DIR}/packaging/school_files.cpp ${PROJECT_SOURCE_DIR}/src/request/settings_file.cpp
    ${PROJECT_SOURCE_DIR}/src/request/settings_search.cpp ${PROJECT_SOURCE_DIR}/src/base/cp1252.cpp
    ${PROJECT_SOURCE_DIR}/src/base/utf16.cpp ${PROJECT_SOURCE_DIR}/src/base/wipe.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/files.cpp ${PROJECT_SOURCE_DIR}/src/platform/files_posix.cpp)
file(GLOB QMX_CHECKER_HEADERS ${PROJECT_SOURCE_DIR}/src/base/*.h ${PROJECT_SOURCE_DIR}/src/request/settings*.h
     ${PROJECT_SOURCE_DIR}/src/platform/files.h)
add_custom_command(OUTPUT ${QMX_CHECKER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND ${QMX_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR}/src ${QMX_CHECKER_SOURCES} -o ${QMX_CHECKER}
  DEPENDS ${QMX_CHECKER_SOURCES} ${QMX_CHECKER_HEADERS}
  COMMENT "Building the settings checker of the school zip for the build machine" VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/qmxreg.ini ${CMAKE_BINARY_DIR}/package/LEGGIMI.txt
  COMMAND ${QMX_CHECKER} ${QMX_SCHOOL_SETTINGS_FILE} ${PROJECT_SOURCE_DIR}/packaging/LEGGIMI.txt.in
          ${CMAKE_BINARY_DIR}/package
  DEPENDS ${QMX_CHECKER} ${QMX_SCHOOL_SETTINGS_FILE} ${PROJECT_SOURCE_DIR}/packaging/LEGGIMI.txt.in
  COMMENT "Checking ${QMX_SCHOOL_SETTINGS_FILE} for the school zip" VERBATIM)
add_custom_target(qmx_school_files DEPENDS ${CMAKE_BINARY_DIR}/package/qmxreg.ini)
add_dependencies(qmxreg qmx_school_files)

install(TARGETS qmxreg RUNTIME DESTINATION . COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/package/qmxreg.ini ${CMAKE_BINARY_DIR}/package/LEGGIMI.txt
        DESTINATION . COMPONENT program)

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
