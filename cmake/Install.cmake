# What `cmake --install` puts under the prefix (GNU layout):
#   lib/libmorvex.so.1.0.0 (+ .so.1, .so)  the shared library (Windows: morvex.dll, its .def and
#                                          import library at the top, see WindowsLibrary.cmake)
#   lib/libmorvex.a                        the static library
#   include/morvex/*.h, *.hpp, *.def       the public headers and the list of diagnostic kinds
#   bin/morvex                             the command-line host
#   share/doc/morvex/                      the manuals of the input file, the outputs and the
#                                          JSON problem format, and the README
#   lib/cmake/morvex/                      the CMake package: find_package(morvex) gives
#                                          morvex::morvex (the shared library) and
#                                          morvex::static (the static one)
#   lib/pkgconfig/morvex.pc                for pkg-config
# Included from the top-level CMakeLists.txt after the targets are defined.
include(CMakePackageConfigHelpers)

set(MORVEX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/morvex)

set_target_properties(morvex_static PROPERTIES EXPORT_NAME static)
if(WIN32)
  # The DLL goes where WindowsLibrary.cmake puts it for the hosts (the same files again):
  # the export only has to know where.
  install(TARGETS morvex EXPORT morvexTargets RUNTIME DESTINATION . ARCHIVE DESTINATION .)
else()
  install(TARGETS morvex EXPORT morvexTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(TARGETS morvex_static EXPORT morvexTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS morvex_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/morvex DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp" PATTERN "*.def")
file(GLOB morvex_docs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${morvex_docs} ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT morvexTargets NAMESPACE morvex:: DESTINATION ${MORVEX_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/morvexConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/morvexConfig.cmake
                              INSTALL_DESTINATION ${MORVEX_PACKAGE_DIR})
# A new major version changes the exported interface, as the shared library's SONAME says.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/morvexConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/morvexConfig.cmake ${PROJECT_BINARY_DIR}/morvexConfigVersion.cmake
        DESTINATION ${MORVEX_PACKAGE_DIR})

# pkg-config: the prefix is found from the .pc file's own place, so a prefix given only at
# install time (`cmake --install --prefix`) and a moved tree are right too. On ELF systems
# -lmorvex is the shared library. On Windows it is libmorvex.a (the import library lies
# at the top of the tree, outside libdir), which needs MORVEX_STATIC and the thread library.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(MORVEX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH morvex_pc_up /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" morvex_pc_up "${morvex_pc_up}")
  set(MORVEX_PC_PREFIX "\${pcfiledir}/${morvex_pc_up}")
endif()
foreach(dir IN ITEMS LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(MORVEX_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(MORVEX_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
if(WIN32)
  set(MORVEX_PC_CFLAGS " -DMORVEX_STATIC")
  set(MORVEX_PC_LIBS " -pthread")
  set(MORVEX_PC_LIBS_PRIVATE "")
else()
  set(MORVEX_PC_CFLAGS "")
  set(MORVEX_PC_LIBS "")
  set(MORVEX_PC_LIBS_PRIVATE "-pthread")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/morvex.pc.in ${PROJECT_BINARY_DIR}/morvex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/morvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
