# The engine's layers, in pipeline order. Each layer is a folder of the tree and a CMake
# library of its own; it may include its own headers, the public headers it owns, and those of
# the layers it uses, directly or through them, and nothing else. An include against this order
# fails the build (cmake/LayerCheck.cmake runs before any layer compiles).
#
#   layer       uses                          what it holds
#   textio      -                             fixed-format and list-directed records, shortest float text
#   platform    -                             files, clock, memory, threads, float environment
#   numeric     platform                      the engine's own elementary functions, vector lanes
#   model       textio platform               the problem, results and soil profile as data; the rules of a problem
#   soil        model numeric                 sublayers, overburden, strain lookup, soil parameters to curves
#   stress      model numeric platform        stress increase under areas and pile groups
#   settlement  model soil numeric            strain and settlement of a sublayer
#   consolidation settlement                  settlement over time: layered consolidation, drains, creep
#   analysis    consolidation stress          the pure analysis on every core
#   input       model soil textio platform    the legacy input data file and the JSON problem format
#   differential model numeric                differential settlement: angular distortion, rigid tilt of loads
#   legacy      input                         the legacy product: Tables 1-7, plot file, run log, console echo
#   export      input differential            the new outputs: CSV, JSON results, SVG plan
#   engine      legacy analysis               the legacy entry IMORVEX: manifest, run sequence, persistent instance
#   check       engine                        `morvex check`: the legacy data-error order and the lint
#   api         check export                  the C and C++ programming interfaces
#   cli         api                           the command line (front end, not in the core)
#   python      api                           the Python binding (front end, not in the core)
set(MORVEX_LAYERS textio platform numeric model soil stress settlement consolidation analysis input differential legacy export engine check api)
set(MORVEX_FRONT_ENDS cli python)

set(MORVEX_LAYER_textio_USES)
set(MORVEX_LAYER_platform_USES)
set(MORVEX_LAYER_numeric_USES platform)
set(MORVEX_LAYER_model_USES textio platform)
set(MORVEX_LAYER_soil_USES model numeric)
set(MORVEX_LAYER_stress_USES model numeric platform)
set(MORVEX_LAYER_settlement_USES model soil numeric)
set(MORVEX_LAYER_consolidation_USES settlement)
set(MORVEX_LAYER_analysis_USES consolidation stress)
set(MORVEX_LAYER_input_USES model soil textio platform)
set(MORVEX_LAYER_legacy_USES input)
set(MORVEX_LAYER_differential_USES model numeric)
set(MORVEX_LAYER_export_USES input differential)
set(MORVEX_LAYER_engine_USES legacy analysis)
set(MORVEX_LAYER_check_USES engine)
set(MORVEX_LAYER_api_USES check export)
set(MORVEX_LAYER_cli_USES api)
set(MORVEX_LAYER_python_USES api)

# The folder of each layer, relative to the root (its name, unless given here).
set(MORVEX_LAYER_python_DIR python/src)

# The public headers (include/morvex) by the layer that owns them.
set(MORVEX_LAYER_textio_HEADERS visibility.hpp)
set(MORVEX_LAYER_platform_HEADERS instruction_set.hpp)
set(MORVEX_LAYER_model_HEADERS problem.hpp diagnostic.hpp diagnostic_kinds.def results.hpp soil_profile.hpp)
set(MORVEX_LAYER_analysis_HEADERS analysis.hpp)
set(MORVEX_LAYER_input_HEADERS problem_io.hpp)
set(MORVEX_LAYER_engine_HEADERS morvex.h)
set(MORVEX_LAYER_check_HEADERS lint.hpp)
set(MORVEX_LAYER_api_HEADERS morvex.hpp morvex_api.h)

#   morvex_layer_dir(<layer> <output variable>): the layer's folder.
function(morvex_layer_dir layer out)
  if(DEFINED MORVEX_LAYER_${layer}_DIR)
    set(${out} ${MORVEX_LAYER_${layer}_DIR} PARENT_SCOPE)
  else()
    set(${out} ${layer} PARENT_SCOPE)
  endif()
endfunction()

#   morvex_layer_reach(<layer> <output variable>): the layer and every layer it may use.
function(morvex_layer_reach layer out)
  set(reach ${layer})
  set(pending ${MORVEX_LAYER_${layer}_USES})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND pending ${MORVEX_LAYER_${next}_USES})
    endif()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

#   morvex_layer_sources(<root> <layer> <output variable>): the layer's sources, without the
#   exported legacy entry (the shared library adds it).
function(morvex_layer_sources root layer out)
  morvex_layer_dir(${layer} dir)
  file(GLOB sources CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/engine/Imorvex\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

#   morvex_core_sources(<root> <output variable>): the sources of every layer of the core.
function(morvex_core_sources root out)
  set(all)
  foreach(layer IN LISTS MORVEX_LAYERS)
    morvex_layer_sources(${root} ${layer} sources)
    list(APPEND all ${sources})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
