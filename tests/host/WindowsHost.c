/* A Windows host written in C: loads morvex.dll from beside itself with LoadLibrary, looks
   IMORVEX up by its plain name and calls it the way the engine's users do, in a scratch
   directory it makes itself. Exit 0 when every check passes.

     morvex_windows_host                 the host checks and a loop of runs
     morvex_windows_host --golden DIR    one golden case: the run's files and the bytes
                                         written on the standard error handle must match
                                         DIR/expected (date and directory lines masked),
                                         whatever rounding, x87 precision or flush-to-zero
                                         the host set */
#include <windows.h>

#include <fcntl.h>
#include <float.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xmmintrin.h>

#include "morvex/morvex.h"
#include "ProcessResources.h"

typedef int32_t(MORVEX_CALL* Imorvex)(int32_t, int32_t);

static int failures = 0;
static char scratch[MAX_PATH];

static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* Bytes of a whole file; NULL when it cannot be read. The caller frees. */
static char* readFile(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    char* bytes;
    long length;
    if (!f) return NULL;
    if (fseek(f, 0, SEEK_END) != 0 || (length = ftell(f)) < 0 || fseek(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return NULL;
    }
    bytes = (char*)malloc((size_t)length + 1);
    if (bytes && fread(bytes, 1, (size_t)length, f) != (size_t)length) {
        free(bytes);
        bytes = NULL;
    }
    fclose(f);
    if (bytes) {
        bytes[length] = '\0';
        *size = (size_t)length;
    }
    return bytes;
}

static void writeFile(const char* path, const char* bytes, size_t size) {
    FILE* f = fopen(path, "wb");
    if (!f || fwrite(bytes, 1, size, f) != size) {
        fprintf(stderr, "cannot write %s\n", path);
        exit(2);
    }
    fclose(f);
}

static long fileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    return (long)data.nFileSizeLow;
}

