# The sources of the engine's static core, one folder per subsystem, without the exported
# entry (the shared library adds it). Shared by the main build and the fuzz build.
#   morvex_core_sources(<root directory> <output variable>)
function(morvex_core_sources root out)
  set(subsystems numeric platform textio model soil stress settlement analysis input report engine api)
  set(sources)
  foreach(dir IN LISTS subsystems)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/engine/Imorvex\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
