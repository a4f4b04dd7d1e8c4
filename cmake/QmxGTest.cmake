# GoogleTest as GTest::gtest and GTest::gtest_main. Natively the installed library; in a cross build it
# is compiled from Debian's googletest sources with the cross compiler, as no Windows build is packaged.
if(CMAKE_CROSSCOMPILING)
  set(QMX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest package)")
  if(NOT EXISTS ${QMX_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${QMX_GTEST_SOURCE_DIR}: install Debian's googletest")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  # Its CMake project defines GTest::gtest and GTest::gtest_main.
  add_subdirectory(${QMX_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
