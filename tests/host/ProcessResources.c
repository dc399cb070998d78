#include "ProcessResources.h"

#include <windows.h>

#include <psapi.h>
#include <stdlib.h>
#include <string.h>
#include <winternl.h>

/* NtQuerySystemInformation's class 16 and its "buffer too small" status; winternl.h has the
   entry layout (SYSTEM_HANDLE_INFORMATION), not every name. */
enum { kSystemHandleInformation = 16 };
static const LONG kInfoLengthMismatch = (LONG)0xC0000004L;

typedef LONG(WINAPI* QuerySystemInformation)(ULONG, PVOID, ULONG, PULONG);

/* The system's handle table, counted for this process: Wine 8 answers GetProcessHandleCount
   with 0 but keeps this table as Windows does. -1 when it cannot be read. */
static long long countInSystemHandleTable(void) {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    QuerySystemInformation query;
    const ULONG self = (ULONG)GetCurrentProcessId();
    ULONG size = 1 << 16, i;
    long long count = 0;
    LONG status;
    SYSTEM_HANDLE_INFORMATION* table;
    if (ntdll == NULL) return -1;
    /* The double cast: FARPROC is a generic function pointer type. */
    query = (QuerySystemInformation)(void (*)(void))GetProcAddress(ntdll, "NtQuerySystemInformation");
    if (query == NULL) return -1;
    for (;;) {
        table = (SYSTEM_HANDLE_INFORMATION*)malloc(size);
        if (table == NULL) return -1;
        status = query(kSystemHandleInformation, table, size, NULL);
        if (status != kInfoLengthMismatch || size >= (1u << 28)) break;
        free(table);
        size *= 2;
    }
    if (status < 0) {
        free(table);
        return -1;
    }
    for (i = 0; i < table->Count; ++i) {
        if (table->Handle[i].OwnerPid == self) ++count;
    }
    free(table);
    return count;
}

long long processHandleCount(void) {
    DWORD count = 0;
    /* A running process always holds some handles: 0 means the count is not kept. */
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return (long long)count;
    return countInSystemHandleTable();
}

long long processPrivateBytes(void) {
    PROCESS_MEMORY_COUNTERS_EX counters;
    memset(&counters, 0, sizeof counters);
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&counters, sizeof counters)) return -1;
    /* Windows documents PagefileUsage as the same commit charge; Wine 8 leaves PrivateUsage
       at 0 and gives the process's anonymous resident memory there. */
    if (counters.PrivateUsage != 0) return (long long)counters.PrivateUsage;
    return counters.PagefileUsage != 0 ? (long long)counters.PagefileUsage : -1;
}
