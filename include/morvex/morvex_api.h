/* morvex for C and every language that calls C (Python ctypes, Fortran bind(c), Delphi,
   C#...): read a settlement problem, analyse it in process on every core, read the results
   back as arrays. Plain C89 declarations; the shared library (libmorvex.so, morvex.dll)
   exports these functions beside the legacy entry IMORVEX of morvex/morvex.h.

       morvex_problem* problem = NULL;
       morvex_results* results = NULL;
       float totals[250];
       size_t count = 0;
       if (morvex_problem_read_file("warehouse.dat", &problem) == MORVEX_STATUS_OK &&
           morvex_analyse(problem, 0, NULL, NULL, &results) == MORVEX_STATUS_OK &&
           morvex_results_totals(results, totals, 250, &count) == MORVEX_STATUS_OK) {
           ... count settlements in totals ...
       }
       morvex_results_free(results);
       morvex_problem_free(problem);

   Calling convention: every function, and the progress callback, is cdecl on every
   platform, 32-bit Windows included (unlike IMORVEX, which is __stdcall there). The names
   are exported undecorated, so GetProcAddress(dll, "morvex_analyse") finds them on 32-bit
   and 64-bit Windows alike.

   Statuses: every function returns a morvex_status (an int32_t holding one of the
   MORVEX_STATUS_ codes; a fixed-width integer rather than the enum type, whose size C leaves
   to each compiler). A call that fails on a handle records a one-line message in that handle
   (morvex_problem_last_error, morvex_results_last_error); a call given no handle has
   nowhere to put one and its status says it all. Successful calls leave the message alone.

   Buffers belong to the caller: a function that returns an array or a text fills the
   caller's buffer (pointer and capacity) and reports the size it needs:
     - arrays: `capacity` elements in each non-NULL array; `*count` (when count is not NULL)
       receives the number of elements. NULL arrays are skipped, so passing only NULL arrays
       asks for the count. An array shorter than the count: MORVEX_STATUS_BUFFER_TOO_SMALL
       and nothing is written.
     - texts: `capacity` bytes; `*needed` (when not NULL) receives the text's length plus 1
       for its terminating NUL. A NULL buffer asks for the size; a buffer too small:
       MORVEX_STATUS_BUFFER_TOO_SMALL and nothing is written. The library's own texts are
       ASCII; titles and items are the bytes the input gave.
   Handles belong to the library: each one created must be freed with its free function
   (exactly once; NULL is ignored). A results handle holds its own copy of what it needs and
   outlives the problem it came from.

   Units follow the problem's unit system: U.S. (feet, ksf, lb/ft3, kips; settlements in
   inches) or S.I. (metres, kPa, kN/m3, kN; settlements in millimetres). Depths are measured
   down from the ground surface, positive downwards; x and y are plan coordinates. Stresses
   and settlements are positive in compression. Indices passed to the functions count from
   0; the positions inside a diagnostic (point, sublayer, curve) count from 1, as the
   report prints them.

   Thread safety: reentrant. No global state, no current directory, no console output:
   distinct handles may be used on any threads at once. One handle may be used from several
   threads at once too, except by morvex_problem_set_points, morvex_problem_lint and the free
   functions, which
   must have the handle to themselves. Nothing is thrown, nothing aborts: every failure is a
   status. */
#ifndef MORVEX_MORVEX_API_H
#define MORVEX_MORVEX_API_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(MORVEX_BUILDING_LIBRARY) || defined(MORVEX_STATIC)
     /* The DLL's exports come from its .def file; MORVEX_STATIC: linked in, not imported. */
#    define MORVEX_API
#  else
#    define MORVEX_API __declspec(dllimport)
#  endif
#  define MORVEX_API_CALL __cdecl
#elif defined(__GNUC__) || defined(__clang__)
#  define MORVEX_API __attribute__((visibility("default")))
#  define MORVEX_API_CALL
#else
#  define MORVEX_API
#  define MORVEX_API_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t morvex_status;

enum morvex_status_code {
    MORVEX_STATUS_OK = 0,
    /* The problem has data errors (a read that found them, or an analysis that refused the
       problem): the handle lists them; nothing was computed. */
    MORVEX_STATUS_DATA_ERROR = 1,
    /* A file to read is missing or cannot be read; the problem handle is created and holds
       the error. */
    MORVEX_STATUS_FILE_UNREADABLE = 2,
    /* A NULL handle or pointer that must be given, an index out of range, a thread count
       above 1024. */
    MORVEX_STATUS_INVALID_ARGUMENT = 3,
    /* A caller's buffer holds fewer elements or bytes than the count or size reported. */
    MORVEX_STATUS_BUFFER_TOO_SMALL = 4,
    MORVEX_STATUS_OUT_OF_MEMORY = 5,
    /* The progress callback asked the analysis to stop; the results hold no rows. */
    MORVEX_STATUS_CANCELLED = 6,
    /* An unexpected failure inside the library, never a data error; the message says what. */
    MORVEX_STATUS_INTERNAL_FAILURE = 7
};

