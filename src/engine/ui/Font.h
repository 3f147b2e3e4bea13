#pragma once
// TrueType fonts for the interface: a face read once from its file, baked
// into an atlas texture for each pixel size in use (Latin-1: codes 32..126
// and 160..255; anything else is drawn as '?'), and the text layout that
// turns a string into glyph quads.
//
// A font file that cannot be read is logged once as an error naming the path;
// texts in that font are then drawn as nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace engine::ui {

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// One glyph in pixels, relative to the pen on the baseline (y down).
struct Glyph {
  glm::vec2 min{0, 0}, max{0, 0};
  glm::vec2 uvMin{0, 0}, uvMax{0, 0};
  float advance = 0;
};

// One face at one pixel size.
class FontAtlas {
 public:
  int pixelSize() const { return pixelSize_; }
  float ascent() const { return ascent_; }    // pixels above the baseline
  float descent() const { return descent_; }  // pixels below it (positive)
  float lineHeight() const { return lineHeight_; }
  // The glyph for a code point ('?' for one that is not baked).
  const Glyph& glyph(char32_t codePoint) const;
  const UiTexture& texture() const { return texture_; }

 private:
  friend class FontCache;
  static constexpr char32_t kFirst = 32, kLast = 255;
  const void* face_ = nullptr;
  int pixelSize_ = 0;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  std::vector<Glyph> glyphs_;  // kFirst..kLast; unbaked codes are copies of '?'
  UiTexture texture_;
};

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The atlas of that face at that size (baked now if new), or nullptr when the
  // file cannot be read. Not for every frame: callers keep what it returns
  // together with stamp().
  const FontAtlas* atlas(const std::string& path, int pixelSize);
  // Changes whenever atlases are dropped; an atlas pointer taken under another
  // stamp is no longer valid.
  std::uint64_t stamp() const { return stamp_; }
  // Drops every atlas when more than a handful of sizes have piled up (after
  // many window resizes). Call between frames' draw lists, never while one
  // that points into the atlases is being used.
  void trim();
  std::size_t atlasCount() const { return atlases_.size(); }

 private:
  struct Face;
  Face* face(const std::string& path);
  std::vector<std::unique_ptr<Face>> faces_;
  std::vector<std::unique_ptr<FontAtlas>> atlases_;
  std::uint64_t stamp_;
};

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
  HorizontalAlign align = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  bool wrap = false;      // break lines at spaces (or inside a word too long) to fit the box width
  float lineSpacing = 1;  // times the font's line height
  // A text that would run past its box is drawn smaller, just small enough to
  // fit (with wrap, its lines are broken again at each size tried), but never
  // below kSmallestFit of its size.
  bool shrinkToFit = true;

  bool operator==(const TextStyle&) const = default;
};

inline constexpr float kSmallestFit = 0.25f;

// A glyph placed in the text's box (reference pixels, origin its top left).
struct GlyphQuad {
  glm::vec2 min{0, 0}, max{0, 0};
  glm::vec2 uvMin{0, 0}, uvMax{0, 0};
};

struct TextLine {
  std::uint32_t begin = 0, end = 0;  // bytes of the text
  float width = 0;                   // pixels of the atlas
};

// The share of its size (kSmallestFit..1) at which the text fits the box:
// 1 when it fits as it is, when the style does not shrink, or when the box
// has no room at all (nothing can fit there; the text is drawn as it is).
float fitScale(const FontAtlas& atlas, float unitsPerPixel, std::string_view text, const TextStyle& style,
               glm::vec2 box, std::vector<TextLine>& lines);

// Lays the text out in a box of `box` reference pixels, with the atlas's
// pixels worth `unitsPerPixel` reference pixels each, shrunk by fitScale.
// Appends the quads to `out` (spaces give none), reuses `lines`, and returns
// the number of lines.
int layoutText(const FontAtlas& atlas, float unitsPerPixel, std::string_view text, const TextStyle& style,
               glm::vec2 box, std::vector<GlyphQuad>& out, std::vector<TextLine>& lines);

}  // namespace engine::ui
