#pragma once
// The game's fonts (DejaVu Sans regular and bold from assets/fonts), opened through SDL_ttf at
// each pixel size asked for: measures lines of text and rasterises them into coverage bitmaps.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One rasterised line: 8-bit coverage (0 clear .. 255 solid), rows from the top down.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

class FontLibrary {
 public:
  // Looks for DejaVuSans.ttf and DejaVuSans-Bold.ttf in folder; ok() tells whether they open.
  explicit FontLibrary(std::filesystem::path folder);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ok() const { return error_.empty(); }
  // Why the fonts are unusable, empty when they are fine.
  const std::string& error() const { return error_; }

  // Width in pixels of one line of UTF-8 text.
  int text_width(std::string_view text, int size, bool bold);
  // Distance in pixels from one line to the next.
  int line_height(int size, bool bold);
  // The line rasterised; empty for empty text or unusable fonts.
  GlyphBitmap render(std::string_view text, int size, bool bold);

 private:
  struct Fonts;
  std::unique_ptr<Fonts> fonts_;
  std::string error_;
};

// The fonts folder beside the other assets: <assets>/fonts.
inline std::filesystem::path fonts_folder(const std::filesystem::path& assets) { return assets / "fonts"; }

}  // namespace eng