/* The kind of a data error or warning (int32_t values): MORVEX_KIND_STRESS_ABOVE_CURVE (0),
   MORVEX_KIND_STRESS_BELOW_CURVE (1), the data errors after them, then the warnings of the
   check about the input (MORVEX_KIND_LAYER_ORDER, ...), in the order and with the meanings of
   morvex/diagnostic_kinds.def. MORVEX_KIND_COUNT is the number of kinds. */
enum morvex_diagnostic_kind {
#define MORVEX_DIAGNOSTIC(Name, NAME, jsonName, severity, what) MORVEX_KIND_##NAME,
#include "morvex/diagnostic_kinds.def"
#undef MORVEX_DIAGNOSTIC
    MORVEX_KIND_COUNT
};

/* Unit system codes (morvex_problem_unit_system); any other code takes the U.S. units. */
enum morvex_unit_system {
    MORVEX_UNITS_US = 1,
    MORVEX_UNITS_SI = 2
};

/* A settlement problem: soil layers, compressibility curves, settlement points, loaded areas
   and pile groups, as read, with the data errors of its reading. */
typedef struct morvex_problem morvex_problem;
/* What one analysis returned: the soil profile, the per-point rows and the warnings, or the
   data errors that stopped it, or the fact that it was cancelled. Never changed once made. */
typedef struct morvex_results morvex_results;

/* Called by morvex_analyse on the thread that called it, never on two threads at once:
   after each point that thread finishes (`done`: the points finished by every thread so far,
   of `total`; with consolidation data each point counts twice, once for its final settlement
   and once over time) and once at the end with done == total. `user` is the pointer given to
   morvex_analyse. Returns 0 to go on; any other value asks the analysis to stop: the threads
   stop before their next point and morvex_analyse returns MORVEX_STATUS_CANCELLED (or
   MORVEX_STATUS_OK when the request came after the last point: the status says which). It
   must return (no longjmp out of it) and must not free the problem. */
typedef int32_t(MORVEX_API_CALL* morvex_progress)(void* user, size_t done, size_t total);

/* ---- The library ---------------------------------------------------------------------- */

/* The library's version text, such as "1.0.0" (text buffer rules above). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_version(char* buffer, size_t capacity, size_t* needed);

/* ---- Reading and writing problems ------------------------------------------------------- */

/* Each reader creates a problem handle in *problem whenever memory allows, also when the
   input has data errors or the file cannot be read: the handle then lists the errors
   (morvex_problem_error_count...) and cannot be analysed. Returns MORVEX_STATUS_OK,
   MORVEX_STATUS_DATA_ERROR, MORVEX_STATUS_FILE_UNREADABLE; MORVEX_STATUS_OUT_OF_MEMORY or
   MORVEX_STATUS_INTERNAL_FAILURE for a read that failed midway, with a handle that holds
   the message (morvex_problem_last_error); or, with *problem set to NULL,
   MORVEX_STATUS_INVALID_ARGUMENT (problem NULL, or a NULL path or text) or
   MORVEX_STATUS_OUT_OF_MEMORY when not even the handle fits. Whenever *problem is not NULL
   the caller frees it with morvex_problem_free.
   Paths are NUL-terminated names as the C library's fopen takes them (on Windows, in the
   ANSI code page); relative paths start from the process's current directory. Texts are
   `length` bytes, NULs included, without a terminator; text may be NULL when length is 0. */

/* The input data file of the legacy run (title, unit system, layers, curves, points, loaded
   areas, pile groups) with its capacities (100 layers, 50 curves of up to 48 points, 250
   points, 256 loaded areas and pile groups) and the checks of the whole problem. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_read_file(const char* path, morvex_problem** problem);
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_read_text(const char* text, size_t length,
                                                                  morvex_problem** problem);
/* The JSON problem format (docs/problem-json.md): no capacities; an error's item is the JSON
   pointer of the value concerned, and syntax errors give their line. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_read_json_file(const char* path, morvex_problem** problem);
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_read_json_text(const char* text, size_t length,
                                                                       morvex_problem** problem);
/* The problem (its points as they are now) as a JSON document: LF line ends, every number
   with the fewest digits that read back to the same float, so reading the text back gives
   the same problem bit for bit (text buffer rules above). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_write_json(morvex_problem* problem, char* buffer,
                                                                   size_t capacity, size_t* needed);

/* Frees the handle and everything it holds; NULL is ignored. Always MORVEX_STATUS_OK. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_free(morvex_problem* problem);

/* The message of the latest call on this handle that failed; an empty text when none has. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_last_error(morvex_problem* problem, char* buffer,
                                                                   size_t capacity, size_t* needed);

/* ---- The data errors of a read ----------------------------------------------------------- */

