# morvex.dll as Windows hosts load it: named morvex.dll (not MinGW's libmorvex.dll),
# exporting IMORVEX and the C interface (morvex_api.h) alone under their plain names and
# stripped, with morvex.def, the import library morvex.lib and the unstripped
# morvex.debug.dll beside it. Included from the top-level CMakeLists.txt for WIN32 targets.

set_target_properties(morvex PROPERTIES PREFIX "" OUTPUT_NAME morvex IMPORT_PREFIX "" IMPORT_SUFFIX ".lib")

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # 32-bit: the function is __stdcall, linker name IMORVEX@8.
  set(MORVEX_IMPORT_NAME "IMORVEX@8")
  set(morvex_link_def ${CMAKE_CURRENT_SOURCE_DIR}/engine/Imorvex.def)
else()
  set(MORVEX_IMPORT_NAME "IMORVEX")
  set(morvex_link_def ${CMAKE_CURRENT_BINARY_DIR}/morvex.def)
endif()

if(NOT CMAKE_DLLTOOL)
  find_program(CMAKE_DLLTOOL NAMES ${MORVEX_MINGW_TRIPLE}-dlltool dlltool REQUIRED)
endif()
get_filename_component(MORVEX_MINGW_DLLTOOL ${CMAKE_DLLTOOL} NAME)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/morvex.def.in ${CMAKE_CURRENT_BINARY_DIR}/morvex.def @ONLY)

# The .def file is the only source of exports: the header leaves out __declspec(dllexport)
# while the library is built, which on 32-bit would also export the decorated IMORVEX@8.
# --exclude-all-symbols is a guard: given no exports at all, ld would export every global
# symbol, the statically linked C++ runtime's included.
target_sources(morvex PRIVATE ${morvex_link_def})
target_link_options(morvex PRIVATE -Wl,--exclude-all-symbols)
set_target_properties(morvex PROPERTIES LINK_DEPENDS ${morvex_link_def})

# The import library ld writes from a def with "IMORVEX = IMORVEX@8" names the symbol
# _IMORVEX, which a 32-bit __stdcall caller (wanting _IMORVEX@8) cannot link against.
# dlltool -k makes one whose symbols keep the decoration and whose import by name is the
# plain IMORVEX; it replaces ld's at the target's own import library path.
add_custom_command(TARGET morvex POST_BUILD
  COMMAND ${CMAKE_DLLTOOL} -k -d ${CMAKE_CURRENT_BINARY_DIR}/morvex.def -D morvex.dll -l $<TARGET_LINKER_FILE_NAME:morvex>
  WORKING_DIRECTORY $<TARGET_LINKER_FILE_DIR:morvex>
  VERBATIM)

# Hosts load a DLL without debug information: the statically linked C++ runtime brings
# DWARF sections and a COFF symbol table, over a third of the file. morvex.debug.dll beside
# it is the image as linked, symbols and all; the stripped DLL names it in .gnu_debuglink,
# where gdb looks, and its code and data are the same bytes at the same addresses.
if(NOT CMAKE_OBJCOPY)
  find_program(CMAKE_OBJCOPY NAMES ${MORVEX_MINGW_TRIPLE}-objcopy objcopy REQUIRED)
endif()
add_custom_command(TARGET morvex POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_NAME:morvex> morvex.debug.dll
  COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=morvex.debug.dll $<TARGET_FILE_NAME:morvex>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:morvex>
  VERBATIM)

# `cmake --install` gathers what a Windows host needs: the DLL, its .def, its import
# library and the header.
install(TARGETS morvex RUNTIME DESTINATION . ARCHIVE DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/morvex.def DESTINATION .)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/include/morvex/morvex.h ${CMAKE_CURRENT_SOURCE_DIR}/include/morvex/morvex_api.h
        DESTINATION include/morvex)
