/* Preloaded into the program by window_bench.sh: at every buffer swap,
   appends the time (CLOCK_REALTIME, in nanoseconds) to the log named by
   SWAP_TIMES_LOG, one line a swap. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = NULL;
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  const char* log = getenv("SWAP_TIMES_LOG");
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  FILE* f = log != NULL ? fopen(log, "a") : NULL;
  if (f != NULL) {
    fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fclose(f);
  }
}
