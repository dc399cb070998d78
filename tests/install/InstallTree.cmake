# The installed tree as its users meet it. Run with cmake -P, one MODE at a time:
#   install       `cmake --install` into PREFIX (emptied first); checks the layout, the
#                 shared library's SONAME, that each public header compiles alone from the
#                 tree and includes only morvex/ headers and the standard library, and that
#                 the installed command-line host writes the golden plot file of EXAMPLE
#   find-package  builds tests/install/consumer with find_package(morvex), runs it with
#                 the shared and with the static library
#   pkg-config    builds the same program with `pkg-config --cflags --libs morvex`, runs it
#                 (skipped, and says so, without pkg-config)
# Each consumer must print the point with the largest total settlement and its total as
# the golden plot file EXPECTED_PLOT (the legacy run's) gives them.
# Variables: MODE BUILD_DIR CONFIG PREFIX WORK_DIR SOURCE_DIR EXAMPLE EXPECTED_PLOT
# GENERATOR C_COMPILER CXX_COMPILER CXX_FLAGS LINKER_FLAGS LIBDIR INCLUDEDIR BINDIR DOCDIR
# OBJDUMP PKG_CONFIG VERSION.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# "point N: TOTAL" of the largest total in a plot file: each settlement point is a line
# "#  N" followed by its x, y and total settlement.
function(largest_in_plot plot out)
  file(STRINGS ${plot} lines)
  set(point "")
  set(best_point "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^# *([0-9]+)")
      set(point ${CMAKE_MATCH_1})
    elseif(NOT point STREQUAL "")
      string(STRIP "${line}" line)
      string(REGEX REPLACE " +" ";" fields "${line}")
      list(GET fields 2 total)
      if(best_point STREQUAL "" OR total GREATER best_total)
        set(best_point ${point})
        set(best_total ${total})
      endif()
      set(point "")
    endif()
  endforeach()
  if(best_point STREQUAL "")
    message(FATAL_ERROR "no settlement point in ${plot}")
  endif()
  set(${out} ${best_point} ${best_total} PARENT_SCOPE)
endfunction()

# Runs a consumer on the example and compares what it prints with the plot file's largest.
function(check_consumer program)
  run(${program} ${EXAMPLE})
  largest_in_plot(${EXPECTED_PLOT} expected)
  list(GET expected 0 expected_point)
  list(GET expected 1 expected_total)
  if(NOT run_output MATCHES "^point ([0-9]+): ([-+.0-9eE]+)\n$")
    message(FATAL_ERROR "${program} printed '${run_output}'")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL expected_point OR NOT CMAKE_MATCH_2 EQUAL expected_total)
    message(FATAL_ERROR "${program}: point ${CMAKE_MATCH_1} total ${CMAKE_MATCH_2}; "
                        "the legacy run's plot file: point ${expected_point} total ${expected_total}")
  endif()
  message(STATUS "${program}: ${run_output}")
endfunction()

