// Images (fills, sprites), texts (layout, fonts) and what elements report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "engine/World.h"
#include "support/UiFixture.h"

namespace {

using namespace ui_testing;
using engine::Object;
using engine::World;
using testing::HasSubstr;

// NaN compares false with everything, so a plain clamp by comparisons would let it through. The
// fill must turn it into 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The amount can be written through the setter or by field name, and both ways must hold it to the
// same range, or a value set by name could reach the drawing code out of bounds.
TEST(UiImage, FillAmountIsHeldWithinZeroAndOne) {
  struct Case {
    float written, held;
  };
  const Case cases[] = {{-1, 0}, {0.3f, 0.3f}, {2, 1}, {kNaN, 0}, {0, 0}, {1, 1}};
  World w;
  Object& o = w.createObject("Timer");
  auto& image = o.addComponent<ui::Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    image.setFillAmount(c.written);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.held);
    // Moves the value away from the one just checked, so the write by name cannot pass on what the
    // setter left behind.
    image.setFillAmount(0.5f);
    engine::setField(image, "fillAmount", engine::FieldValue(c.written));  // by name, as the simulator does
    EXPECT_FLOAT_EQ(image.fillAmount(), c.held);
    engine::ComponentDetails details;
    image.reportDetails(details);
    EXPECT_TRUE(details.hasFill);
    EXPECT_FLOAT_EQ(details.fill, c.held);
  }
  // Reads back what the last row of the table left, a fill of 1, so a new row added at the end
  // would change the number expected here.
  const engine::Field* field = image.classInfo()->findField("fillAmount");
  ASSERT_NE(field, nullptr);
  EXPECT_FLOAT_EQ(std::get<float>(field->get(image).value), 1.0f);
}

// Draws one image alone on the canvas, so the whole draw list belongs to it and the tests can
// count its indices and vertices directly. buildImage must run before `image` is used.
class UiFill : public UiFixture {
 protected:
  // A 100x100 image at the canvas's top left (scale 1).
  ui::Image& buildImage() {
    build([&](World& w) { image = &element(w, canvas(w), "Fill", {0, 0}, {100, 100}).addComponent<ui::Image>(); });
    return *image;
  }
  // Adds up half the cross product of each triangle's edges. The absolute value makes the winding
  // irrelevant, and overlapping triangles would count twice, so a matching total also speaks
  // against overlap.
  float coveredArea() const {
    const engine::UiDrawList& l = system.drawList();
    float area = 0;
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap round on an empty
    // list.
    for (std::size_t i = 0; i + 2 < l.indices.size(); i += 3) {
      const glm::vec2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
                      c = l.vertices[l.indices[i + 2]].position;
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
  }
  ui::Image* image = nullptr;
};

TEST_F(UiFill, RadialFillBuildsAFanFromTheTopClockwise) {
  struct Case {
    float fill;
    bool clockwise;
    std::size_t triangles;
    glm::vec2 lastPoint;
    bool areaIsFill;  // at multiples of 1/8 the pie covers exactly that share
  };
  // The fan gains a triangle for each corner it passes. A half fill goes from the top centre by
  // way of (100,0) and (100,100) to (50,100), three triangles. At 0.9 the end is 36 degrees short
  // of the top, at 50 - 50 tan 36° = 13.67; at 0.05 it is 18 degrees past it, at 50 + 50 tan 18° =
  // 66.25.
  const Case cases[] = {
      {0.125f, true, 1, {100, 0}, true},    {0.25f, true, 2, {100, 50}, true}, {0.5f, true, 3, {50, 100}, true},
      {0.75f, true, 4, {0, 50}, true},      {0.25f, false, 2, {0, 50}, true},  {0.9f, true, 5, {13.67f, 0}, false},
      {0.05f, true, 1, {66.25f, 0}, false},
  };
  buildImage().fillMethod = ui::FillMethod::Radial360;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fill << (c.clockwise ? " clockwise" : " counter-clockwise"));
    image->setFillAmount(c.fill);
    image->clockwise = c.clockwise;
    frame();
    const engine::UiDrawList& l = system.drawList();
    ASSERT_EQ(l.indices.size(), c.triangles * 3);
    // The first batch holds all the indices, so the fan is drawn in a single batch.
    EXPECT_EQ(l.batches.at(0).indexCount, l.indices.size());
    EXPECT_NEAR(l.vertices[0].position.x, 50, 1e-3f);  // the centre
    EXPECT_NEAR(l.vertices[0].position.y, 50, 1e-3f);
    EXPECT_NEAR(l.vertices[1].position.x, 50, 1e-3f);  // the top centre
    EXPECT_NEAR(l.vertices[1].position.y, 0, 1e-3f);
    EXPECT_NEAR(l.vertices.back().position.x, c.lastPoint.x, 0.01f);
    EXPECT_NEAR(l.vertices.back().position.y, c.lastPoint.y, 0.01f);
    EXPECT_NEAR(l.vertices.back().uv.x, c.lastPoint.x / 100, 1e-4f) << "uv in the rect's 0..1 square";
    // The fill is a share of the angle, not of the area. At 0.05 the one triangle covers 16.25 x
    // 50 / 2 = 406, not 500, so the areas agree just at the eighths.
    if (c.areaIsFill) {
      EXPECT_NEAR(coveredArea(), c.fill * 10000, 0.5f);
    }
  }
  // The two ends are special: zero leaves no indices at all, and a full fill is the plain quad of
  // two triangles and not a closed fan.
  image->setFillAmount(0);
  frame();
  EXPECT_TRUE(system.drawList().indices.empty());
  image->setFillAmount(1);
  frame();
  EXPECT_EQ(system.drawList().indices.size(), 6u) << "full: one quad";
  EXPECT_NEAR(coveredArea(), 10000, 0.5f);
}

