/* A host written in C89 that uses the C interface of morvex/morvex_api.h the way programs in
   other languages do: it loads the shared library at run time (dlopen, or LoadLibrary on
   Windows), finds every function of the interface by its plain name, reads a bundled example
   and analyses it. Arguments: the library's path and the example's input data file.
   Exit 0 when every check passes. */
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "morvex/morvex_api.h"

/* Every failed check adds one here. main returns 1 when the count is nonzero, so a single failed
   check fails the host. */
static int failures = 0;

/* Records a failure and carries on, so a single run reports every failed check, not only the
   first. */
static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* ---- Loading the library and finding its functions */

typedef void (*AnyFunction)(void);

#ifdef _WIN32
static HMODULE library;
static int openLibrary(const char* path) { return (library = LoadLibraryA(path)) != NULL; }
/* The double cast: FARPROC is a generic function pointer type. */
static AnyFunction find(const char* name) { return (AnyFunction)(void (*)(void))GetProcAddress(library, name); }
static void closeLibrary(void) { FreeLibrary(library); }
#else
static void* library;
/* RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than at a
   later call. RTLD_LOCAL keeps the library's symbols out of the global namespace. */
static int openLibrary(const char* path) { return (library = dlopen(path, RTLD_NOW | RTLD_LOCAL)) != NULL; }
/* dlsym returns an object pointer; its bytes are the function's address (POSIX). */
static AnyFunction find(const char* name) {
    void* address = dlsym(library, name);
    AnyFunction function;
    /* Copying the bytes avoids a direct cast, which ISO C does not define between object and
       function pointers. */
    memcpy(&function, &address, sizeof function);
    return function;
}
static void closeLibrary(void) { dlclose(library); }
#endif

/* Each typedef matches the signature the host casts a found address to. The text and array calls
   take a buffer, its capacity and a place for the needed size; a NULL buffer with capacity 0 asks
   only for the size. */
typedef morvex_status(MORVEX_API_CALL* TextOf)(char*, size_t, size_t*);
typedef morvex_status(MORVEX_API_CALL* ReadPath)(const char*, morvex_problem**);
typedef morvex_status(MORVEX_API_CALL* ReadBytes)(const char*, size_t, morvex_problem**);
typedef morvex_status(MORVEX_API_CALL* ProblemText)(morvex_problem*, char*, size_t, size_t*);
typedef morvex_status(MORVEX_API_CALL* ProblemIndexText)(morvex_problem*, size_t, char*, size_t, size_t*);
typedef morvex_status(MORVEX_API_CALL* ProblemFree)(morvex_problem*);
typedef morvex_status(MORVEX_API_CALL* ProblemCount)(morvex_problem*, size_t*);
typedef morvex_status(MORVEX_API_CALL* ProblemError)(morvex_problem*, size_t, int32_t*, size_t*);
typedef morvex_status(MORVEX_API_CALL* ProblemCounts)(morvex_problem*, size_t*, size_t*, size_t*, size_t*, size_t*);
typedef morvex_status(MORVEX_API_CALL* Analyse)(morvex_problem*, uint32_t, morvex_progress, void*, morvex_results**);
typedef morvex_status(MORVEX_API_CALL* ResultsFree)(morvex_results*);
typedef morvex_status(MORVEX_API_CALL* ResultsState)(morvex_results*, int32_t*, int32_t*);
typedef morvex_status(MORVEX_API_CALL* ResultsCount)(morvex_results*, size_t*);
typedef morvex_status(MORVEX_API_CALL* ResultsArray)(morvex_results*, float*, size_t, size_t*);
typedef morvex_status(MORVEX_API_CALL* ResultsRows)(morvex_results*, size_t, float*, float*, float*, size_t, size_t*);
typedef morvex_status(MORVEX_API_CALL* ResultsPointArray)(morvex_results*, size_t, float*, size_t, size_t*);

