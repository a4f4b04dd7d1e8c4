# Cross build for Windows with Debian's mingw-w64 (posix threads), 64-bit or 32-bit. Use:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake [-DQMX_WINDOWS_ARCH=i686]
# QMX_WINDOWS_ARCH is x86_64 (the default) or i686, the 32-bit programs that run on every Windows PC.
# The programs link the compiler's runtime statically, so a .exe imports only DLLs that Windows itself
# ships (objdump -p prog.exe | grep "DLL Name"). Tests run the .exe files under Wine through
# cmake/wine-run, in a prefix of the build folder's own made for the architecture (cmake/wine-prefix).
set(QMX_WINDOWS_ARCH x86_64 CACHE STRING "Windows processor: x86_64 or i686")
set_property(CACHE QMX_WINDOWS_ARCH PROPERTY STRINGS x86_64 i686)
if(NOT QMX_WINDOWS_ARCH MATCHES "^(x86_64|i686)$")
  message(FATAL_ERROR "QMX_WINDOWS_ARCH is x86_64 or i686, not '${QMX_WINDOWS_ARCH}'")
endif()
# try_compile projects run this file again: they get the choice through the environment of the run.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QMX_WINDOWS_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QMX_WINDOWS_ARCH})

set(QMX_MINGW_TRIPLET ${QMX_WINDOWS_ARCH}-w64-mingw32)
# The -posix compilers: std::thread and std::mutex need the winpthreads threading model.
find_program(CMAKE_C_COMPILER ${QMX_MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${QMX_MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${QMX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QMX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread inside every .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# One Wine prefix per build folder, of the build's architecture; the word beside it tells the runner
# which Wine to start.
if(QMX_WINDOWS_ARCH STREQUAL i686)
  set(QMX_WINE_ARCH win32)
else()
  set(QMX_WINE_ARCH win64)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wineprefix")