/* How many data errors the read found (0: the problem can be analysed). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_error_count(morvex_problem* problem, size_t* count);
/* Error `index` (0-based): its kind (a MORVEX_KIND_ code) and the line of the file it was
   found on (0 when it concerns no single line, as the checks of the whole problem do). NULL
   outputs are skipped. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_error(morvex_problem* problem, size_t index,
                                                              int32_t* kind, size_t* line);
/* The item and record concerned, such as "UNIT WEIGHT OF SOIL LAYER RECORD 2" (the JSON
   pointer for JSON input; the path for a file that cannot be read; may be empty). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_error_item(morvex_problem* problem, size_t index,
                                                                   char* buffer, size_t capacity, size_t* needed);
/* Where on its line the error lies and what is written there: the 1-based column of the
   offending value (0 when there is none) and its text as the file holds it, such as "14,5"
   or "abc" (may be empty). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_error_text(morvex_problem* problem, size_t index,
                                                                   size_t* column, char* buffer, size_t capacity,
                                                                   size_t* needed);
/* The error's one-line message, as the report would print it. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_error_message(morvex_problem* problem, size_t index,
                                                                      char* buffer, size_t capacity,
                                                                      size_t* needed);

/* ---- The lint of a problem --------------------------------------------------------------- */

/* Lints the problem as it is now (its points as last set; after a read with errors, what was
   read): the warnings about values that are valid but likely slips, such as a layer bottom
   off the 0.5-unit sublayer grid or a unit weight in another unit (docs/input.md, section 7).
   They are kept in the handle, replacing those of an earlier lint, and `count` is set to how
   many there are (NULL: not set). They change nothing the analysis accepts or computes. Needs
   the handle to itself, as morvex_problem_set_points does. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_lint(morvex_problem* problem, size_t* count);
/* Warning `index` (0-based) of the last lint: its kind (a MORVEX_KIND_ code; NULL: skipped)
   and the JSON pointer of its item, such as "/layers/1/bottomDepth" (text buffer rules). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_lint_warning(morvex_problem* problem, size_t index,
                                                                     int32_t* kind, char* buffer, size_t capacity,
                                                                     size_t* needed);
/* The warning's one-line message: what was found, what it probably means, how to fix it. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_lint_message(morvex_problem* problem, size_t index,
                                                                     char* buffer, size_t capacity, size_t* needed);

/* ---- The problem's content --------------------------------------------------------------- */

/* The numbers of soil layers, compressibility curves, settlement points, loaded areas and
   pile groups; NULL outputs are skipped. After a read with errors: what was read before the
   first error. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_counts(morvex_problem* problem, size_t* layers,
                                                               size_t* curves, size_t* points, size_t* areas,
                                                               size_t* pileGroups);
/* MORVEX_UNITS_US or MORVEX_UNITS_SI as the input gives it (any other code means U.S.). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_unit_system(morvex_problem* problem, int32_t* unitSystem);
/* Title line 0 or 1 (up to 68 characters each in the input data file). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_title(morvex_problem* problem, size_t line, char* buffer,
                                                              size_t capacity, size_t* needed);
/* The settlement points in input order (array rules above): plan coordinates x and y (ft or
   m) and the layer each point's settlement sum starts at (1-based, as the input gives it). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_points(morvex_problem* problem, float* x, float* y,
                                                               int32_t* startLayer, size_t capacity,
                                                               size_t* count);
/* Replaces every settlement point with `count` points from the three arrays (each of `count`
   elements; NULL only when count is 0), numbered 1 to count. Any number of points: the
   input data file's capacity of 250 does not apply. A starting layer outside 1 to the layer
   count is a data error of the analysis. On failure the points are unchanged. Needs the
   handle to itself: no other call on it may run at the same time. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_problem_set_points(morvex_problem* problem, const float* x,
                                                                   const float* y, const int32_t* startLayer,
                                                                   size_t count);

/* ---- The analysis ------------------------------------------------------------------------ */

