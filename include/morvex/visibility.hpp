// Which C++ declarations the shared library exports: on ELF platforms the library's symbol
// map picks them from those marked here; the Windows DLLs export the C entry points only
// (a C++ interface does not cross compilers' runtimes), so C++ programs on Windows link
// the static library.
#pragma once

#if !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#  define MORVEX_CXX_API __attribute__((visibility("default")))
#else
#  define MORVEX_CXX_API
#endif
