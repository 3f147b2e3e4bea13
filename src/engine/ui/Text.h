#pragma once
// A text element: a string drawn in a TrueType font (DejaVu Sans, or its bold
// face) inside its Rect, with "\n" starting a new line. The font size is in
// reference pixels (the em size); the glyphs are baked at the size they take
// in the window, so they stay sharp at any window size. A text too long for
// its Rect is drawn smaller until it fits (shrinkToFit), from the same glyphs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/Font.h"

namespace engine::ui {

class Text : public Component {
 public:
  std::string text;
  float fontSize = 36;  // reference pixels
  Color color = Color::white();
  HorizontalAlign align = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  bool wrap = false;
  float lineSpacing = 1;
  bool shrinkToFit = true;  // drawn smaller when it would run past its Rect (see TextStyle)

  const std::string& font() const { return font_; }
  void setFont(std::string path);
  void setBold(bool bold) { setFont(bold ? kBoldFontPath : kRegularFontPath); }

  TextStyle style() const { return {align, verticalAlign, wrap, lineSpacing, shrinkToFit}; }

  // Makes room now for laying out the present text, for a text that first
  // shows in the middle of play (a guide mark coming out from behind the car)
  // and must not allocate then.
  void reserveLayout() {
    layout_.glyphs.reserve(text.size());
    layout_.text.reserve(text.size());
  }

  static void describe(ClassBuilder<Text>& c);

 private:
  friend class UiSystem;
  std::string font_ = kRegularFontPath;
  // The atlas the interface last found for this text, valid while the cache's
  // stamp and the pixel size are the same.
  const FontAtlas* atlas_ = nullptr;
  std::uint64_t atlasStamp_ = 0;
  int atlasPixels_ = 0;
  // The glyphs last laid out and what they were laid out from: most texts
  // stay the same from frame to frame, and fitting one to its box tries
  // several sizes. Laid out again when any input changes, or the atlas does.
  struct Layout {
    std::string text;
    float unitsPerPixel = 0;
    TextStyle style;
    glm::vec2 box{0, 0};
    std::vector<GlyphQuad> glyphs;
    bool valid = false;
  };
  Layout layout_;
};

}  // namespace engine::ui
