/* A Windows host that links morvex.dll implicitly, through the import library morvex.lib
   and the header's declaration (__declspec(dllimport), __stdcall on 32-bit): the way a
   host built with the DLL's .def and import library calls it. Exit 0 when the calls
   return what they must. */
#include <stdint.h>
#include <stdio.h>

#include "morvex/morvex.h"

int main(void) {
    const int32_t codes[] = {0, 3, 5, -4};
    int failures = 0;
    size_t i;
    /* Refused requests return 1 and touch nothing, so this runs in any directory. */
    for (i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
        if (IMORVEX(codes[i], 7) != 1) {
            fprintf(stderr, "FAILED: IMORVEX(%d, 7) did not return 1\n", (int)codes[i]);
            ++failures;
        }
    }
    if (failures == 0) printf("ImportLibraryHost: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
