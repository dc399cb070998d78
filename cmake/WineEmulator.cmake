# Runs cross-built Windows programs (tests, discovery of the GoogleTest cases) under Wine.
# Each build calls the loader of its own architecture directly: /usr/lib/wine/wine64 for
# x86_64, /usr/lib/wine/wine (Debian's wine32:i386) for i686; the `wine` wrapper on the
# PATH would look for a 32-bit Wine first. Each build has a prefix of its own under its build
# directory, the i686 one a 32-bit Windows (WINEARCH=win32, read when the prefix is made);
# WINEDEBUG=-all silences harmless fixme lines, and mscoree/mshtml stay unloaded so Wine
# never offers to install Mono or Gecko. Without the loader the tests are built, not run.
set(MORVEX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for running the cross-built tests")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    find_program(MORVEX_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
    set(morvex_wine_loader ${MORVEX_WINE64})
    set(morvex_wine_arch win64)
  else()
    find_program(MORVEX_WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
    set(morvex_wine_loader ${MORVEX_WINE32})
    set(morvex_wine_arch win32)
  endif()
  find_program(MORVEX_ENV env)
  # A loader this kernel cannot start (a 32-bit one where the kernel executes no 32-bit
  # programs) runs nothing: the tests are then built and not run, as without a loader.
  if(morvex_wine_loader)
    execute_process(COMMAND ${morvex_wine_loader} --version RESULT_VARIABLE morvex_wine_status
                    OUTPUT_QUIET ERROR_VARIABLE morvex_wine_error TIMEOUT 60)
    if(NOT morvex_wine_status EQUAL 0)
      string(STRIP "${morvex_wine_error}" morvex_wine_error)
      message(STATUS "${morvex_wine_loader} does not start here (${morvex_wine_status} ${morvex_wine_error})")
      set(morvex_wine_loader "")
    endif()
  endif()
  if(morvex_wine_loader AND MORVEX_ENV)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEX_ENV} WINEPREFIX=${MORVEX_WINEPREFIX} WINEARCH=${morvex_wine_arch}
        WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${morvex_wine_loader})
  endif()
endif()
if(CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "Windows programs run with: ${CMAKE_CROSSCOMPILING_EMULATOR}")
else()
  message(STATUS "No way to run Windows programs here: tests are built, not run")
endif()
