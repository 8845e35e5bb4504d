# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), the POSIX-threads
# variant, for std::thread:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake \
#     [-DSOUNDBANK_WINDOWS_SDK=FOLDER]
# Without an SDK it builds soundbank.exe alone, reading and writing WAV files only, with libgcc, libstdc++
# and winpthread linked in, so that it needs only the DLLs every Windows has.
# SOUNDBANK_WINDOWS_SDK is an unpacked Windows SDK (Qt 6 and the sound libraries cross-built for MinGW-w64:
# tools/windows-sdk.sh unpacks one, tools/build-windows-sdk.sh builds one): then the window is built too,
# against Qt's DLLs, which a program must share one C++ runtime with, so only soundbank.exe and the tests
# without Qt link it in. The tests built here run under Wine (tools/test-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# try_compile reads this file again, in a project of its own: it needs the SDK's folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SOUNDBANK_WINDOWS_SDK)
if(SOUNDBANK_WINDOWS_SDK)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SOUNDBANK_WINDOWS_SDK} ${SOUNDBANK_WINDOWS_SDK}/qt6)
  list(APPEND CMAKE_PREFIX_PATH ${SOUNDBANK_WINDOWS_SDK}/qt6)
  # Qt's tools (moc, rcc, lupdate, lrelease) are Debian's own, of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  # pkg-config sees the SDK's sound libraries, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${SOUNDBANK_WINDOWS_SDK}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
else()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
find_program(WINE64 NAMES wine64 wine)
if(WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE64})
endif()
