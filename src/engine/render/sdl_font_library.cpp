/*
 * Opens a regular and a bold DejaVu Sans face through SDL_ttf, measures text with them and renders
 * it to glyph coverage. The constructor tries both faces at size 16, so an unreadable file shows
 * up at once as a message in error_. Measuring and rendering then share one cache of open fonts,
 * filled on demand by size and weight. Later failures give fallback values: no width, the
 * requested size as line height, or an empty bitmap.
 */
#include "engine/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <utility>

namespace eng {

namespace {
constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
}  // namespace

struct FontLibrary::Fonts {
  std::filesystem::path regular;
  std::filesystem::path bold;
  bool ttf_ready = false;
  std::map<std::pair<int, bool>, TTF_Font*> open;

  // Fonts are closed before TTF_Quit because closing one needs the library still initialised. The
  // quit is skipped after a failed init, which keeps the init count balanced.
  ~Fonts() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    if (ttf_ready) TTF_Quit();
  }

  // Clamping comes before the lookup, so sizes 0 and -5 share the entry for 1. A failed open
  // returns null and is not cached, so the next call tries again. The returned font stays owned by
  // the cache.
  TTF_Font* get(int size, bool want_bold) {
    size = std::clamp(size, kMinSize, kMaxSize);
    auto key = std::make_pair(size, want_bold);
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((want_bold ? bold : regular).string().c_str(), size);
    if (font) open.emplace(key, font);
    return font;
  }
};

FontLibrary::FontLibrary(std::filesystem::path folder) : fonts_(std::make_unique<Fonts>()) {
  fonts_->regular = folder / "DejaVuSans.ttf";
  fonts_->bold = folder / "DejaVuSans-Bold.ttf";
  // TTF_Init counts its callers, so each library can init and quit on its own.
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf: ") + TTF_GetError();
    return;
  }
  fonts_->ttf_ready = true;
  for (bool bold : {false, true}) {
    if (!fonts_->get(16, bold)) {
      error_ = "cannot open font " + (bold ? fonts_->bold : fonts_->regular).string() + ": " + TTF_GetError();
      return;
    }
  }
}

FontLibrary::~FontLibrary() = default;

int FontLibrary::text_width(std::string_view text, int size, bool bold) {
  if (!ok() || text.empty()) return 0;
  TTF_Font* font = fonts_->get(size, bold);
  if (!font) return 0;
  int w = 0;
  int h = 0;
  // SDL_ttf reads up to a null terminator, which a string_view need not have.
  const std::string line(text);
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

int FontLibrary::line_height(int size, bool bold) {
  if (!ok()) return size;
  TTF_Font* font = fonts_->get(size, bold);
  return font ? TTF_FontLineSkip(font) : size;
}

GlyphBitmap FontLibrary::render(std::string_view text, int size, bool bold) {
  GlyphBitmap out;
  if (!ok() || text.empty()) return out;
  TTF_Font* font = fonts_->get(size, bold);
  if (!font) return out;
  const std::string line(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return out;
  // Rendered in white, so the alpha channel alone is the glyph coverage.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    // Rows may be padded, so they are stepped by pitch (bytes), not by width * 4. RGBA32 keeps
    // alpha as the fourth byte on either byte order.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < out.width; ++x) {
      out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
          row[x * 4 + 3];
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace eng
