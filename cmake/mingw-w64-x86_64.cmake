# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads compilers, whose
# C++ library has std::thread and std::mutex), running what is built under Wine. Every program is
# linked statically, so each .exe runs alone, without the compiler's DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VARNOMEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARNOMEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNOMEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNOMEL_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VARNOMEL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# CTest and the test discovery run each .exe through Wine.
find_program(VARNOMEL_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOMEL_WINE})