/* Analyses the problem: derives its soil profile (0.5-unit sublayers, stress levels at their
   tops, midpoints and bottoms, overburden at each midpoint), adds every load's stress increase
   at every level below every point, and reads the sublayers' strains and settlements off the
   curves. `threads`: worker threads, the caller's among them, 0 for one per core, at most
   1024; the results are the same bits whatever the count. `progress` may be NULL; `user` is
   passed to it untouched. The caller's floating-point environment is left as it was.
   Creates *results (freed by the caller with morvex_results_free) with
     MORVEX_STATUS_OK          every point computed (warnings, if any, in the results);
     MORVEX_STATUS_DATA_ERROR  the analysis found data errors (listed in the results), such
                               as a point's starting layer outside the layers;
     MORVEX_STATUS_CANCELLED   the progress callback asked to stop.
   Sets *results to NULL with MORVEX_STATUS_DATA_ERROR for a problem whose read found data
   errors (listed in the problem), MORVEX_STATUS_INVALID_ARGUMENT, MORVEX_STATUS_OUT_OF_MEMORY
   (the rows take points x (5 x sublayers + 2) floats, and with consolidation data each
   point 2 x times + 2 more, times x sublayers more when the pore pressures are kept) or
   MORVEX_STATUS_INTERNAL_FAILURE, with a message in the problem. One problem may be analysed
   by several threads at once. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_analyse(morvex_problem* problem, uint32_t threads,
                                                        morvex_progress progress, void* user,
                                                        morvex_results** results);

/* Frees the handle and everything it holds; NULL is ignored. Always MORVEX_STATUS_OK. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_free(morvex_results* results);

/* The message of the latest call on this handle that failed; an empty text when none has. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_last_error(morvex_results* results, char* buffer,
                                                                   size_t capacity, size_t* needed);

/* How the analysis ended (morvex_outcome codes). */
enum morvex_outcome {
    MORVEX_OUTCOME_COMPLETED = 0,   /* every point computed (with warnings, perhaps) */
    MORVEX_OUTCOME_CANCELLED = 1,   /* the progress callback stopped it: no rows */
    MORVEX_OUTCOME_DATA_ERRORS = 2  /* the problem breaks a rule (the results' errors): no rows */
};
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_outcome(morvex_results* results, int32_t* outcome);
/* The unit system the numbers are in (morvex_unit_system codes): the problem's. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_unit_system(morvex_results* results, int32_t* unitSystem);
/* The outcome as two flags, kept for earlier callers: whether every point was computed (1)
   or not (0), and whether the analysis was cancelled (1) or not (0). NULL outputs are
   skipped. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_state(morvex_results* results, int32_t* computed,
                                                              int32_t* cancelled);

/* ---- The soil profile -------------------------------------------------------------------- */

/* The numbers of sublayers and of stress levels (2 x sublayers + 1). The profile is there
   whenever every layer names a curve and the profile fits, even when a data error or a
   cancellation stopped the analysis; otherwise both are 0. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_sublayer_count(morvex_results* results, size_t* count);
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_level_count(morvex_results* results, size_t* count);
/* Per sublayer from the top (array rules above): depths of its top, midpoint and bottom (ft
   or m) and the overburden pressure at its midpoint (ksf or kPa). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_sublayers(morvex_results* results, float* top,
                                                                  float* midpoint, float* bottom,
                                                                  float* overburden, size_t capacity,
                                                                  size_t* count);
/* Depth of every stress level (ft or m): level 2s is the top of sublayer s, 2s + 1 its
   midpoint, 2s + 2 its bottom. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_level_depths(morvex_results* results, float* depth,
                                                                     size_t capacity, size_t* count);

/* ---- The points' rows -------------------------------------------------------------------- */

/* The number of settlement points of the analysis, computed or not. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_point_count(morvex_results* results, size_t* count);
/* The points' plan coordinates (ft or m), in the problem's order. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_points(morvex_results* results, float* x, float* y,
                                                               size_t capacity, size_t* count);
/* The functions below need rows: when none were computed they return the reason,
   MORVEX_STATUS_DATA_ERROR or MORVEX_STATUS_CANCELLED, and write nothing. */
/* Total settlement of every point (inches or mm, positive downwards). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_totals(morvex_results* results, float* totals,
                                                               size_t capacity, size_t* count);
/* Point `point` (0-based), per sublayer from the top: the average stress increase over the
   sublayer (ksf or kPa, Simpson's rule over its top, midpoint and bottom), the final strain
   (a fraction) and the sublayer's settlement (inches or mm). Above the point's starting
   layer all three are 0. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_point_rows(morvex_results* results, size_t point,
                                                                   float* averageIncrease, float* finalStrain,
                                                                   float* settlement, size_t capacity,
                                                                   size_t* count);
/* Point `point` (0-based): the stress increase of all loads at every level (ksf or kPa). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_stress_increase(morvex_results* results, size_t point,
                                                                        float* increase, size_t capacity,
                                                                        size_t* count);

/* ---- Settlement over time ------------------------------------------------------------------ */

