// Preloaded into the game by menu_session.py: at every present of a frame (a full one or a part of
// the window), writes the main thread's processor time and the wall time since the last present,
// in milliseconds, and the present's monotonic clock in seconds (to line frames up with a profile),
// one line a frame, to $FRAME_LOG. Frames the window skips (nothing changed) count
// with the next present.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

static FILE* out;
static double lastCpu = -1, lastWall;

static double seconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void mark(void) {
    const double cpu = seconds(CLOCK_THREAD_CPUTIME_ID), wall = seconds(CLOCK_MONOTONIC);
    if (!out) {
        const char* file = getenv("FRAME_LOG");
        out = fopen(file && *file ? file : "/dev/null", "w");
    }
    if (out && lastCpu >= 0)
        fprintf(out, "%.3f %.3f %.6f\n", (cpu - lastCpu) * 1e3, (wall - lastWall) * 1e3, wall);
    lastCpu = cpu;
    lastWall = wall;
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    mark();
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int rc = real(window, rects, count);
    mark();
    return rc;
}

static void finish(void) {
    if (!out) return;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    fprintf(out, "# maxrss_kb %ld\n", usage.ru_maxrss);
    fclose(out);
    out = NULL;
}

__attribute__((destructor)) static void atUnload(void) { finish(); }

// The game ends its process at once after a run, past the destructors: the log is closed first.
void _Exit(int code) {
    static void (*real)(int);
    if (!real) real = (void (*)(int))dlsym(RTLD_NEXT, "_Exit");
    finish();
    real(code);
    __builtin_unreachable();
}
