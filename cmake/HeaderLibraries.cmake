# Header-only libraries from Debian's packages for a target: nlohmann-json (nlohmann-json3-dev)
# and CLI11 (libcli11-dev). Cross builds for Windows cannot put the host's /usr/include on their
# include path (its C library headers would shadow mingw-w64's), so each library's own folder
# is linked into the build tree and that tree alone is added.
#   morvex_use_header_library(<target> <folder> <header in it> <Debian package>)
function(morvex_use_header_library target folder header package)
  string(MAKE_C_IDENTIFIER "MORVEX_${folder}_INCLUDE" variable)
  find_path(${variable} ${folder}/${header} HINTS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "${folder}/${header} not found: apt-get install ${package}")
  endif()
  set(tree ${CMAKE_BINARY_DIR}/third_party/${folder})
  if(NOT EXISTS ${tree}/${folder})
    file(MAKE_DIRECTORY ${tree})
    file(CREATE_LINK ${${variable}}/${folder} ${tree}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} SYSTEM PRIVATE ${tree})
endfunction()

function(morvex_use_json target)
  morvex_use_header_library(${target} nlohmann json.hpp nlohmann-json3-dev)
endfunction()

function(morvex_use_cli11 target)
  morvex_use_header_library(${target} CLI CLI.hpp libcli11-dev)
endfunction()