/* Every function the header declares: each must be exported under its plain name. */
static const char* const kInterface[] = {
    "morvex_version", "morvex_problem_read_file", "morvex_problem_read_text", "morvex_problem_read_json_file",
    "morvex_problem_read_json_text", "morvex_problem_write_json", "morvex_problem_free", "morvex_problem_last_error",
    "morvex_problem_error_count", "morvex_problem_error", "morvex_problem_error_item", "morvex_problem_error_text",
    "morvex_problem_error_message", "morvex_problem_lint", "morvex_problem_lint_warning", "morvex_problem_lint_message",
    "morvex_problem_counts", "morvex_problem_unit_system", "morvex_problem_title", "morvex_problem_points",
    "morvex_problem_set_points", "morvex_analyse", "morvex_results_free", "morvex_results_last_error",
    "morvex_results_outcome", "morvex_results_unit_system", "morvex_results_state", "morvex_results_sublayer_count", "morvex_results_level_count", "morvex_results_sublayers",
    "morvex_results_level_depths", "morvex_results_point_count", "morvex_results_points", "morvex_results_totals",
    "morvex_results_point_rows", "morvex_results_stress_increase", "morvex_results_time_count",
    "morvex_results_times", "morvex_results_settlement_at", "morvex_results_degree", "morvex_results_time50_90",
    "morvex_results_pore_pressure", "morvex_results_warning_count",
    "morvex_results_warning", "morvex_results_error_count", "morvex_results_error", "morvex_results_error_message"};

/* Filled only by findInterface, which main calls before any check, so every call below relies on
   that order. It holds just the functions these checks use, a subset of kInterface. */
static struct {
    TextOf version;
    ReadPath readFile;
    ReadBytes readText;
    ReadBytes readJsonText;
    ProblemText writeJson;
    ProblemText problemLastError;
    ProblemFree problemFree;
    ProblemCount errorCount;
    ProblemError error;
    ProblemIndexText errorMessage;
    ProblemCounts counts;
    Analyse analyse;
    ResultsFree resultsFree;
    ResultsState state;
    ResultsCount sublayerCount;
    ResultsCount timeCount;
    ResultsPointArray settlementAt;
    ResultsArray totals;
    ResultsRows pointRows;
} api;

static int findInterface(void) {
    size_t i;
    int found = 1;
    /* Looks up every name before returning, so all missing exports are reported together rather
       than stopping at the first. */
    for (i = 0; i < sizeof kInterface / sizeof kInterface[0]; ++i) {
        if (find(kInterface[i]) == NULL) {
            fprintf(stderr, "FAILED: %s is not exported\n", kInterface[i]);
            found = 0;
        }
    }
    /* The api fields are assigned only when every export exists, so none of them is ever a NULL
       pointer. */
    if (!found) return 0;
    api.version = (TextOf)find("morvex_version");
    api.readFile = (ReadPath)find("morvex_problem_read_file");
    api.readText = (ReadBytes)find("morvex_problem_read_text");
    api.readJsonText = (ReadBytes)find("morvex_problem_read_json_text");
    api.writeJson = (ProblemText)find("morvex_problem_write_json");
    api.problemLastError = (ProblemText)find("morvex_problem_last_error");
    api.problemFree = (ProblemFree)find("morvex_problem_free");
    api.errorCount = (ProblemCount)find("morvex_problem_error_count");
    api.error = (ProblemError)find("morvex_problem_error");
    api.errorMessage = (ProblemIndexText)find("morvex_problem_error_message");
    api.counts = (ProblemCounts)find("morvex_problem_counts");
    api.analyse = (Analyse)find("morvex_analyse");
    api.resultsFree = (ResultsFree)find("morvex_results_free");
    api.state = (ResultsState)find("morvex_results_state");
    api.sublayerCount = (ResultsCount)find("morvex_results_sublayer_count");
    api.timeCount = (ResultsCount)find("morvex_results_time_count");
    api.settlementAt = (ResultsPointArray)find("morvex_results_settlement_at");
    api.totals = (ResultsArray)find("morvex_results_totals");
    api.pointRows = (ResultsRows)find("morvex_results_point_rows");
    return 1;
}

/* ---- Helpers */

