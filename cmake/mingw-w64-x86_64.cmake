# SPDX-License-Identifier: GPL-3.0-or-later
# Windows (x86_64) with Debian's MinGW-w64 cross compiler: the Qt-free core
# and its tests only (TRELIVO_CORE_ONLY), run under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The "posix" flavour of the compiler, as std::thread needs it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs that need none of the compiler's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ctest runs the programs under Wine where it is installed.
find_program(TRELIVO_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TRELIVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRELIVO_WINE})
endif()
set(TRELIVO_CORE_ONLY ON CACHE BOOL "Build only the Qt-free core and its tests")
