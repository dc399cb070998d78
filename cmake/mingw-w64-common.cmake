# What the two mingw-w64 toolchain files share; they set CMAKE_SYSTEM_PROCESSOR and
# MORVEX_MINGW_TRIPLE, then include this file.
set(CMAKE_C_COMPILER ${MORVEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORVEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MORVEX_MINGW_TRIPLE}-windres)
set(CMAKE_DLLTOOL ${MORVEX_MINGW_TRIPLE}-dlltool)
set(CMAKE_OBJDUMP ${MORVEX_MINGW_TRIPLE}-objdump)
set(CMAKE_OBJCOPY ${MORVEX_MINGW_TRIPLE}-objcopy)

set(CMAKE_FIND_ROOT_PATH /usr/${MORVEX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static: the DLL and the programs then need only KERNEL32.dll and msvcrt.dll,
# not libstdc++-6.dll, libgcc_s and libwinpthread-1.dll (-static-libgcc -static-libstdc++
# alone still pull in the last one).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)
