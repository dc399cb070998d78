# The build's layer check on a copy of the source tree: the tree as it is passes, and each
# include against the layer order (a legacy report header in stress/, a new output's header
# in the legacy renderers, the C++ interface's umbrella header in the analysis) is refused
# with the file and the include named, as the build refuses it.
#   cmake -DMORVEX_ROOT=<source tree> -DWORK=<scratch folder> -P LayerOrderTest.cmake
cmake_minimum_required(VERSION 3.25)
include(${MORVEX_ROOT}/cmake/Layers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/cmake)
file(COPY ${MORVEX_ROOT}/cmake/Layers.cmake ${MORVEX_ROOT}/cmake/LayerCheck.cmake DESTINATION ${WORK}/cmake)
file(COPY ${MORVEX_ROOT}/include DESTINATION ${WORK})
foreach(layer IN LISTS MORVEX_LAYERS MORVEX_FRONT_ENDS)
  morvex_layer_dir(${layer} dir)
  get_filename_component(parent ${WORK}/${dir} DIRECTORY)
  file(COPY ${MORVEX_ROOT}/${dir} DESTINATION ${parent} FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.inc")
endforeach()

function(run_check outcome output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DMORVEX_ROOT=${WORK} -P ${WORK}/cmake/LayerCheck.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${outcome} ${status} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(status output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the source tree as it is was refused:\n${output}")
endif()

# file, include, what the refusal must say
set(cases
  "stress/UpwardInclude.cpp|legacy/Page.h|stress/UpwardInclude.cpp includes \"legacy/Page.h\" (layer legacy), but stress may use only"
  "legacy/UpwardInclude.h|export/PlanSvg.h|legacy/UpwardInclude.h includes \"export/PlanSvg.h\" (layer export), but legacy may use only"
  "analysis/UpwardInclude.cpp|morvex/morvex.hpp|analysis/UpwardInclude.cpp includes \"morvex/morvex.hpp\" (layer api)"
  "model/UpwardInclude.cpp|morvex/no_such_header.hpp|model/UpwardInclude.cpp includes \"morvex/no_such_header.hpp\" (layer (no layer))")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 included)
  list(GET parts 2 expected)
  file(WRITE ${WORK}/${file} "#include \"${included}\"\n")
  run_check(status output)
  file(REMOVE ${WORK}/${file})
  if(status EQUAL 0)
    message(FATAL_ERROR "${file} including ${included} passed the layer check")
  endif()
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the refusal of ${file} does not say\n  ${expected}\nit says:\n${output}")
  endif()
endforeach()

# An include of a layer used through another (legacy uses input, input uses soil) and one of
# a header beside the file still pass.
file(WRITE ${WORK}/legacy/DownwardInclude.cpp "#include \"soil/SublayerBuilder.h\"\n#include \"Beside.h\"\n")
run_check(status output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "an include of a lower layer was refused:\n${output}")
endif()