function(check_installed_headers)
  file(GLOB headers RELATIVE ${PREFIX}/${INCLUDEDIR}/morvex ${PREFIX}/${INCLUDEDIR}/morvex/*)
  list(SORT headers)
  foreach(header morvex.h morvex.hpp)
    if(NOT header IN_LIST headers)
      message(FATAL_ERROR "morvex/${header} is not installed")
    endif()
  endforeach()
  set(scratch ${WORK_DIR}/headers)
  file(MAKE_DIRECTORY ${scratch})
  set(cxx_units)
  set(c_units)
  foreach(header IN LISTS headers)
    file(STRINGS ${PREFIX}/${INCLUDEDIR}/morvex/${header} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "\"morvex/([^\"]+)\"")
        if(NOT CMAKE_MATCH_1 IN_LIST headers)
          message(FATAL_ERROR "morvex/${header} includes morvex/${CMAKE_MATCH_1}, which is not installed")
        endif()
      elseif(NOT line MATCHES "<[A-Za-z0-9_.]+>")
        message(FATAL_ERROR "morvex/${header} includes what is neither morvex/ nor the standard library: ${line}")
      endif()
    endforeach()
    # The list of diagnostic kinds is included by the headers, not on its own.
    if(header MATCHES "\\.def$")
      continue()
    endif()
    # Included twice: the second inclusion must be a no-op.
    string(MAKE_C_IDENTIFIER ${header} unit)
    set(text "#include \"morvex/${header}\"\n#include \"morvex/${header}\"\nint ${unit}_alone;\n")
    file(WRITE ${scratch}/${unit}.cpp "${text}")
    list(APPEND cxx_units ${scratch}/${unit}.cpp)
    if(header MATCHES "\\.h$")
      file(WRITE ${scratch}/${unit}.c "${text}")
      list(APPEND c_units ${scratch}/${unit}.c)
    endif()
  endforeach()
  set(warnings -Wall -Wextra -Wpedantic -Werror)
  run(${CXX_COMPILER} -std=c++20 -fsyntax-only ${warnings} -I${PREFIX}/${INCLUDEDIR} ${cxx_units})
  if(c_units)
    run(${C_COMPILER} -std=c99 -fsyntax-only ${warnings} -I${PREFIX}/${INCLUDEDIR} ${c_units})
  endif()
  message(STATUS "headers compile alone from the installed tree: ${headers}")
endfunction()

if(MODE STREQUAL "install")
  file(REMOVE_RECURSE ${PREFIX} ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  run(${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${PREFIX})

  set(library ${PREFIX}/${LIBDIR}/libmorvex.so)
  foreach(file ${library}.${VERSION} ${PREFIX}/${LIBDIR}/libmorvex.a ${PREFIX}/${BINDIR}/morvex
               ${PREFIX}/${DOCDIR}/input.md ${PREFIX}/${DOCDIR}/outputs.md ${PREFIX}/${DOCDIR}/README.md
               ${PREFIX}/${LIBDIR}/cmake/morvex/morvexConfig.cmake
               ${PREFIX}/${LIBDIR}/cmake/morvex/morvexConfigVersion.cmake
               ${PREFIX}/${LIBDIR}/pkgconfig/morvex.pc)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  string(REGEX MATCH "^[0-9]+" major ${VERSION})
  foreach(link ${library} ${library}.${major})
    if(NOT IS_SYMLINK ${link})
      message(FATAL_ERROR "not installed as a link to the versioned library: ${link}")
    endif()
  endforeach()
  run(${OBJDUMP} -p ${library}.${VERSION})
  if(NOT run_output MATCHES "SONAME +libmorvex\\.so\\.${major}\n")
    message(FATAL_ERROR "libmorvex.so.${VERSION} has no SONAME libmorvex.so.${major}:\n${run_output}")
  endif()

  check_installed_headers()

  # The installed host, in a scratch directory: its plot file is the legacy run's, byte for byte.
  get_filename_component(example_name ${EXAMPLE} NAME_WE)
  file(MAKE_DIRECTORY ${WORK_DIR}/cli)
  run(${PREFIX}/${BINDIR}/morvex ${EXAMPLE} --report ${WORK_DIR}/cli/${example_name}.out
      --plot ${WORK_DIR}/cli/${example_name}.plt --log ${WORK_DIR}/cli/${example_name}.log)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/cli/${example_name}.plt ${EXPECTED_PLOT}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "the installed morvex wrote a plot file other than ${EXPECTED_PLOT}")
  endif()

  # With the Python package installed, the installed host's study command runs the installed
  # package's module (found under the tree's own prefix, not in the build tree).
  file(GLOB_RECURSE study_module ${PREFIX}/__main__.py)
  list(FILTER study_module INCLUDE REGEX "/morvex/study/__main__\\.py$")
  if(study_module)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PYTHONPATH ${PREFIX}/${BINDIR}/morvex study --help
                    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT shown MATCHES "usage: morvex study")
      message(FATAL_ERROR "the installed `morvex study --help` failed (${status}):\n${shown}${errors}")
    endif()
    # Moved out of the build tree's reach, the help shows the installed module's path.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PYTHONPATH ${PREFIX}/${BINDIR}/morvex study
                            ${WORK_DIR}/missing.study.json
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 1 OR NOT errors MATCHES "missing.study.json")
      message(FATAL_ERROR "the installed `morvex study` did not refuse a missing study (${status}):\n${errors}")
    endif()
    message(STATUS "the installed host runs studies: ${study_module}")
  endif()

elseif(MODE STREQUAL "find-package")
  set(build ${WORK_DIR}/find-package)
  file(REMOVE_RECURSE ${build})
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install/consumer -B ${build} -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
  run(${CMAKE_COMMAND} --build ${build} -j 2)
  check_consumer(${build}/largest_shared)
  check_consumer(${build}/largest_static)

elseif(MODE STREQUAL "pkg-config")
  if(NOT PKG_CONFIG)
    message(STATUS "pkg-config not found (apt-get install pkgconf): test skipped")
    return()
  endif()
  set(build ${WORK_DIR}/pkg-config)
  file(REMOVE_RECURSE ${build})
  file(MAKE_DIRECTORY ${build})
  set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
  unset(ENV{PKG_CONFIG_LIBDIR})
  run(${PKG_CONFIG} --modversion morvex)
  if(NOT run_output STREQUAL "${VERSION}\n")
    message(FATAL_ERROR "pkg-config gives version ${run_output}")
  endif()
  run(${PKG_CONFIG} --cflags --libs morvex)
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
  run(${CXX_COMPILER} -std=c++20 -O2 ${cxx_flags} ${SOURCE_DIR}/tests/install/consumer/LargestSettlement.cpp
      ${flags} -Wl,-rpath,${PREFIX}/${LIBDIR} -o ${build}/largest)
  check_consumer(${build}/largest)

else()
  message(FATAL_ERROR "MODE must be install, find-package or pkg-config")
endif()
