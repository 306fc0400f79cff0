/* Preloaded into the game by kill_loop.py: counts the writes that reach the store's write-ahead log
 * (every commit ends with one) and kills the process with SIGKILL right after the Nth.
 *   REDAZEV_KILL_AT=N      kill after the Nth log write (1 = the first)
 *   REDAZEV_COUNT_FILE=F   at exit, write the number of log writes seen to F
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long seen;
static long kill_at = -1;

static int is_log(int fd) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 4) return 0;
    path[n] = 0;
    return strcmp(path + n - 4, "-wal") == 0;
}

static void after_write(int fd) {
    if (!is_log(fd)) return;
    ++seen;
    if (kill_at > 0 && seen >= kill_at) raise(SIGKILL);
}

__attribute__((constructor)) static void start(void) {
    const char* at = getenv("REDAZEV_KILL_AT");
    if (at) kill_at = atol(at);
}

__attribute__((destructor)) static void finish(void) {
    const char* file = getenv("REDAZEV_COUNT_FILE");
    if (!file) return;
    FILE* f = fopen(file, "w");
    if (!f) return;
    fprintf(f, "%ld\n", seen);
    fclose(f);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    ssize_t r = real(fd, buf, count, offset);
    after_write(fd);
    return r;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    ssize_t r = real(fd, buf, count, offset);
    after_write(fd);
    return r;
}
