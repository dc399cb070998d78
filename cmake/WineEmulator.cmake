# Runs cross-built Windows programs (tests, discovery of the GoogleTest cases) under Wine.
# The 64-bit loader is called directly: the `wine` wrapper looks for a 32-bit Wine first.
# The prefix lives under the build directory; WINEDEBUG=-all silences harmless fixme
# lines, and mscoree/mshtml stay unloaded so Wine never offers to install Mono or Gecko.
# 32-bit programs cannot run on this kind of machine: the i686 build gets no emulator,
# builds its tests and runs only the static checks.
set(MORVEX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for running the cross-built tests")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_program(MORVEX_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(MORVEX_ENV env)
  if(MORVEX_WINE64 AND MORVEX_ENV)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEX_ENV} WINEPREFIX=${MORVEX_WINEPREFIX} WINEDEBUG=-all
        WINEDLLOVERRIDES=mscoree,mshtml= ${MORVEX_WINE64})
  endif()
endif()
if(CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "Windows programs run with: ${CMAKE_CROSSCOMPILING_EMULATOR}")
else()
  message(STATUS "No way to run Windows programs here: tests are built, not run")
endif()
