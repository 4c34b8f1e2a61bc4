/* Preloaded into the program by an end-to-end test: at every buffer swap,
   appends the colour of one pixel of the picture about to be shown to a
   log, one line a swap, so that the test can count the swaps between an
   input and the first picture that answers it.
   Environment: SWAP_PROBE_LOG (the log), SWAP_PROBE_AT ("X,Y" from the
   window's top left). */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = NULL;
  if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  const char* log = getenv("SWAP_PROBE_LOG");
  const char* at = getenv("SWAP_PROBE_AT");
  int x = 0, y = 0, width = 0, height = 0;
  if (log != NULL && at != NULL && sscanf(at, "%d,%d", &x, &y) == 2) {
    SDL_GL_GetDrawableSize(window, &width, &height);
    unsigned char rgb[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    FILE* f = fopen(log, "a");
    if (f != NULL) {
      fprintf(f, "%d %d %d\n", rgb[0], rgb[1], rgb[2]);
      fclose(f);
    }
  }
  real(window);
}