static int countEntries(const char* dir) {
    char pattern[MAX_PATH];
    WIN32_FIND_DATAA entry;
    HANDLE find;
    int n = 0;
    snprintf(pattern, sizeof pattern, "%s\\*", dir);
    find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return -1;
    do {
        if (strcmp(entry.cFileName, ".") != 0 && strcmp(entry.cFileName, "..") != 0) ++n;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return n;
}

static void makeScratchDirectory(void) {
    char temp[MAX_PATH];
    if (!GetTempPathA(sizeof temp, temp)) exit(2);
    snprintf(scratch, sizeof scratch, "%smorvex-host-%lu-%lu", temp, (unsigned long)GetCurrentProcessId(),
             (unsigned long)GetTickCount());
    if (!CreateDirectoryA(scratch, NULL) || !SetCurrentDirectoryA(scratch)) {
        fprintf(stderr, "cannot make %s\n", scratch);
        exit(2);
    }
}

static void removeScratchDirectory(void) {
    char pattern[MAX_PATH], path[MAX_PATH];
    WIN32_FIND_DATAA entry;
    HANDLE find;
    SetCurrentDirectoryA("..");
    snprintf(pattern, sizeof pattern, "%s\\*", scratch);
    find = FindFirstFileA(pattern, &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            snprintf(path, sizeof path, "%s\\%s", scratch, entry.cFileName);
            DeleteFileA(path);
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(scratch);
}

/* The bytes a call writes on the process's standard error handle, caught in a file. */
typedef struct {
    HANDLE previous;
    HANDLE file;
} ErrorCapture;

static ErrorCapture captureStandardError(const char* path) {
    ErrorCapture capture;
    capture.previous = GetStdHandle(STD_ERROR_HANDLE);
    capture.file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (capture.file == INVALID_HANDLE_VALUE || !SetStdHandle(STD_ERROR_HANDLE, capture.file)) exit(2);
    return capture;
}

static void endCapture(ErrorCapture capture) {
    SetStdHandle(STD_ERROR_HANDLE, capture.previous);
    CloseHandle(capture.file);
}

static int contains(const char* bytes, size_t size, const char* text) {
    const size_t n = strlen(text);
    size_t i;
    for (i = 0; i + n <= size; ++i) {
        if (memcmp(bytes + i, text, n) == 0) return 1;
    }
    return 0;
}

/* Every record ends with one CR LF: no bare LF, no CR CR LF of a text-mode stream. */
static int recordsEndWithCrLf(const char* bytes, size_t size) {
    size_t i;
    if (size < 2 || bytes[size - 2] != '\r' || bytes[size - 1] != '\n') return 0;
    for (i = 0; i < size; ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return 0;
        if (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n')) return 0;
    }
    return 1;
}

static Imorvex loadImorvex(HMODULE* library) {
    Imorvex imorvex;
    *library = LoadLibraryA("morvex.dll");
    if (!*library) {
        fprintf(stderr, "LoadLibrary(morvex.dll) failed: error %lu\n", (unsigned long)GetLastError());
        exit(1);
    }
    /* The double cast: FARPROC is a generic function pointer type. */
    imorvex = (Imorvex)(void (*)(void))GetProcAddress(*library, "IMORVEX");
    if (!imorvex) {
        fprintf(stderr, "GetProcAddress(IMORVEX) failed\n");
        exit(1);
    }
    return imorvex;
}

static const char kManifest[] = "1.0 host    \r\nreserved\r\nreserved\r\n0\r\nin.dat\r\nout.txt\r\nplot.txt\r\nlog.txt\r\n";
static const char kInput[] =
    "HOST TEST\r\n\r\n1\r\n1 1 1 1\r\n1 2.0 120.0 1 1.0\r\n1 1\r\nSLOPE CURVE\r\n5.0\r\n"
    "1 0.0 0.0 1\r\nA1\r\n1 0.0 0.0 2.0 2.0 0.0 1.0 0.0\r\n0\r\n1\r\n";

/* The runs a long-lived host makes: after a warm-up that meets every allocation a run makes,
   a thousand more, each returning 0, leave the process with the handles it had and about
   the private bytes (a leak of 10 KB a run would add 10 MB). A lock makes its event at its
   first contended wait, which on a busy machine may come only after the warm-up: a handle or
   two made once are allowed, where one left by each run would be a thousand. The console
   echo goes to a file, whose handle is open throughout. */
static void repeatedRuns(Imorvex imorvex) {
    enum { kWarmUpRuns = 100, kRuns = 1000 };
    const long long kHandlesMadeOnce = 2;
    const long long kMemoryGrowthLimit = 8LL << 20;
    ErrorCapture capture = captureStandardError("console.bin");
    long long handles, privateBytes, handlesAfter, privateBytesAfter;
    int i, failed = 0;
    for (i = 0; i < kWarmUpRuns; ++i) failed += imorvex(4, i) != 0;
    handles = processHandleCount();
    privateBytes = processPrivateBytes();
    for (i = 0; i < kRuns; ++i) failed += imorvex(4, i) != 0;
    handlesAfter = processHandleCount();
    privateBytesAfter = processPrivateBytes();
    endCapture(capture);
    check(failed == 0, "every repeated run returns 0");
    check(handles > 0 && privateBytes > 0, "the process's handles and private bytes can be read");
    check(handlesAfter >= handles && handlesAfter - handles <= kHandlesMadeOnce, "a thousand runs leave no handle open");
    check(privateBytesAfter - privateBytes < kMemoryGrowthLimit, "a thousand runs keep the private bytes");
    printf("WindowsHost: %d runs after %d: %lld handles before, %lld after; private bytes %lld KB before, %lld KB after\n",
           kRuns, kWarmUpRuns, handles, handlesAfter, privateBytes >> 10, privateBytesAfter >> 10);
}

static int hostChecks(void) {
    HMODULE library;
    Imorvex imorvex = loadImorvex(&library);
    const int32_t codes[] = {0, 3, 5, -4};
    const char* outputs[] = {"out.txt", "plot.txt", "log.txt"};
    ErrorCapture capture;
    char* bytes;
    size_t size = 0, i;
    int32_t status;
    int stderrMode;

    check(GetProcAddress(library, "IMORVEX@8") == NULL, "no export named IMORVEX@8");
    check(GetProcAddress(library, "_IMORVEX@8") == NULL, "no export named _IMORVEX@8");
    check(GetProcAddress(library, "_IMORVEX") == NULL, "no export named _IMORVEX");
    makeScratchDirectory();

    /* Refused requests neither read nor create anything. */
    for (i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
        check(imorvex(codes[i], 0) == 1, "a request code other than 4 returns 1");
    }
    check(countEntries(".") == 0, "a refused request creates no file");

    /* A small complete problem; the console echo is caught from the standard error handle. */
    writeFile("names.dat", kManifest, sizeof kManifest - 1);
    writeFile("in.dat", kInput, sizeof kInput - 1);
    stderrMode = _setmode(_fileno(stderr), _O_TEXT);
    capture = captureStandardError("console.bin");
    status = imorvex(4, 0);
    endCapture(capture);
    check(status == 0, "a complete run returns 0");
    check(_setmode(_fileno(stderr), stderrMode) == _O_TEXT, "the host's standard error keeps its text mode");
    bytes = readFile("console.bin", &size);
    check(bytes && contains(bytes, size, "          EXECUTION IN PROGRESS\r\n\r\n"), "the console echo reaches standard error");
    check(bytes && recordsEndWithCrLf(bytes, size), "console records end with one CR LF");
    free(bytes);
    for (i = 0; i < 3; ++i) {
        bytes = readFile(outputs[i], &size);
        check(bytes && size > 0, outputs[i]);
        check(bytes && recordsEndWithCrLf(bytes, size), "output records end with one CR LF (binary mode)");
        free(bytes);
    }
    bytes = readFile("out.txt", &size);
    check(bytes && contains(bytes, size, "Name of input data file     : in.dat\r\n"), "the report names the input file");
    check(bytes && contains(bytes, size, "     Path to file locations      : "), "the report names the directory");
    free(bytes);
    check(imorvex(4, 12345) == status, "the reserved argument changes nothing");

    /* Files closed: Windows refuses to delete a file that is still open. */
    for (i = 0; i < 3; ++i) check(DeleteFileA(outputs[i]) != 0, "an output file is closed after the call");
    repeatedRuns(imorvex);
    check(fileSize("out.txt") > 0, "the repeated runs write the report");
    for (i = 0; i < 3; ++i) check(DeleteFileA(outputs[i]) != 0, "output files closed after repeated runs");

    /* Unloaded and loaded again, the library runs as before. */
    check(FreeLibrary(library) != 0, "FreeLibrary");
    imorvex = loadImorvex(&library);
    capture = captureStandardError("console.bin");
    check(imorvex(4, 0) == 0 && fileSize("plot.txt") > 0, "a run after reloading the library");
    endCapture(capture);
    FreeLibrary(library);

    removeScratchDirectory();
    if (failures == 0) printf("WindowsHost: all checks passed\n");
    return failures == 0 ? 0 : 1;
}

/* The report with its date line and directory line replaced, as the golden files hold it. */
static char* maskRunSpecific(const char* report, size_t size, size_t* maskedSize) {
    static const char kDateLine[] = "               Date:  ";
    static const char kPathLine[] = "     Path to file locations      : ";
    char* masked = (char*)malloc(size + 256);
    size_t start = 0, out = 0;
    while (masked && start < size) {
        size_t end = start;
        while (end + 1 < size && !(report[end] == '\r' && report[end + 1] == '\n')) ++end;
        end = end + 1 < size ? end + 2 : size;
        if (end - start >= sizeof kDateLine - 1 && memcmp(report + start, kDateLine, sizeof kDateLine - 1) == 0) {
            out += (size_t)sprintf(masked + out, "%s(date and time of the run)\r\n", kDateLine);
        } else if (end - start >= sizeof kPathLine - 1 && memcmp(report + start, kPathLine, sizeof kPathLine - 1) == 0) {
            out += (size_t)sprintf(masked + out, "%s(directory of the run)\r\n", kPathLine);
        } else {
            memcpy(masked + out, report + start, end - start);
            out += end - start;
        }
        start = end;
    }
    *maskedSize = out;
    return masked;
}

static void compareWithExpected(const char* expectedPath, const char* actual, size_t actualSize, const char* name) {
    size_t expectedSize = 0;
    char* expected = readFile(expectedPath, &expectedSize);
    if (!expected) {
        fprintf(stderr, "FAILED: cannot read %s\n", expectedPath);
        ++failures;
        return;
    }
    if (!actual || actualSize != expectedSize || memcmp(actual, expected, expectedSize) != 0) {
        fprintf(stderr, "FAILED: %s differs from %s (%lu bytes, expected %lu)\n", name, expectedPath,
                (unsigned long)actualSize, (unsigned long)expectedSize);
        ++failures;
    }
    free(expected);
}

/* The floating-point environment a host may have set before its call: a rounding chosen with
   _controlfp, the x87 precision cut to 24 bits (as Direct3D 9 leaves it unless asked to keep
   the FPU's), flush-to-zero in MXCSR (as graphics and audio code sets it). The run's bytes
   do not depend on it, and the host finds every setting as it left it when the call returns. */
typedef struct {
    const char* name;
    unsigned int rounding; /* _RC_NEAR, _RC_UP, _RC_DOWN or _RC_CHOP */
    int singlePrecision;   /* x87 precision control at 24 bits (_PC_24) */
    int flushToZero;       /* MXCSR flush-to-zero */
} HostEnvironment;

static const HostEnvironment kHostEnvironments[] = {
    {"default environment", _RC_NEAR, 0, 0},
    {"rounding up", _RC_UP, 0, 0},
    {"rounding down", _RC_DOWN, 0, 0},
    {"rounding toward zero", _RC_CHOP, 0, 0},
    {"flush to zero", _RC_NEAR, 0, 1},
    {"rounding toward zero, flush to zero", _RC_CHOP, 0, 1},
    {"x87 precision 24 bits", _RC_NEAR, 1, 0},
    {"x87 precision 24 bits, rounding up, flush to zero", _RC_UP, 1, 1},
};

/* Only 32-bit x86 programs set the x87 precision: the x64 runtime ignores _MCW_PC, so those
   rows are skipped there, and say so. */
#if defined(_M_IX86) || defined(__i386__)
static const int kX87PrecisionControl = 1;
#else
static const int kX87PrecisionControl = 0;
#endif

/* What the host sees of its environment: the runtime's control word and both registers
   whole, MXCSR's sticky flags included. */
typedef struct {
    unsigned int control;
    unsigned short x87ControlWord;
    unsigned int mxcsr;
} FloatState;

static FloatState currentFloatState(void) {
    FloatState state;
    state.control = _controlfp(0, 0);
    __asm__ __volatile__("fnstcw %0" : "=m"(state.x87ControlWord) : : "memory");
    state.mxcsr = _mm_getcsr();
    return state;
}

static void setFloatRegisters(FloatState state) {
    __asm__ __volatile__("fldcw %0" : : "m"(state.x87ControlWord) : "memory");
    _mm_setcsr(state.mxcsr);
}

static void setHostEnvironment(const HostEnvironment* environment) {
    _controlfp(environment->rounding, _MCW_RC);
    if (environment->singlePrecision) _controlfp(_PC_24, _MCW_PC);
    if (environment->flushToZero) _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
}

/* The host's settings took: a row that left the environment as it was would test nothing. */
static int environmentTook(const HostEnvironment* environment, FloatState state) {
    const unsigned short kX87PrecisionField = 0x0300; /* 00: 24-bit significand */
    if ((state.control & _MCW_RC) != environment->rounding) return 0;
    if (environment->singlePrecision && (state.x87ControlWord & kX87PrecisionField) != 0) return 0;
    if (environment->flushToZero && (state.mxcsr & _MM_FLUSH_ZERO_MASK) == 0) return 0;
    return 1;
}

/* Copies the case's files, not its expected folder, into the current directory. */
static int copyCaseFiles(const char* caseDir) {
    char pattern[MAX_PATH], from[MAX_PATH];
    WIN32_FIND_DATAA entry;
    HANDLE find;
    snprintf(pattern, sizeof pattern, "%s\\*", caseDir);
    find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        snprintf(from, sizeof from, "%s\\%s", caseDir, entry.cFileName);
        if (!CopyFileA(from, entry.cFileName, FALSE)) {
            FindClose(find);
            return 0;
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return 1;
}

/* One run of the case with the DLL loaded afresh (its problem instance is new, as in the
   process the expected files come from), in the host's environment; 0 when it cannot run. */
static int goldenRun(const char* caseDir, const HostEnvironment* environment) {
    char pattern[MAX_PATH], expectedPath[MAX_PATH], consolePath[MAX_PATH + 8], statusText[16], name[MAX_PATH + 64];
    const char* label = environment->name;
    WIN32_FIND_DATAA entry;
    HANDLE find;
    HMODULE library;
    Imorvex imorvex;
    ErrorCapture capture;
    char *bytes, *masked;
    size_t size = 0, maskedSize = 0;
    int32_t status;
    FloatState hostState, before, after;
    int compared = 0;

    /* Again for every run: the plot file and run log of a run that stops early keep the
       content the case gave them. */
    if (!copyCaseFiles(caseDir)) {
        fprintf(stderr, "no golden case at %s\n", caseDir);
        return 0;
    }
    /* Beside the scratch directory, so the run's directory holds only its own files. */
    snprintf(consolePath, sizeof consolePath, "%s.console", scratch);
    imorvex = loadImorvex(&library);
    capture = captureStandardError(consolePath);
    hostState = currentFloatState();
    setHostEnvironment(environment);
    before = currentFloatState();
    status = imorvex(4, 0);
    after = currentFloatState();
    setFloatRegisters(hostState);
    endCapture(capture);
    FreeLibrary(library);
    snprintf(name, sizeof name, "%s: the host's settings took", label);
    check(environmentTook(environment, before), name);
    snprintf(name, sizeof name, "%s: the runtime's control word is unchanged by the call", label);
    check(after.control == before.control, name);
    snprintf(name, sizeof name, "%s: the x87 control word is unchanged by the call", label);
    check(after.x87ControlWord == before.x87ControlWord, name);
    snprintf(name, sizeof name, "%s: MXCSR is unchanged by the call", label);
    check(after.mxcsr == before.mxcsr, name);

    snprintf(statusText, sizeof statusText, "%d\n", (int)status);
    snprintf(expectedPath, sizeof expectedPath, "%s\\expected\\status.txt", caseDir);
    snprintf(name, sizeof name, "%s: status", label);
    compareWithExpected(expectedPath, statusText, strlen(statusText), name);
    bytes = readFile(consolePath, &size);
    DeleteFileA(consolePath);
    snprintf(expectedPath, sizeof expectedPath, "%s\\expected\\console.txt", caseDir);
    snprintf(name, sizeof name, "%s: standard error", label);
    compareWithExpected(expectedPath, bytes, size, name);
    free(bytes);

    /* Every other expected file is an output of the run, compared after masking. */
    snprintf(pattern, sizeof pattern, "%s\\expected\\*", caseDir);
    find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (strcmp(entry.cFileName, "status.txt") == 0 || strcmp(entry.cFileName, "console.txt") == 0) continue;
        bytes = readFile(entry.cFileName, &size);
        masked = bytes ? maskRunSpecific(bytes, size, &maskedSize) : NULL;
        snprintf(expectedPath, sizeof expectedPath, "%s\\expected\\%s", caseDir, entry.cFileName);
        snprintf(name, sizeof name, "%s: %s", label, entry.cFileName);
        compareWithExpected(expectedPath, masked, maskedSize, name);
        free(masked);
        free(bytes);
        ++compared;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    check(compared > 0, "the golden case names at least one output file");
    return compared;
}

static int goldenCase(const char* caseDir) {
    size_t i;
    int compared = 0, environments = 0;
    makeScratchDirectory();
    for (i = 0; i < sizeof kHostEnvironments / sizeof kHostEnvironments[0]; ++i) {
        if (kHostEnvironments[i].singlePrecision && !kX87PrecisionControl) {
            printf("WindowsHost: skipped on 64-bit Windows, whose runtime has no x87 precision control: %s\n",
                   kHostEnvironments[i].name);
            continue;
        }
        compared = goldenRun(caseDir, &kHostEnvironments[i]);
        if (compared == 0) return 2;
        ++environments;
    }
    removeScratchDirectory();
    if (failures == 0) {
        printf("WindowsHost: golden case %s: status, console and %d files match in %d host environments\n", caseDir,
               compared, environments);
    }
    return failures == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--golden") == 0) return goldenCase(argv[2]);
    if (argc != 1) {
        fprintf(stderr, "usage: %s [--golden CASE_DIRECTORY]\n", argv[0]);
        return 2;
    }
    return hostChecks();
}
