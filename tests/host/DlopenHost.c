/* A host written in C: loads the shared library at run time, looks up IMORVEX and calls
   it the way the engine's users do. Argument: the library's path. Runs in a scratch
   directory it makes itself. Exit 0 when every check passes. */
#include <dirent.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int32_t (*Imorvex)(int32_t, int32_t);

static int failures = 0;

static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

static int countEntries(const char* dir) {
    DIR* d = opendir(dir);
    int n = 0;
    struct dirent* e;
    if (!d) return -1;
    while ((e = readdir(d)) != NULL) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ++n;
    }
    closedir(d);
    return n;
}

static void writeFile(const char* path, const char* text) {
    FILE* f = fopen(path, "wb");
    if (!f) { perror(path); exit(2); }
    fputs(text, f);
    fclose(f);
}

static long fileSize(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 ? (long)st.st_size : -1;
}

int main(int argc, char** argv) {
    char scratch[] = "/tmp/morvex-host-XXXXXX";
    void* library;
    Imorvex imorvex;
    int32_t codes[] = {0, 3, 5, -4};
    size_t i;
    int32_t status;

    if (argc < 2) { fprintf(stderr, "usage: %s LIBRARY\n", argv[0]); return 2; }
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) { fprintf(stderr, "dlopen: %s\n", dlerror()); return 1; }
    imorvex = (Imorvex)dlsym(library, "IMORVEX");
    if (!imorvex) { fprintf(stderr, "dlsym: %s\n", dlerror()); return 1; }
    if (!mkdtemp(scratch) || chdir(scratch) != 0) { perror("scratch"); return 2; }

    /* Refused requests neither read nor create anything. */
    for (i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
        check(imorvex(codes[i], 0) == 1, "a request code other than 4 returns 1");
    }
    check(countEntries(".") == 0, "a refused request creates no file");

    /* A complete manifest and a small problem: the run opens, writes and closes its files. */
    writeFile("names.dat", "1.0 host    \nreserved\nreserved\n0\nin.dat\nout.txt\nplot.txt\nlog.txt\n");
    writeFile("in.dat",
              "HOST TEST\n\n1\n1 1 1 1\n1 2.0 120.0 1 1.0\n1 1\nSLOPE CURVE\n5.0\n"
              "1 0.0 0.0 1\nA1\n1 0.0 0.0 2.0 2.0 0.0 1.0 0.0\n0\n1\n");
    status = imorvex(4, 0);
    check(status == 0, "a complete run returns 0");
    check(fileSize("out.txt") > 0, "the report is written");
    check(fileSize("plot.txt") > 0, "the plot output file is written");
    check(fileSize("log.txt") > 0, "the run log is written");
    check(imorvex(4, 12345) == status, "the reserved argument changes nothing");

    /* Files closed: they can be removed and the next run recreates them. */
    check(unlink("out.txt") == 0 && unlink("plot.txt") == 0 && unlink("log.txt") == 0, "outputs removable");
    for (i = 0; i < 50; ++i) status = imorvex(4, 0);
    check(status == 0 && fileSize("out.txt") > 0, "repeated runs in one process");

    dlclose(library);
    if (failures == 0) printf("DlopenHost: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
