/*
 * Reads font files, bakes each size asked for into one coverage sheet, and turns strings into
 * positioned glyph quads. FontCache::atlas finds or loads the face, then finds or bakes the sheet;
 * layoutText works from that atlas alone, measuring in atlas pixels and scaling to reference
 * pixels. Layout runs in three stages that share the same line breaker: fitScale picks a scale,
 * breakLines splits the text at it, and the last loop walks each line's bytes to place quads.
 * Atlases refer to faces by pointer, and trim drops atlases but keeps faces, so a later bake needs
 * no file read.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>

#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace engine::ui {

namespace {
// One counter serves the whole process, so two caches never share a stamp, and 0 is never handed
// out first: a holder can start from it as "nothing taken yet".
std::uint64_t nextStamp() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}
constexpr std::size_t kMaxAtlases = 16;
constexpr int kMaxPixelSize = 256;
constexpr int kMaxAtlasSide = 4096;
}  // namespace

// stb_truetype's info points into data rather than copying it, so data must stay unchanged once
// the font is initialised.
struct FontCache::Face {
  std::string path;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

// Codes 127..159 pass the range test and find the copies of '?' stored at bake time. Example: code
// 233 reads entry 201.
const Glyph& FontAtlas::glyph(char32_t codePoint) const {
  if (codePoint < kFirst || codePoint > kLast) codePoint = U'?';
  return glyphs_[codePoint - kFirst];
}

FontCache::FontCache() : stamp_(nextStamp()) {}
// Defined here because destroying the faces needs the complete Face type, which the header only
// declares.
FontCache::~FontCache() = default;

// A failed face is stored too, with ok false, so the file is tried and its error logged only once.
// Faces are held by unique_ptr, so the returned pointer survives growth of the list.
FontCache::Face* FontCache::face(const std::string& path) {
  for (const auto& f : faces_)
    if (f->path == path) return f.get();
  auto f = std::make_unique<Face>();
  f->path = path;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Log::error("interface font '" + path + "' could not be opened; its texts are not drawn");
  } else {
    // Read in one go at its size: a face is kept for the whole run, and one
    // grown a character at a time would keep up to twice its size.
    const std::streamoff size = in.tellg();
    // The stream was opened at its end, so tellg gives the size; a failure gives -1, treated as
    // empty.
    f->data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(f->data.data()), static_cast<std::streamsize>(f->data.size())))
      f->data.clear();
    const int offset = f->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset))
      Log::error("interface font '" + path + "' is not a TrueType font it can read; its texts are not drawn");
    else
      f->ok = true;
  }
  faces_.push_back(std::move(f));
  return faces_.back().get();
}

const FontAtlas* FontCache::atlas(const std::string& path, int pixelSize) {
  // Clamped before the lookup, so requests for 256 and 300 pixels share one atlas.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  Face* f = face(path);
  if (!f->ok) return nullptr;
  for (const auto& a : atlases_)
    if (a->face_ == f && a->pixelSize_ == pixelSize) return a.get();

  // Bake: the two Latin-1 ranges into the smallest power-of-two sheet that holds them.
  constexpr int kAsciiCount = 127 - 32, kLatinCount = 256 - 160;
  std::vector<stbtt_packedchar> ascii(kAsciiCount), latin(kLatinCount);
  std::vector<unsigned char> bitmap;
  int w = 128, h = 128;
  bool packed = false;
  // Each failed try doubles the shorter side: 128x128, 256x128, 256x256 and so on, until a side
  // would pass the limit.
  while (!packed && w <= kMaxAtlasSide && h <= kMaxAtlasSide) {
    // Cleared for every try, since a failed one may have left glyphs drawn in the old layout.
    bitmap.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_pack_context pc;
    // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the sheet
    // is sampled with filtering.
    if (!stbtt_PackBegin(&pc, bitmap.data(), w, h, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_pack_range ranges[2]{};
    // The macro makes the size mean the em square, not ascent to descent. It must agree with the
    // em scale used for the metrics below, or glyphs and line heights would drift apart.
    ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1] = ranges[0];
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = latin.data();
    packed = stbtt_PackFontRanges(&pc, f->data.data(), 0, ranges, 2) != 0;
    stbtt_PackEnd(&pc);
    if (!packed) (w <= h ? w : h) *= 2;
  }
  if (!packed) {
    Log::error("interface font '" + path + "' could not be baked at " + std::to_string(pixelSize) +
               " pixels; its texts at that size are not drawn");
    return nullptr;
  }

  auto a = std::make_unique<FontAtlas>();
  a->face_ = f;
  a->pixelSize_ = pixelSize;
  const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
  a->ascent_ = static_cast<float>(ascent) * scale;
  // Fonts store the descent as a negative number; it is flipped here, while the line height below
  // subtracts the raw value.
  a->descent_ = static_cast<float>(-descent) * scale;
  a->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
  a->texture_.width = w;
  a->texture_.height = h;
  // Kept and uploaded as coverage, a byte a pixel, drawn as white with that
  // alpha: the same sheet in RGBA is four times the size, here and on the GPU.
  a->texture_.format = TexelFormat::Alpha;
  a->texture_.rgba = std::move(bitmap);
  a->texture_.version = freshTextureVersion();

  const auto toGlyph = [w, h](const stbtt_packedchar& c) {
    Glyph g;
    g.min = {c.xoff, c.yoff};
    g.max = {c.xoff2, c.yoff2};
    g.uvMin = {static_cast<float>(c.x0) / static_cast<float>(w), static_cast<float>(c.y0) / static_cast<float>(h)};
    g.uvMax = {static_cast<float>(c.x1) / static_cast<float>(w), static_cast<float>(c.y1) / static_cast<float>(h)};
    g.advance = c.xadvance;
    return g;
  };
  a->glyphs_.resize(FontAtlas::kLast - FontAtlas::kFirst + 1);
  for (int i = 0; i < kAsciiCount; ++i)
    a->glyphs_[static_cast<std::size_t>(i)] = toGlyph(ascii[static_cast<std::size_t>(i)]);
  // Taken by value after the ASCII range is filled, because '?' itself comes from that range.
  const Glyph question = a->glyphs_['?' - FontAtlas::kFirst];
  for (char32_t cp = 127; cp < 160; ++cp) a->glyphs_[cp - FontAtlas::kFirst] = question;
  for (int i = 0; i < kLatinCount; ++i)
    a->glyphs_[160 - 32 + static_cast<std::size_t>(i)] = toGlyph(latin[static_cast<std::size_t>(i)]);
  atlases_.push_back(std::move(a));
  return atlases_.back().get();
}

// Sixteen atlases are kept; a seventeenth drops them all. The new stamp is what tells holders that
// their pointers are dead.
void FontCache::trim() {
  if (atlases_.size() <= kMaxAtlases) return;
  atlases_.clear();
  stamp_ = nextStamp();
}

// [layout] --------------------------------------------------------------------

namespace {

// Decodes one UTF-8 code point at i and moves past it; a broken sequence gives '?'.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // Needs i < s.size(). Example: bytes C3 A9 give 3 from the lead byte, then 3 * 64 + 41 = 233.
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t cp = b0;
  if (b0 >= 0xF0 && b0 < 0xF8)
    extra = 3, cp = b0 & 0x07;
  else if (b0 >= 0xE0)
    extra = 2, cp = b0 & 0x0F;
  else if (b0 >= 0xC0)
    extra = 1, cp = b0 & 0x1F;
  else if (b0 >= 0x80) {
    ++i;
    return U'?';
  }
  ++i;
  for (int k = 0; k < extra; ++k) {
    // i stays on the byte that broke the sequence, so a newline after a cut-off character still
    // ends its line. The lead byte is already consumed, so callers' loops always move on.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return U'?';
    cp = (cp << 6) | (byte(i) & 0x3F);
    ++i;
  }
  return cp;
}

float advanceOf(const FontAtlas& atlas, char32_t cp) {
  if (cp == U'\t') cp = U' ';
  return atlas.glyph(cp).advance;
}

// Splits the text into lines: at "\n", and with wrap where the next glyph would pass maxWidth.
void breakLines(const FontAtlas& atlas, std::string_view text, bool wrap, float maxWidth,
                std::vector<TextLine>& lines) {
  lines.clear();
  TextLine line;
  std::size_t lastSpace = std::string_view::npos;  // byte of the last space on this line
  float widthBeforeSpace = 0, widthAfterSpace = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t cp = nextCodePoint(text, i);
    if (cp == U'\n') {
      line.end = static_cast<std::uint32_t>(at);
      lines.push_back(line);
      line = TextLine{static_cast<std::uint32_t>(i), 0, 0};
      lastSpace = std::string_view::npos;
      continue;
    }
    // Takes no width here and is skipped when quads are placed, so "\r\n" breaks like "\n".
    if (cp == U'\r') continue;
    const float adv = advanceOf(atlas, cp);
    if (cp == U' ' || cp == U'\t') {
      lastSpace = at;
      // Both widths are kept: the finished line ends before the space, and the next one starts
      // after it. In a run of spaces only the last is dropped at a break.
      widthBeforeSpace = line.width;
      line.width += adv;
      widthAfterSpace = line.width;
      continue;
    }
    // Spaces never reach this test, so they may run past the edge. Requiring at > line.begin gives
    // each line at least one character, even in a box narrower than a glyph.
    if (wrap && line.width + adv > maxWidth && at > line.begin) {
      if (lastSpace != std::string_view::npos) {
        // Break at the last space: it belongs to neither line.
        TextLine done{line.begin, static_cast<std::uint32_t>(lastSpace), widthBeforeSpace};
        lines.push_back(done);
        // With glyphs 10 wide and a limit of 50, "ab cdef" breaks at 'e': "ab" ends with width 20,
        // and the new line starts at 'c' with 50 - 30 = 20 already used.
        line = TextLine{static_cast<std::uint32_t>(lastSpace + 1), 0, line.width - widthAfterSpace};
      } else {
        lines.push_back(TextLine{line.begin, static_cast<std::uint32_t>(at), line.width});
        line = TextLine{static_cast<std::uint32_t>(at), 0, 0};
      }
      lastSpace = std::string_view::npos;
    }
    line.width += adv;
  }
  // The last line is pushed even when empty, so there is always at least one and lines.size() - 1
  // cannot wrap around.
  line.end = static_cast<std::uint32_t>(text.size());
  lines.push_back(line);
}

// The block the text takes at k reference pixels per atlas pixel, lines
// broken for the box's width: its widest line and its height, in reference pixels.
glm::vec2 blockSize(const FontAtlas& atlas, float k, std::string_view text, const TextStyle& style, glm::vec2 box,
                    std::vector<TextLine>& lines) {
  breakLines(atlas, text, style.wrap, box.x / k, lines);
  float widest = 0;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  const float lineHeight = atlas.lineHeight() * std::max(style.lineSpacing, 0.0f);
  const float height = atlas.ascent() + atlas.descent() + lineHeight * static_cast<float>(lines.size() - 1);
  return glm::vec2(widest, height) * k;
}

bool fitsIn(glm::vec2 block, glm::vec2 box) {
  constexpr float kSlack = 1e-3f;  // reference pixels lost to rounding
  return block.x <= box.x + kSlack && block.y <= box.y + kSlack;
}

}  // namespace

float fitScale(const FontAtlas& atlas, float unitsPerPixel, std::string_view text, const TextStyle& style,
               glm::vec2 box, std::vector<TextLine>& lines) {
  // The negated comparisons also catch NaN. On this path lines is left as it was.
  if (!style.shrinkToFit || text.empty() || !(unitsPerPixel > 0) || !(box.x > 0) || !(box.y > 0)) return 1;
  const float k = unitsPerPixel;
  const glm::vec2 natural = blockSize(atlas, k, text, style, box, lines);
  if (fitsIn(natural, box)) return 1;
  if (!style.wrap) {
    // One layout: every line keeps its breaks, so the block shrinks in proportion.
    const float s = std::min(box.x / std::max(natural.x, 1e-6f), box.y / std::max(natural.y, 1e-6f));
    return std::clamp(s, kSmallestFit, 1.0f);
  }
  // Wrapped, a smaller size takes more words a line: search for the largest that fits.
  float fits = kSmallestFit, overflows = 1;
  // Twelve halvings narrow the 0.75 range to about 0.0002. lines then holds the last size tried,
  // not necessarily the one returned.
  for (int step = 0; step < 12; ++step) {
    const float s = 0.5f * (fits + overflows);
    if (fitsIn(blockSize(atlas, k * s, text, style, box, lines), box))
      fits = s;
    else
      overflows = s;
  }
  return fits;
}

int layoutText(const FontAtlas& atlas, float unitsPerPixel, std::string_view text, const TextStyle& style,
               glm::vec2 box, std::vector<GlyphQuad>& out, std::vector<TextLine>& lines) {
  if (text.empty() || !(unitsPerPixel > 0)) return 0;
  const float k = unitsPerPixel * fitScale(atlas, unitsPerPixel, text, style, box, lines);
  // Broken again at the final scale, since fitScale may leave other breaks or none.
  breakLines(atlas, text, style.wrap, box.x / k, lines);
  const float lineHeight = atlas.lineHeight() * std::max(style.lineSpacing, 0.0f) * k;
  const float blockHeight = (atlas.ascent() + atlas.descent()) * k + lineHeight * static_cast<float>(lines.size() - 1);
  float top = 0;
  // Goes negative when the block is taller than the box, so the text overhangs top and bottom
  // equally.
  if (style.verticalAlign == VerticalAlign::Middle) top = (box.y - blockHeight) * 0.5f;
  if (style.verticalAlign == VerticalAlign::Bottom) top = box.y - blockHeight;

  for (std::size_t n = 0; n < lines.size(); ++n) {
    const TextLine& line = lines[n];
    float x = 0;
    if (style.align == HorizontalAlign::Center) x = (box.x - line.width * k) * 0.5f;
    if (style.align == HorizontalAlign::Right) x = box.x - line.width * k;
    const float baseline = top + atlas.ascent() * k + lineHeight * static_cast<float>(n);
    std::size_t i = line.begin;
    // Must decode and skip exactly as breakLines does, or the pen would stray from the measured
    // width used for alignment.
    while (i < line.end) {
      char32_t cp = nextCodePoint(text, i);
      if (cp == U'\r') continue;
      if (cp == U'\t') cp = U' ';
      const Glyph& g = atlas.glyph(cp);
      // Blank glyphs give no quad but still move the pen below.
      if (cp != U' ' && g.max.x > g.min.x && g.max.y > g.min.y) {
        GlyphQuad q;
        q.min = {x + g.min.x * k, baseline + g.min.y * k};
        q.max = {x + g.max.x * k, baseline + g.max.y * k};
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.push_back(q);
      }
      x += g.advance * k;
    }
  }
  return static_cast<int>(lines.size());
}

}  // namespace engine::ui
