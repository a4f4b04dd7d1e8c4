# Platform files sit beside the portable ones: name_posix.cpp for Linux, name_win32.cpp for Windows. A
# folder's sources are its *.cpp files with the other platform's half left out, so no source file tests
# the platform with the preprocessor. Tests of one platform's half are name_win32_test.cpp and the like.
function(qmx_sources out_var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix(_test)?\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win32(_test)?\\.cpp$")
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