/* Bytes of a whole file; NULL when it cannot be read. The caller frees. */
static char* readWholeFile(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    char* bytes = NULL;
    long length;
    if (!f) return NULL;
    /* Each step runs only if the one before succeeded; on any failure bytes stays NULL and *size
       is left untouched. */
    if (fseek(f, 0, SEEK_END) == 0 && (length = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0) {
        /* The extra byte keeps the allocation size nonzero for an empty file. */
        bytes = (char*)malloc((size_t)length + 1);
        if (bytes && fread(bytes, 1, (size_t)length, f) != (size_t)length) {
            free(bytes);
            bytes = NULL;
        }
        if (bytes) *size = (size_t)length;
    }
    fclose(f);
    return bytes;
}

/* The totals of an analysis of `problem` on `threads`, in a new array; NULL when it fails. */
static float* analyseTotals(morvex_problem* problem, uint32_t threads, size_t* count) {
    morvex_results* results = NULL;
    float* totals = NULL;
    /* Two calls: the first, with no buffer, only sets *count; the second fills an array of that
       length. */
    if (api.analyse(problem, threads, NULL, NULL, &results) == MORVEX_STATUS_OK &&
        api.totals(results, NULL, 0, count) == MORVEX_STATUS_OK) {
        /* The extra byte keeps the request nonzero when there are no totals. */
        totals = (float*)malloc(*count * sizeof(float) + 1);
        if (totals && api.totals(results, totals, *count, count) != MORVEX_STATUS_OK) {
            free(totals);
            totals = NULL;
        }
    }
    /* Runs even when analyse failed and results is still NULL, which relies on freeing NULL
       returning OK, as readErrors checks. */
    api.resultsFree(results);
    return totals;
}

static int sameTotals(const float* a, size_t aCount, const float* b, size_t bCount) {
    /* A NULL array from a failed analysis never matches. memcmp compares bits, so 0.0 and -0.0
       count as different totals. */
    return a && b && aCount == bCount && memcmp(a, b, aCount * sizeof(float)) == 0;
}

/* Counts the callback's calls and asks to stop once `stopAt` points are done. */
typedef struct {
    size_t calls;
    size_t lastDone;
    size_t total;
    size_t stopAt;
} Progress;

/* Records each call and returns 1 to ask the engine to stop once done reaches stopAt. With stopAt
   at (size_t)-1, done never reaches it and the run completes. */
static int32_t MORVEX_API_CALL onProgress(void* user, size_t done, size_t total) {
    Progress* progress = (Progress*)user;
    ++progress->calls;
    progress->lastDone = done;
    progress->total = total;
    return done >= progress->stopAt ? 1 : 0;
}

/* ---- The checks */

static void analyseExample(const char* examplePath) {
    morvex_problem* fromFile = NULL;
    morvex_problem* fromText = NULL;
    morvex_problem* fromJson = NULL;
    morvex_results* results = NULL;
    char* bytes;
    char* json = NULL;
    size_t size = 0, points = 0, sublayers = 0, count = 0, needed = 0, fileCount = 0, textCount = 0, jsonCount = 0, i;
    float *fileTotals = NULL, *textTotals = NULL, *jsonTotals = NULL, *settlement = NULL;
    float largest = 0.0f;
    int32_t computed = -1, cancelled = -1;
    /* stopAt starts at the largest size_t, so the first analysis runs to the end; it is lowered to
       1 later to test stopping. */
    Progress progress = {0, 0, 0, (size_t)-1};

    check(api.readFile(examplePath, &fromFile) == MORVEX_STATUS_OK, "the example reads from its file");
    check(api.counts(fromFile, NULL, NULL, &points, NULL, NULL) == MORVEX_STATUS_OK && points > 0,
          "the example has settlement points");

    /* One thread with the progress callback: every point reported, totals finite. */
    check(api.analyse(fromFile, 1, onProgress, &progress, &results) == MORVEX_STATUS_OK, "the example analyses");
    check(api.state(results, &computed, &cancelled) == MORVEX_STATUS_OK && computed == 1 && cancelled == 0,
          "the results are computed");
    /* The last call must report done == total == points, so the callback saw the whole run. */
    check(progress.calls > 0 && progress.lastDone == points && progress.total == points,
          "the progress callback reaches every point");
    check(api.sublayerCount(results, &sublayers) == MORVEX_STATUS_OK && sublayers > 0, "the profile has sublayers");
    /* One float per sublayer. Point 0's sublayer settlements are read with its other two row
       arrays passed as NULL. */
    settlement = (float*)malloc(sublayers * sizeof(float));
    check(settlement != NULL &&
              api.pointRows(results, 0, NULL, NULL, settlement, sublayers, &count) == MORVEX_STATUS_OK &&
              count == sublayers,
          "the first point's sublayer settlements");
    free(settlement);
    /* The bundled examples have no consolidation data: no output times, no settlement over time. */
    check(api.timeCount(results, &count) == MORVEX_STATUS_OK && count == 0, "the example has no output times");
    /* Setting count to 1 first means a count of 0 afterwards can only come from the call. */
    count = 1;
    check(api.settlementAt(results, MORVEX_ALL_POINTS, NULL, 0, &count) == MORVEX_STATUS_OK && count == 0,
          "the example has no settlement over time");
    /* Points are numbered from 0, so the value points is one past the last and must be refused. */
    check(api.settlementAt(results, points, NULL, 0, &count) == MORVEX_STATUS_INVALID_ARGUMENT,
          "a point past the last is refused");
    /* This result set is freed before analyseTotals reanalyses fromFile; fromFile itself stays
       open for the later checks. */
    api.resultsFree(results);

    fileTotals = analyseTotals(fromFile, 1, &fileCount);
    check(fileTotals != NULL && fileCount == points, "one total per point");
    for (i = 0; fileTotals && i < fileCount; ++i) {
        /* The first test is false only for NaN. The second is false for infinities, since inf -
           inf is NaN, so together they pass only finite totals. */
        check(fileTotals[i] == fileTotals[i] && fileTotals[i] - fileTotals[i] == 0.0f, "a total is finite");
        if (fileTotals[i] > largest) largest = fileTotals[i];
    }
    check(largest > 0.0f, "the example settles");

    /* The file's text on every core, and the problem through JSON: the same bits. */
    bytes = readWholeFile(examplePath, &size);
    check(bytes != NULL, "the example's bytes");
    check(bytes && api.readText(bytes, size, &fromText) == MORVEX_STATUS_OK, "the example reads from its text");
    /* The totals come from the same problem read three ways and analysed with 0, 1 and 2 threads,
       and all must match bit for bit. */
    textTotals = analyseTotals(fromText, 0, &textCount);
    check(sameTotals(fileTotals, fileCount, textTotals, textCount), "the text on every core gives the same totals");
    /* Asks only for the size. The size counts the terminating NUL, so an empty JSON text would
       give exactly 1; more than 1 means there is content. */
    check(api.writeJson(fromFile, NULL, 0, &needed) == MORVEX_STATUS_OK && needed > 1, "the JSON text's size");
    json = (char*)malloc(needed);
    /* The needed size includes the terminating NUL, so a full write leaves strlen one less than
       needed. */
    check(json && api.writeJson(fromFile, json, needed, &needed) == MORVEX_STATUS_OK && strlen(json) + 1 == needed,
          "the problem written as JSON");
    /* needed - 1 passes the text's length without its NUL. */
    check(json && api.readJsonText(json, needed - 1, &fromJson) == MORVEX_STATUS_OK, "the JSON reads back");
    jsonTotals = analyseTotals(fromJson, 2, &jsonCount);
    check(sameTotals(fileTotals, fileCount, jsonTotals, jsonCount), "the JSON problem gives the same totals");

    /* Stopped at the first point: cancelled, no rows. */
    progress.stopAt = 1;
    check(api.analyse(fromFile, 1, onProgress, &progress, &results) == MORVEX_STATUS_CANCELLED,
          "the callback stops the analysis");
    check(api.state(results, &computed, &cancelled) == MORVEX_STATUS_OK && computed == 0 && cancelled == 1,
          "the stopped results say so");
    /* A stopped result set answers a totals request with CANCELLED, not with an empty array. */
    check(api.totals(results, NULL, 0, &count) == MORVEX_STATUS_CANCELLED, "stopped results have no totals");
    api.resultsFree(results);

    /* C89 has no %zu, so the count is cast to unsigned long for %lu. */
    printf("CApiHost: %s: %lu points, largest total settlement %g\n", examplePath, (unsigned long)points,
           (double)largest);
    free(bytes);
    free(json);
    free(fileTotals);
    free(textTotals);
    free(jsonTotals);
    /* The problems are freed last because fromText and fromJson may be NULL after a failed read,
       which freeing NULL allows. */
    api.problemFree(fromJson);
    api.problemFree(fromText);
    api.problemFree(fromFile);
}

static void readErrors(void) {
    /* The fifth line, "1 deep 100 1 1", has the word deep where layer 1's bottom depth must be a
       number. */
    static const char kBad[] = "T\nT\n1\n1 1 0 0\n1 deep 100 1 1\n";
    morvex_problem* problem = NULL;
    /* Starts as a non-NULL address so that results == NULL below can only mean analyse cleared it. */
    morvex_results* results = (morvex_results*)&problem;
    size_t count = 0, line = 0, needed = 0;
    int32_t kind = -1;
    char message[200];

    /* sizeof kBad - 1 leaves out the array's terminating NUL, so only the text's own bytes are
       read. */
    check(api.readText(kBad, sizeof kBad - 1, &problem) == MORVEX_STATUS_DATA_ERROR, "a bad value is a data error");
    check(api.errorCount(problem, &count) == MORVEX_STATUS_OK && count == 1, "one data error");
    check(api.error(problem, 0, &kind, &line) == MORVEX_STATUS_OK && kind == MORVEX_KIND_BAD_VALUE && line == 5,
          "the error's kind and line");
    check(api.errorMessage(problem, 0, message, sizeof message, &needed) == MORVEX_STATUS_OK &&
              strcmp(message, "LINE 5 OF THE INPUT DATA FILE: THE BOTTOM DEPTH OF SOIL LAYER 1 IS NOT A VALID NUMBER") ==
                  0,
          "the error's message");
    /* A problem holding data errors is refused with DATA_ERROR and no result set, and the
       refusal's text is then read from the problem. */
    check(api.analyse(problem, 1, NULL, NULL, &results) == MORVEX_STATUS_DATA_ERROR && results == NULL,
          "a problem with data errors is not analysed");
    check(api.problemLastError(problem, message, sizeof message, &needed) == MORVEX_STATUS_OK && needed > 1,
          "the refusal's message");
    api.problemFree(problem);

    /* A failed file read still returns a handle, which carries the error text and must be freed
       like any other. */
    check(api.readFile("no/such/file.dat", &problem) == MORVEX_STATUS_FILE_UNREADABLE && problem != NULL,
          "a missing file gives a handle with its error");
    check(api.problemLastError(problem, message, sizeof message, &needed) == MORVEX_STATUS_OK &&
              strstr(message, "no/such/file.dat") != NULL,
          "the missing file's message names it");
    api.problemFree(problem);
    /* Freeing NULL must return OK, since analyseTotals and analyseExample free handles that may
       never have been set. */
    check(api.problemFree(NULL) == MORVEX_STATUS_OK && api.resultsFree(NULL) == MORVEX_STATUS_OK,
          "freeing NULL does nothing");
}

/* Exit codes: 2 for wrong arguments, 1 when the library or an export is missing or any check
   fails, 0 when all pass. */
int main(int argc, char** argv) {
    char version[32];
    size_t needed = 0;
    if (argc != 3) {
        fprintf(stderr, "usage: %s LIBRARY EXAMPLE.dat\n", argv[0]);
        return 2;
    }
    if (!openLibrary(argv[1])) {
        fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    if (!findInterface()) return 1;
    /* The needed size must count the NUL after the version text, and a size of 1 would mean an
       empty version. */
    check(api.version(version, sizeof version, &needed) == MORVEX_STATUS_OK && needed == strlen(version) + 1 &&
              needed > 1,
          "the version");
    analyseExample(argv[2]);
    readErrors();
    /* The api pointers point into the library, so it is closed only after the last call through
       them. */
    closeLibrary();
    /* The version is printed only on success. On failure the FAILED lines on standard error
       already say what went wrong. */
    if (failures == 0) printf("CApiHost: version %s, all checks passed\n", version);
    return failures == 0 ? 0 : 1;
}
