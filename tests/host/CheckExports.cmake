# Fails unless the shared library's dynamic symbols of ours are the legacy entry IMORVEX, the
# C interface of morvex/morvex_api.h (exactly the names below, which must also be exactly the
# functions the header declares) and the C++ interface of morvex/morvex.hpp (functions in
# namespace morvex, each among the names declared public), and nothing of the engine's
# internals.
#   cmake -DLIBRARY=<libmorvex.so> -DHEADER=<morvex_api.h> -P CheckExports.cmake
cmake_minimum_required(VERSION 3.25)
set(c_api
  morvex_version
  morvex_problem_read_file morvex_problem_read_text morvex_problem_read_json_file
  morvex_problem_read_json_text morvex_problem_write_json morvex_problem_free morvex_problem_last_error
  morvex_problem_error_count morvex_problem_error morvex_problem_error_item morvex_problem_error_text morvex_problem_error_message
  morvex_problem_lint morvex_problem_lint_warning morvex_problem_lint_message
  morvex_problem_counts morvex_problem_unit_system morvex_problem_title morvex_problem_points
  morvex_problem_set_points
  morvex_analyse
  morvex_results_free morvex_results_last_error morvex_results_outcome morvex_results_unit_system
  morvex_results_state morvex_results_sublayer_count
  morvex_results_level_count morvex_results_sublayers morvex_results_level_depths morvex_results_point_count
  morvex_results_points morvex_results_totals morvex_results_point_rows morvex_results_stress_increase
  morvex_results_time_count morvex_results_times morvex_results_settlement_at morvex_results_degree
  morvex_results_time50_90 morvex_results_pore_pressure
  morvex_results_warning_count morvex_results_warning morvex_results_error_count morvex_results_error
  morvex_results_error_message)

# The header's declarations: a function named morvex_... after the calling convention macro.
file(READ ${HEADER} header)
string(REGEX MATCHALL "MORVEX_API_CALL[ \t\n]+morvex_[a-z0-9_]+[ \t\n]*\\(" declarations "${header}")
set(declared)
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "^MORVEX_API_CALL[ \t\n]+(morvex_[a-z0-9_]+).*$" "\\1" name "${declaration}")
  list(APPEND declared ${name})
endforeach()
set(listed ${c_api})
list(SORT declared)
list(SORT listed)
if(NOT declared STREQUAL listed)
  message(FATAL_ERROR "the C functions of ${HEADER} are not the list of this check:\n"
                      "declared: ${declared}\nlisted:   ${listed}")
endif()

execute_process(COMMAND nm -D -C --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND names "${name}")
endforeach()
message(STATUS "dynamic symbols: ${names}")
set(public_cxx "^morvex::(analyse|readLegacyProblem|readLegacyProblemText|readProblemJson|readProblemJsonFile|writeProblemJson|version|gravityFactor|lengthFactor|isSupported|instructionSetName|instructionSetNamed|describe|severityOf|kindName|kindDescription|lintProblem|Results::Results|Results::allocateTimes|SoilProfile::startSublayer)(\\[abi:cxx11\\])?\\(")
set(found_entry FALSE)
set(found_cxx FALSE)
set(found_c)
foreach(name IN LISTS names)
  if(name STREQUAL "IMORVEX")
    set(found_entry TRUE)
  elseif(name IN_LIST c_api)
    list(APPEND found_c ${name})
  elseif(name MATCHES "${public_cxx}")
    set(found_cxx TRUE)
  else()
    message(FATAL_ERROR "unexpected dynamic symbol: ${name}")
  endif()
endforeach()
if(NOT found_entry OR NOT found_cxx)
  message(FATAL_ERROR "IMORVEX or the C++ interface is missing: ${names}")
endif()
foreach(name IN LISTS c_api)
  if(NOT name IN_LIST found_c)
    message(FATAL_ERROR "the C interface's ${name} is not exported")
  endif()
endforeach()
