# The JSON library (nlohmann-json, header-only, from Debian's nlohmann-json3-dev) for a
# target. Cross builds for Windows cannot put the host's /usr/include on their include path
# (its C library headers would shadow mingw-w64's), so the library's own folder is linked
# into the build tree and that tree alone is added.
#   morvex_use_json(<target>)
function(morvex_use_json target)
  find_path(MORVEX_JSON_INCLUDE nlohmann/json.hpp
            HINTS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT MORVEX_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: apt-get install nlohmann-json3-dev")
  endif()
  set(tree ${CMAKE_BINARY_DIR}/third_party/json)
  if(NOT EXISTS ${tree}/nlohmann)
    file(MAKE_DIRECTORY ${tree})
    file(CREATE_LINK ${MORVEX_JSON_INCLUDE}/nlohmann ${tree}/nlohmann SYMBOLIC)
  endif()
  target_include_directories(${target} SYSTEM PRIVATE ${tree})
endfunction()
