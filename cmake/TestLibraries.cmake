# Whether the tests and the benchmarks are built. Each of MORVEX_BUILD_TESTS and
# MORVEX_BUILD_BENCH is "found" (the default: built when their libraries are found, so a
# machine with only the build tools still builds and runs the engine), ON (required: a
# configure error names the packages to install) or OFF. Sets MORVEX_TESTS_ENABLED and
# MORVEX_BENCH_ENABLED; the tests' GoogleTest comes from Debian's libgtest-dev natively
# and from its sources (package googletest) in cross builds, which compile it themselves.

set(MORVEX_BUILD_TESTS found CACHE STRING "Build the tests: found (when their libraries are found), ON or OFF")
set(MORVEX_BUILD_BENCH found CACHE STRING "Build the benchmarks: found (when Google Benchmark is found), ON or OFF")
set_property(CACHE MORVEX_BUILD_TESTS MORVEX_BUILD_BENCH PROPERTY STRINGS found ON OFF)

# MPFR (with GMP) settles the float results of the portable-math tests that lie too close to
# a midpoint between two floats for their long double references. Only the tests use it. The
# mingw-w64 cross builds have no MPFR: there those few results are skipped, and say so.
if(CMAKE_CROSSCOMPILING)
  set(morvex_mpfr_default OFF)
else()
  set(morvex_mpfr_default ON)
endif()
option(MORVEX_TESTS_WITH_MPFR "Settle near-midpoint float results in the tests with MPFR" ${morvex_mpfr_default})
set(MORVEX_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")

# found -> FOUND, a true constant -> REQUIRED, anything else -> OFF.
function(morvex_component_mode value out)
  string(TOLOWER "${value}" lower)
  if(lower STREQUAL "found")
    set(${out} FOUND PARENT_SCOPE)
  elseif(value)
    set(${out} REQUIRED PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# Builds the component (mode FOUND or REQUIRED) when nothing is missing; reports what is missing and how to get it.
#   morvex_decide_component(<option> <what> <mode> <missing list> <apt packages> <result variable>)
function(morvex_decide_component option what mode missing packages out)
  if(NOT missing)
    message(STATUS "Building ${what}")
    set(${out} ON PARENT_SCOPE)
    return()
  endif()
  list(JOIN missing ", " missing_text)
  if(mode STREQUAL "REQUIRED")
    message(FATAL_ERROR "${option}=ON, but ${what} cannot be built: missing ${missing_text}. "
                        "Install them with:\n  apt-get install ${packages}\n"
                        "or configure with -D${option}=found (or OFF) to build without them.")
  endif()
  message(STATUS "Not building ${what}: missing ${missing_text} (apt-get install ${packages})")
  set(${out} OFF PARENT_SCOPE)
endfunction()

morvex_component_mode("${MORVEX_BUILD_TESTS}" morvex_tests_mode)
set(MORVEX_TESTS_ENABLED OFF)
if(NOT morvex_tests_mode STREQUAL "OFF")
  set(missing)
  if(CMAKE_CROSSCOMPILING)
    set(packages googletest)
    if(CMAKE_DISABLE_FIND_PACKAGE_GTest OR NOT EXISTS ${MORVEX_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
      list(APPEND missing "GoogleTest's sources (${MORVEX_GOOGLETEST_SOURCE_DIR})")
    endif()
  else()
    set(packages "libgtest-dev libgmock-dev")
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
      list(APPEND missing GoogleTest)
    endif()
  endif()
  if(MORVEX_TESTS_WITH_MPFR)
    string(APPEND packages " libmpfr-dev")
    find_path(MORVEX_MPFR_INCLUDE_DIR mpfr.h)
    find_library(MORVEX_MPFR_LIBRARY mpfr)
    find_library(MORVEX_GMP_LIBRARY gmp)
    if(NOT MORVEX_MPFR_INCLUDE_DIR OR NOT MORVEX_MPFR_LIBRARY OR NOT MORVEX_GMP_LIBRARY)
      list(APPEND missing "MPFR and GMP (or -DMORVEX_TESTS_WITH_MPFR=OFF)")
    endif()
  endif()
  morvex_decide_component(MORVEX_BUILD_TESTS "the tests" ${morvex_tests_mode} "${missing}" "${packages}"
                          MORVEX_TESTS_ENABLED)
endif()

morvex_component_mode("${MORVEX_BUILD_BENCH}" morvex_bench_mode)
set(MORVEX_BENCH_ENABLED OFF)
if(CMAKE_CROSSCOMPILING)
  # Benchmarks measure the machine they run on; a cross build has none to run them on.
  if(morvex_bench_mode STREQUAL "REQUIRED")
    message(FATAL_ERROR "MORVEX_BUILD_BENCH=ON: the benchmarks are not cross-built; build them natively")
  endif()
elseif(NOT morvex_bench_mode STREQUAL "OFF")
  set(missing)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    list(APPEND missing "Google Benchmark")
  endif()
  morvex_decide_component(MORVEX_BUILD_BENCH "the benchmarks" ${morvex_bench_mode} "${missing}" libbenchmark-dev
                          MORVEX_BENCH_ENABLED)
endif()
