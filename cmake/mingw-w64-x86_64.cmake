# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads compilers, whose
# C++ library has std::thread and std::mutex), running what is built under Wine.
#
# The window program and the HTTP client need Qt and libcurl built for Windows:
# scripts/windows-deps.sh builds both into one prefix, passed here as VARNOMEL_WINDOWS_PREFIX (a
# -D setting or an environment variable). Without it only what needs neither builds
# (-DVARNOMEL_BUILD_GUI=OFF -DVARNOMEL_BUILD_NET=OFF).
#
# Every program links the compiler's C++ runtime as DLLs (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll), as the Qt DLLs do: one C++ runtime in each process, whatever it loads.
# cmake/Windows.cmake puts those DLLs beside the programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VARNOMEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARNOMEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNOMEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNOMEL_MINGW}-windres)

if(NOT VARNOMEL_WINDOWS_PREFIX AND DEFINED ENV{VARNOMEL_WINDOWS_PREFIX})
  set(VARNOMEL_WINDOWS_PREFIX "$ENV{VARNOMEL_WINDOWS_PREFIX}")
endif()
# The checks CMake compiles in projects of their own see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VARNOMEL_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${VARNOMEL_MINGW})
if(VARNOMEL_WINDOWS_PREFIX)
  # The prefix is a root of its own, and its lib/cmake a package folder under it (a package
  # folder that is itself a root would be rerooted onto itself and not found).
  list(PREPEND CMAKE_FIND_ROOT_PATH "${VARNOMEL_WINDOWS_PREFIX}")
  list(PREPEND CMAKE_PREFIX_PATH "${VARNOMEL_WINDOWS_PREFIX}/lib/cmake")
  # Qt's tools that run at build time (moc, rcc, uic) are the host's Qt of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
  # pkg-config, where a find module asks it, answers for the target's libraries, not the host's.
  set(ENV{PKG_CONFIG_LIBDIR} "${VARNOMEL_WINDOWS_PREFIX}/lib/pkgconfig")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and the test discovery run each .exe through Wine (cmake/Windows.cmake wraps it with the
# folders of the DLLs).
find_program(VARNOMEL_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOMEL_WINE})
