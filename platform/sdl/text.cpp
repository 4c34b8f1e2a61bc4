// The SDL port's text: one font (DejaVu Sans, 12 points), rasterised by SDL_ttf.
#include "sdl_port.h"

namespace platform::sdl {

namespace {

// A fixed path; when no font is there, font() stays null and every text function fails or returns
// 0.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font, opened at first use; null when it cannot be opened.
TTF_Font* font() {
  // font_tried is set before the attempt, so a failed open or TTF_Init is not retried on every
  // call; only close_font clears it and allows another try.
  SdlState& s = state();
  if (!s.font_tried) {
    s.font_tried = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
    s.font = TTF_OpenFont(FONT_FILE, 12);
  }
  return s.font;
}

}  // namespace

bool text_size(const char* text, int32_t& width, int32_t& height) {
  TTF_Font* f = font();
  int w = 0, h = 0;
  if (f == nullptr || TTF_SizeUTF8(f, text, &w, &h) != 0) return false;
  width = w;
  height = h;
  return true;
}

int32_t line_skip() { return font() != nullptr ? TTF_FontLineSkip(font()) : 0; }

int32_t font_height() { return font() != nullptr ? TTF_FontHeight(font()) : 0; }

// Black glyphs are rendered blended and converted to ARGB8888 so each pixel's alpha sits in its
// top byte. That byte becomes the coverage, row after row, width * height bytes; pitch / 4 turns
// the byte pitch into a stride in pixels.
bool rasterise_text(const char* text, std::vector<uint8_t>& coverage, int32_t& width, int32_t& height) {
  TTF_Font* f = font();
  if (f == nullptr) return false;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text, SDL_Color{0, 0, 0, 255});
  if (glyphs == nullptr) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  if (argb == nullptr) return false;
  width = argb->w;
  height = argb->h;
  coverage.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      coverage[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24);
  SDL_FreeSurface(argb);
  return true;
}

// Clearing font_tried as well as the font means the next font() call opens it again.
void close_font() {
  SdlState& s = state();
  if (s.font != nullptr) TTF_CloseFont(s.font);
  s.font = nullptr;
  s.font_tried = false;
}

}  // namespace platform::sdl
