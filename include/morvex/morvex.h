/* morvex: foundation-settlement engine. The one exported function runs one analysis
   described by names.dat in the current directory and returns a RunStatus (see README). */
#ifndef MORVEX_MORVEX_H
#define MORVEX_MORVEX_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(MORVEX_BUILDING_LIBRARY) || defined(MORVEX_STATIC)
     /* The DLL's exports come from its .def file alone: __declspec(dllexport) would also
        export the decorated 32-bit name IMORVEX@8. MORVEX_STATIC: linked in, not imported. */
#    define MORVEX_EXPORT
#  else
     /* A host linking the import library (morvex.lib, made from morvex.def). */
#    define MORVEX_EXPORT __declspec(dllimport)
#  endif
#  if defined(_M_IX86) || defined(__i386__)
     /* 32-bit Windows: the callee pops its two arguments; the .def keeps the name plain. */
#    define MORVEX_CALL __stdcall
#  else
#    define MORVEX_CALL
#  endif
#else
#  if defined(MORVEX_BUILDING_LIBRARY)
#    define MORVEX_EXPORT __attribute__((visibility("default")))
#  else
#    define MORVEX_EXPORT
#  endif
#  define MORVEX_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* requestCode 4 runs an analysis; any other value returns 1 and touches nothing.
   reserved is never read. */
MORVEX_EXPORT int32_t MORVEX_CALL IMORVEX(int32_t requestCode, int32_t reserved);

#ifdef __cplusplus
}
#endif

#endif
