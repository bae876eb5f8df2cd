# Cross build for 64-bit Windows with Debian's mingw-w64; the -posix compilers give std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(sorvani_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${sorvani_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${sorvani_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${sorvani_mingw}-windres)

# Libraries and headers come from mingw-w64 and the deps prefix, never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${sorvani_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and test discovery run the Windows programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