TEST_F(UiFill, HorizontalFillCropsFromEitherEdge) {
  buildImage().fillMethod = ui::FillMethod::Horizontal;
  image->setFillAmount(0.3f);
  struct Case {
    ui::FillOrigin origin;
    float left, right;
  };
  // A fill of 0.3 on 100 pixels keeps 0 to 30 from the left, or 70 to 100 from the right. Vertices
  // 0 and 1 are the top left and top right, so their x and u give both cut edges.
  for (const Case& c : {Case{ui::FillOrigin::Left, 0, 30}, Case{ui::FillOrigin::Right, 70, 100}}) {
    image->fillOrigin = c.origin;
    frame();
    const auto& v = system.drawList().vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].position.x, c.left, 1e-3f);
    EXPECT_NEAR(v[1].position.x, c.right, 1e-3f);
    EXPECT_NEAR(v[0].uv.x, c.left / 100, 1e-5f) << "the sprite is cropped, not squeezed";
    EXPECT_NEAR(v[1].uv.x, c.right / 100, 1e-5f);
  }
}

TEST(UiTextures, APaintedTextureIsMadeOnceWhenFirstAskedFor) {
  engine::UiTexture t;
  t.width = 2;
  t.height = 1;
  t.rgba.clear();
  int painted = 0;
  // Two pixels by one at four bytes each make the eight bytes. The counter shows that the second
  // and third reads use the stored pixels and do not paint again.
  t.painter = [&painted](std::vector<std::uint8_t>& rgba) {
    ++painted;
    rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  };
  EXPECT_EQ(painted, 0) << "nothing is painted until the pixels are wanted";
  EXPECT_EQ(t.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(t.pixels().size(), 8u);
  EXPECT_EQ(painted, 1);
}

TEST(UiTextures, GeneratedShapesAndPngFiles) {
  engine::Log::setEcho(false);
  // The log's capture is reached through static calls and shared, so it is cleared before each
  // load whose lines are counted.
  engine::Log::clearCapture();
  auto circle = ui::circleTexture(32);
  // Four bytes a pixel, row after row, with alpha the last of the four, hence the + 3.
  const auto alpha = [](const engine::UiTexture& t, int x, int y) { return t.pixels()[(y * t.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(*circle, 16, 16), 255);
  EXPECT_EQ(alpha(*circle, 0, 0), 0);
  auto panel = ui::roundedPanelTexture(64, 32, 8);
  EXPECT_EQ(alpha(*panel, 0, 0), 0) << "rounded corner";
  EXPECT_EQ(alpha(*panel, 32, 0), 255) << "straight edge";
  // Two textures made separately must carry different versions, so that one cannot be taken for
  // the other by its version.
  EXPECT_NE(circle->version, panel->version);

  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("curbside-ui-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Red, green, blue, and a white pixel with zero alpha. The last shows that the colour under a
  // fully clear pixel survives loading.
  const std::uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
  const std::string good = (dir / "good.png").string();
  ASSERT_TRUE(stbi_write_png(good.c_str(), 2, 2, 4, pixels, 8));
  auto loaded = ui::loadPngTexture(good);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width, 2);
  EXPECT_EQ(loaded->height, 2);
  EXPECT_TRUE(loaded->rgba.empty()) << "decoded before it is drawn";
  EXPECT_EQ(loaded->pixels(), std::vector<std::uint8_t>(std::begin(pixels), std::end(pixels)));

  // Whole up to its size, spoilt after: it loads, and draws clear at that size, saying why.
  std::string bytes;
  {
    // Opened as binary so that no byte is translated, and in a block of its own so the file is
    // closed before the copies are written.
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string cut = (dir / "cut.png").string();
  // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size and end 7
  // bytes into the next chunk. The stream is a temporary, closed at the end of this statement, so
  // the bytes are on disk before the load below.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);  // the signature and the size chunk, no pixels
  engine::Log::clearCapture();
  auto spoilt = ui::loadPngTexture(cut);
  ASSERT_NE(spoilt, nullptr);
  EXPECT_TRUE(engine::Log::captured().empty()) << "its header is sound";
  // Asking for the pixels is what decodes the file and meets the damage. The result still has the
  // 2x2 size from the header, all zero, so whatever uses width and height finds a buffer that
  // matches.
  EXPECT_EQ(spoilt->pixels(), std::vector<std::uint8_t>(2 * 2 * 4, 0));
  const auto spoiltLines = engine::Log::captured();
  ASSERT_EQ(spoiltLines.size(), 1u);
  EXPECT_EQ(spoiltLines[0].level, engine::LogLevel::Error);
  EXPECT_THAT(spoiltLines[0].text, HasSubstr(cut));

  const std::string garbage = (dir / "garbage.png").string();
  std::ofstream(garbage) << "not an image";
  // Here there is no size to fall back on, so the load itself returns null and logs one error
  // naming the path, without waiting for the pixels to be asked for.
  for (const std::string& bad : {garbage, (dir / "missing.png").string()}) {
    engine::Log::clearCapture();
    EXPECT_EQ(ui::loadPngTexture(bad), nullptr);
    const auto lines = engine::Log::captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_THAT(lines[0].text, HasSubstr(bad));
  }
  std::filesystem::remove_all(dir);
}

// [text] ----------------------------------------------------------------------

class UiTextLayout : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use the atlas
  // without checking it for null.
  void SetUp() override {
    atlas = fonts.atlas(ui::kRegularFontPath, 36);
    ASSERT_NE(atlas, nullptr) << "DejaVu Sans is installed with fonts-dejavu-core";
  }
  // Lays out at 1 reference pixel per atlas pixel in a 1000x400 box.
  std::vector<ui::GlyphQuad> lay(std::string_view text, ui::TextStyle style, glm::vec2 box = {1000, 400}) {
    std::vector<ui::GlyphQuad> quads;
    // The line count and the lines go into the fixture and describe the latest call, so a test
    // must read them before it lays out anything else.
    lineCount = ui::layoutText(*atlas, 1.0f, text, style, box, quads, lines);
    return quads;
  }
  // Starts far to the right of any box, so the first glyph replaces it. An empty list gives 1e9,
  // which is no real position.
  static float minX(const std::vector<ui::GlyphQuad>& q) {
    float m = 1e9f;
    for (const auto& g : q) m = std::min(m, g.min.x);
    return m;
  }
  static float minY(const std::vector<ui::GlyphQuad>& q) {
    float m = 1e9f;
    for (const auto& g : q) m = std::min(m, g.min.y);
    return m;
  }
  ui::FontCache fonts;
  const ui::FontAtlas* atlas = nullptr;
  std::vector<ui::TextLine> lines;
  int lineCount = 0;
};

// The sheet is a byte a pixel, the glyphs' coverage, uploaded and drawn as
// white with that alpha (a quarter of an RGBA sheet), where their corners say.
TEST_F(UiTextLayout, TheSheetIsOneByteAPixelOfTheGlyphsCoverage) {
  const engine::UiTexture& sheet = atlas->texture();
  EXPECT_EQ(sheet.format, engine::TexelFormat::Alpha);
  const std::vector<std::uint8_t>& coverage = sheet.pixels();
  // Width times height with no factor of four: a sheet stored as RGBA would fail here.
  ASSERT_EQ(coverage.size(), static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height));
  // Turns the glyph's uv corners into texel bounds and takes the strongest coverage found between
  // them. The maximum is used because the edges of a stroke are smoothed and only partly covered.
  const auto alphaInside = [&](char32_t c) {
    const ui::Glyph& g = atlas->glyph(c);
    int most = 0;
    for (int y = static_cast<int>(g.uvMin.y * static_cast<float>(sheet.height));
         y < static_cast<int>(g.uvMax.y * static_cast<float>(sheet.height)); ++y)
      for (int x = static_cast<int>(g.uvMin.x * static_cast<float>(sheet.width));
           x < static_cast<int>(g.uvMax.x * static_cast<float>(sheet.width)); ++x)
        most = std::max(most, static_cast<int>(coverage[static_cast<std::size_t>(y) * sheet.width + x]));
    return most;
  };
  EXPECT_GT(alphaInside(U'W'), 200) << "the W's strokes are solid";
  EXPECT_EQ(coverage[0], 0) << "the sheet's corner is clear";
}

TEST_F(UiTextLayout, LineBreaksGiveMoreLinesEachOneLineHeightLower) {
  const auto one = lay("Level", {});
  EXPECT_EQ(lineCount, 1);
  const auto three = lay("Level\nLevel\n\nLevel", {});
  EXPECT_EQ(lineCount, 4) << "an empty line counts";
  // The empty third line adds no quads but still takes its height. The third "Level" therefore
  // begins at quad 2 x one.size(), yet sits three line heights below the first.
  ASSERT_EQ(three.size(), one.size() * 3) << "the same glyphs on each line; spaces and breaks draw nothing";
  EXPECT_FLOAT_EQ(three[one.size()].min.y - three[0].min.y, atlas->lineHeight());
  EXPECT_FLOAT_EQ(three[2 * one.size()].min.y - three[0].min.y, 3 * atlas->lineHeight());
  ui::TextStyle spaced;
  spaced.lineSpacing = 1.5f;
  const auto wide = lay("Level\nLevel", spaced);
  EXPECT_FLOAT_EQ(wide[one.size()].min.y - wide[0].min.y, 1.5f * atlas->lineHeight());
}

TEST_F(UiTextLayout, AlignmentMovesTheGlyphs) {
  ui::TextStyle style;
  const auto left = lay("Parked!", style);
  // Copied out now, because the next call to lay overwrites `lines`.
  const float width = lines[0].width;
  ASSERT_GT(width, 50.0f);
  style.align = ui::HorizontalAlign::Center;
  const auto centre = lay("Parked!", style);
  style.align = ui::HorizontalAlign::Right;
  const auto right = lay("Parked!", style);
  // Each alignment shifts the text by its share of the spare width: half of 1000 - width for the
  // centre, all of it for the right. Comparing with the left layout cancels the first glyph's own
  // side bearing.
  EXPECT_NEAR(minX(centre) - minX(left), (1000 - width) / 2, 1e-3f);
  EXPECT_NEAR(minX(right) - minX(left), 1000 - width, 1e-3f);

  style = {};
  const auto top = lay("A\nB", style);
  style.verticalAlign = ui::VerticalAlign::Middle;
  const auto middle = lay("A\nB", style);
  style.verticalAlign = ui::VerticalAlign::Bottom;
  const auto bottom = lay("A\nB", style);
  // Two lines are one line height apart from baseline to baseline, with the ascent above the first
  // and the descent below the second. Twice the line height would be wrong if the font has a gap
  // between lines.
  const float block = atlas->ascent() + atlas->descent() + atlas->lineHeight();
  EXPECT_NEAR(minY(middle) - minY(top), (400 - block) / 2, 1e-3f);
  EXPECT_NEAR(minY(bottom) - minY(top), 400 - block, 1e-3f);
  EXPECT_GT(minY(top), 0.0f);
}

TEST_F(UiTextLayout, WrapBreaksAtSpacesToFitTheWidth) {
  ui::TextStyle style;
  const std::string text = "park the car between the cones";
  lay(text, style, {300, 400});
  EXPECT_EQ(lineCount, 1) << "no wrap: one long line";
  style.wrap = true;
  const auto quads = lay(text, style, {300, 400});
  EXPECT_GT(lineCount, 1);
  for (const ui::TextLine& l : lines) {
    EXPECT_LE(l.width, 300.0f);
    // begin and end are offsets into the text. The space at a break belongs to neither line;
    // counted in, it would widen the line and shift centred or right-aligned text.
    const std::string_view piece = std::string_view(text).substr(l.begin, l.end - l.begin);
    EXPECT_FALSE(piece.starts_with(' ') || piece.ends_with(' ')) << "broken at a space: '" << piece << "'";
  }
  // The limit of 300 applies to the line's measured width. A glyph's quad may reach slightly past
  // that, hence the half pixel.
  for (const auto& q : quads) EXPECT_LE(q.max.x, 300.5f);
  // A word longer than the box is broken inside it.
  lay("Supercalifragilistic", style, {100, 400});
  EXPECT_GT(lineCount, 2);
}

// Texts longer than their box, as the panels hold them: each is drawn just
// small enough to stay inside, wrapped first where the text wraps.
TEST_F(UiTextLayout, ATextTooLongForItsBoxShrinksJustEnoughToFitInside) {
  struct Case {
    const char* text;
    glm::vec2 box;
    bool wrap;
  };
  // The rows cover one long line, wrapped text, broken lines, a single unbreakable word, and a box
  // limited by its height and not its width.
  const Case cases[] = {
      {"Sorry! No, Skip Options is Available", {460, 44}, false},
      {"Sorry! No, Skip Options is Available", {460, 72}, true},
      {"9999999", {90, 48}, false},
      {"LEVEL COMPLETE, AND THE NEXT ONE TOO", {420, 60}, false},
      {"two lines\nof which the second is far longer than the first", {300, 200}, false},
      {"Hey! Welcome New User. This is Beginnner Level, So, hitting will not fail the Level. You have to Learn how "
       "to Avoid the hurdles and park between the white lines",
       {700, 120},
       true},
      {"Supercalifragilisticexpialidocious", {200, 40}, true},
      {"A", {30, 12}, false},  // too short for the line: shrinks to the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.box.x) + "x" + std::to_string(c.box.y));
    ui::TextStyle style;
    style.wrap = c.wrap;
    const float scale = ui::fitScale(*atlas, 1.0f, c.text, style, c.box, lines);
    EXPECT_LT(scale, 1.0f);
    EXPECT_GE(scale, ui::kSmallestFit);
    // layoutText applies the fit by itself, so the quads checked below are already shrunk and no
    // scale is passed in.
    const auto quads = lay(c.text, style, c.box);
    ASSERT_FALSE(quads.empty());
    for (const auto& q : quads) {
      EXPECT_GE(q.min.x, -1.0f);
      EXPECT_GE(q.min.y, -1.0f);
      EXPECT_LE(q.max.x, c.box.x + 1.0f);
      EXPECT_LE(q.max.y, c.box.y + 1.0f);
    }
    // Tight: the glyphs reach at least most of the way across or down the box.
    float right = 0, bottom = 0;
    for (const auto& q : quads) right = std::max(right, q.max.x), bottom = std::max(bottom, q.max.y);
    // Staying inside alone would also pass for a scale that is far too small. One direction is
    // enough, since the text is held by whichever side runs out first.
    EXPECT_TRUE(right > c.box.x * 0.85f || bottom > c.box.y * 0.75f) << "reached " << right << ", " << bottom;
    // Not shrinking draws past the box.
    style.shrinkToFit = false;
    // Shows that every row really overflows its box at full size. Otherwise the checks above could
    // pass on a text that had no need to shrink.
    EXPECT_EQ(ui::fitScale(*atlas, 1.0f, c.text, style, c.box, lines), 1.0f);
    float unfitRight = 0, unfitBottom = 0;
    for (const auto& q : lay(c.text, style, c.box))
      unfitRight = std::max(unfitRight, q.max.x), unfitBottom = std::max(unfitBottom, q.max.y);
    EXPECT_TRUE(unfitRight > c.box.x + 1 || unfitBottom > c.box.y + 1);
  }
}

TEST_F(UiTextLayout, ATextThatFitsKeepsItsSizeAndAWrappedOneBreaksBeforeItShrinks) {
  ui::TextStyle style;
  const auto fitted = lay("Parked!", style, {400, 60});
  EXPECT_EQ(ui::fitScale(*atlas, 1.0f, "Parked!", style, {400, 60}, lines), 1.0f);
  style.shrinkToFit = false;
  const auto asIs = lay("Parked!", style, {400, 60});
  ASSERT_EQ(fitted.size(), asIs.size());
  // Compared exactly, not nearly: with a scale of 1 the fitting must leave the glyph positions
  // untouched.
  for (std::size_t i = 0; i < fitted.size(); ++i) EXPECT_EQ(fitted[i].max, asIs[i].max);

  // Two lines' room: the wrap uses it at full size.
  style = {};
  style.wrap = true;
  // High enough for two lines with 2 pixels to spare, and too narrow for the text on one line.
  // Shrinking before wrapping would give a scale below 1 here.
  const glm::vec2 twoLines{260, atlas->ascent() + atlas->descent() + atlas->lineHeight() + 2};
  EXPECT_EQ(ui::fitScale(*atlas, 1.0f, "park the car here", style, twoLines, lines), 1.0f);
  lay("park the car here", style, twoLines);
  EXPECT_EQ(lineCount, 2);

  // A box with no room at all draws the text as it is rather than nothing.
  EXPECT_EQ(ui::fitScale(*atlas, 1.0f, "Parked!", style, {0, 0}, lines), 1.0f);
}

TEST_F(UiTextLayout, UnknownCharactersAndBrokenBytesDrawAsQuestionMarks) {
  const auto question = lay("?", {});
  ASSERT_EQ(question.size(), 1u);
  // The euro sign is three bytes but one character, so it must give one question mark and not
  // three. The byte 0xFF cannot occur in UTF-8 and must still use up exactly one glyph.
  for (std::string_view s : {std::string_view("\xE2\x82\xAC"), std::string_view("\xFF")}) {  // a euro sign, a bad byte
    const auto q = lay(s, {});
    ASSERT_EQ(q.size(), 1u);
    // Equal uv corners mean the same picture in the atlas, so this compares the glyph drawn and
    // not just the number of quads.
    EXPECT_EQ(q[0].uvMin, question[0].uvMin);
  }
  const auto accented = lay("\xC3\xA9", {});  // é is baked
  ASSERT_EQ(accented.size(), 1u);
  EXPECT_NE(accented[0].uvMin, question[0].uvMin);
}

class UiText : public UiFixture {};

TEST_F(UiText, GlyphsAreRebakedForTheWindowScale) {
  ui::Text* text = nullptr;
  build([&](World& w) {
    text = &element(w, canvas(w), "Title", {0, 0}, {800, 200}).addComponent<ui::Text>();
    text->text = "H";
    text->fontSize = 60;
  });
  struct Case {
    glm::vec2 window;
    int atlasPixels;
  };
  std::set<const engine::UiTexture*> atlases;
  // The 60 reference pixels become 60 x 1280 / 1920 = 40 in the smaller window. The third row
  // returns to the first size and must find the first atlas again.
  for (const Case& c : {Case{{1920, 1080}, 60}, Case{{1280, 720}, 40}, Case{{1920, 1080}, 60}}) {
    input.windowSize = c.window;
    frame();
    const engine::UiDrawList& l = system.drawList();
    ASSERT_EQ(l.batches.size(), 1u);
    ASSERT_EQ(l.vertices.size(), 4u);
    const float height = l.vertices[2].position.y - l.vertices[0].position.y;
    // The two sizes expect heights of about 43.7 and 29.2, much further apart than the tolerance,
    // so an H left at the wrong scale would be noticed.
    const float capHeight = 0.729f * static_cast<float>(c.atlasPixels);  // DejaVu's 'H' is 0.729 em tall
    EXPECT_NEAR(height, capHeight, 1.5f) << "drawn at the window's size, one texel per pixel";
    // Collected by address: a second atlas baked for the repeated size would appear as a third
    // entry.
    atlases.insert(l.textures[l.batches[0].texture]);
  }
  EXPECT_EQ(atlases.size(), 2u) << "one atlas per pixel size, kept for reuse";
  EXPECT_EQ(system.fonts().atlasCount(), 2u);
}

// A text is laid out again only when something it is laid out from changes:
// each change below must show in the very next frame, and undoing it must
// give back the first picture.
TEST_F(UiText, EachChangeToATextShowsInTheNextFrame) {
  ui::Text* text = nullptr;
  ui::Rect* rect = nullptr;
  build([&](World& w) {
    Object& o = element(w, canvas(w), "Count", {0, 0}, {800, 200});
    rect = o.getComponent<ui::Rect>();
    text = &o.addComponent<ui::Text>();
    text->text = "park the car";
  });
  // Runs a frame first and then copies the positions, so each call sees the picture made after the
  // latest change.
  const auto positions = [&] {
    frame();
    std::vector<glm::vec2> out;
    for (const engine::UiVertex& v : system.drawList().vertices) out.push_back(v.position);
    return out;
  };
  const std::vector<glm::vec2> first = positions();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(positions(), first) << "nothing changed, nothing moves";
  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  // The undo steps write back the defaults of size 36 and left alignment, which the builder never
  // set. Changing either default would break the comparison with the first picture.
  const Change changes[] = {
      {"text", [&] { text->text = "park the van"; }, [&] { text->text = "park the car"; }},
      {"size", [&] { text->fontSize = 48; }, [&] { text->fontSize = 36; }},
      {"box",
       [&] {
         // Left-aligned and unwrapped, the text shows a narrower box only by shrinking into it, so
         // this row relies on shrinkToFit being on by default.
         rect->anchorAt({0, 0}, {0, 0}, {120, 200});
       },
       [&] {
         rect->anchorAt({0, 0}, {0, 0}, {800, 200});
       }},
      {"align", [&] { text->align = ui::HorizontalAlign::Right; }, [&] { text->align = ui::HorizontalAlign::Left; }},
      {"wrap",
       [&] {
         // The text fits on one line in the 800 box, where wrapping alone would move nothing, so
         // the box is narrowed along with it.
         text->wrap = true, rect->anchorAt({0, 0}, {0, 0}, {150, 200});
       },
       [&] {
         text->wrap = false, rect->anchorAt({0, 0}, {0, 0}, {800, 200});
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    EXPECT_NE(positions(), first);
    c.undo();
    EXPECT_EQ(positions(), first);
  }
}

TEST_F(UiText, MissingFontIsLoggedOnceAndDrawsNothing) {
  ui::Text* text = nullptr;
  build([&](World& w) {
    Object& root = canvas(w);
    text = &element(w, root, "Broken", {0, 0}, {800, 200}).addComponent<ui::Text>();
    text->text = "Hello";
    text->setFont("/nonexistent/fonts/Missing.ttf");
    element(w, root, "Box", {0, 300}, {10, 10}).addComponent<ui::Image>();
  });
  // Three frames try the missing font again and again, so a failure that was not remembered would
  // log more than one error.
  step(3);
  const auto errors = logTexts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("/nonexistent/fonts/Missing.ttf"));
  // A text without its font must not stop the elements after it: the image's four vertices are
  // still there.
  EXPECT_EQ(system.drawList().vertices.size(), 4u) << "only the image";
  // Choosing bold takes the text off the missing path, so a font that failed earlier does not
  // leave the text blank for good.
  text->setBold(true);
  frame();
  EXPECT_GT(system.drawList().vertices.size(), 4u) << "the bold face draws";
}

TEST_F(UiText, ActiveTextsListsPathsAndTextsOfActiveObjects) {
  Object* hidden = nullptr;
  ui::Text* level = nullptr;
  build([&](World& w) {
    Object& root = canvas(w);
    Object& info = element(w, root, "InfoPanel", {0, 0}, {500, 500});
    level = &element(w, info, "Text", {0, 0}, {100, 50}).addComponent<ui::Text>();
    level->text = "Level 3";
    hidden = &element(w, root, "Pause", {0, 0}, {500, 500});
    element(w, *hidden, "Title", {0, 0}, {100, 50}).addComponent<ui::Text>().text = "Paused";
    // Only the parent is switched off. The title's own object is untouched, so its absence from
    // the list shows that ancestors count too.
    hidden->setActive(false);
  });
  using Entry = std::pair<std::string, std::string>;
  // A path names the objects from the canvas down, joined by slashes. The list is read from the
  // world without a frame having run, so it does not depend on anything being drawn.
  EXPECT_THAT(ui::UiSystem::activeTexts(world), testing::ElementsAre(Entry{"Canvas/InfoPanel/Text", "Level 3"}));
  engine::setField(*level, "text", engine::FieldValue(std::string("Level 4")));
  hidden->setActive(true);
  EXPECT_THAT(ui::UiSystem::activeTexts(world),
              testing::ElementsAre(Entry{"Canvas/InfoPanel/Text", "Level 4"}, Entry{"Canvas/Pause/Title", "Paused"}));
}

TEST(UiReport, ControlsReportTheirInteractableFlagAndFieldsByName) {
  World w;
  Object& o = w.createObject("Controls");
  auto& button = o.addComponent<ui::Button>();
  auto& slider = o.addComponent<ui::Slider>();
  auto& group = o.addComponent<ui::OpacityGroup>();
  engine::setField(button, "interactable", engine::FieldValue(false));
  engine::ComponentDetails details;
  button.reportDetails(details);
  EXPECT_TRUE(details.hasInteractable);
  EXPECT_FALSE(details.interactable);
  // The range is set before the value, so that 1 already lies within it when written. The field
  // then reads 1, the value itself, and not its 0.25 share of the range.
  slider.setRange(0, 4);
  slider.setValue(1);
  EXPECT_FLOAT_EQ(std::get<float>(slider.classInfo()->findField("value")->get(slider).value), 1.0f);
  engine::setField(group, "alpha", engine::FieldValue(0.25f));
  EXPECT_FLOAT_EQ(group.alpha, 0.25f);
  // The registry finds a class by this exact text, so renaming one of them breaks any lookup that
  // still uses the old name.
  for (const char* name : {"Text", "Image", "Button", "Toggle", "Slider", "OpacityGroup", "PanelMotion", "Canvas"})
    EXPECT_NE(engine::ClassRegistry::find(name), nullptr) << name;
}

}  // namespace