/* A problem with consolidation data (the JSON problem format's "consolidation") is analysed
   for its settlement over time as well: at each of its output times, each point's settlement
   and degree of consolidation and, when the problem asks for them ("porePressures"), each
   sublayer's excess pore pressure. A problem without it has no output times, and each of the
   arrays below has the count 0.

       size_t times = 0, points = 0;
       float* at;
       morvex_results_time_count(results, &times);
       morvex_results_point_count(results, &points);
       at = malloc(points * times * sizeof(float));
       morvex_results_settlement_at(results, MORVEX_ALL_POINTS, at, points * times, NULL);
       ... point p's settlement at time i in at[p * times + i] ... */

/* As the `point` of morvex_results_settlement_at, _degree and _pore_pressure: every point's
   values, point after point. */
#define MORVEX_ALL_POINTS ((size_t)-1)

/* The number of output times (0 for a problem without consolidation). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_time_count(morvex_results* results, size_t* count);
/* The output times in days, increasing, as the problem gives them (array rules above). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_times(morvex_results* results, float* times,
                                                              size_t capacity, size_t* count);
/* The functions below need rows, as the points' rows do (MORVEX_STATUS_DATA_ERROR or
   MORVEX_STATUS_CANCELLED when there are none); a `point` that is neither a point (0-based)
   nor MORVEX_ALL_POINTS is MORVEX_STATUS_INVALID_ARGUMENT. */
/* Point `point`'s settlement at each output time (inches or mm, primary and secondary
   together): time_count values. With MORVEX_ALL_POINTS, points x time_count values: point p
   at time i is element p x time_count + i. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_settlement_at(morvex_results* results, size_t point,
                                                                      float* settlement, size_t capacity,
                                                                      size_t* count);
/* Point `point`'s average degree of primary consolidation at each output time, 0 to 1: its
   primary settlement over its final settlement (1 for a point whose final settlement is 0).
   Laid out as morvex_results_settlement_at's values. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_degree(morvex_results* results, size_t point,
                                                               float* degree, size_t capacity, size_t* count);
/* For every point, the times in days at which its degree of consolidation reaches 50 % and
   90 % (infinity when it never does): point_count values in each non-NULL array, or the
   count 0 for a problem without consolidation. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_time50_90(morvex_results* results, float* time50,
                                                                  float* time90, size_t capacity, size_t* count);
/* Point `point`'s average excess pore pressure of every sublayer (ksf or kPa) at every output
   time: time_count x sublayer_count values, sublayer s at time i being element
   i x sublayer_count + s. With MORVEX_ALL_POINTS, every point's values, point after point
   (point p's start at element p x time_count x sublayer_count). The count is 0 unless the
   problem's consolidation asked for them ("porePressures"). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_pore_pressure(morvex_results* results, size_t point,
                                                                      float* pressure, size_t capacity,
                                                                      size_t* count);

/* ---- Warnings and data errors of the analysis --------------------------------------------- */

/* The warnings of a computed analysis (0 otherwise), in point order and within a point from
   the top down. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_warning_count(morvex_results* results, size_t* count);
/* Warning `index` (0-based): its kind (MORVEX_KIND_STRESS_ABOVE_CURVE or _BELOW_CURVE), the
   point, sublayer and curve concerned (1-based positions), the final stress (ksf or kPa) and
   the table's largest or smallest pressure it left. NULL outputs are skipped. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_warning(morvex_results* results, size_t index,
                                                                int32_t* kind, int32_t* point, int32_t* sublayer,
                                                                int32_t* curve, float* stress, float* pressure);
/* The data errors that stopped the analysis (0 when it was not stopped by one). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_error_count(morvex_results* results, size_t* count);
/* Error `index` (0-based): its kind (a MORVEX_KIND_ code). */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_error(morvex_results* results, size_t index,
                                                              int32_t* kind);
/* The error's one-line message, as the report would print it. */
MORVEX_API morvex_status MORVEX_API_CALL morvex_results_error_message(morvex_results* results, size_t index,
                                                                      char* buffer, size_t capacity,
                                                                      size_t* needed);

#ifdef __cplusplus
}
#endif

#endif
