/*
 * Renders a fixed table of advertising pictures to PNG files, one headless world per picture.
 * writeHouseAds() makes a host whose window has the picture's size, registers buildHouseAd() as
 * its only scene, loads it, steps one frame and takes a screenshot. buildHouseAd() lays out the
 * card, the texts and the car from drawCar(), on a canvas whose reference size equals the
 * picture's, so layout units correspond to pixels.
 */
#include "tools/HouseAds.h"

#include <array>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"
#include "host/GameHost.h"
#include "scenes/InterfaceKit.h"

namespace tools {
namespace {

using namespace scenes::interface_kit;
using engine::Color;
using engine::Object;
using glm::vec2;

// A null detail does more than leave out a line: buildHouseAd() takes it as the mark of an icon
// and picks the icon's sizes and offsets by it.
struct HouseAd {
  const char* file;
  vec2 size;  // pixels, and the canvas's reference size
  Color background, car;
  const char* invitation;
  const char* detail;  // a third line on the full-screen pictures; nullptr on icons
};

constexpr std::array<HouseAd, 5> kHouseAds{{
    {"houseIcon1.png", {256, 256}, palette::blue, palette::orange, "Play more levels", nullptr},
    {"houseIcon2.png", {256, 256}, palette::purple, palette::green, "45 levels", nullptr},
    {"houseIcon3.png", {256, 256}, palette::slate, palette::red, "Park it perfectly", nullptr},
    {"houseFull1.png", {1280, 720}, palette::blue, palette::orange, "Play more levels", "45 courses, 8 cars"},
    {"houseFull2.png", {1280, 720}, palette::green, palette::gold, "Park it perfectly", "Play more levels"},
}};

// A lighter shade of a paint, for the cabin.
Color lighter(Color c) { return {c.r + (1 - c.r) * 0.3f, c.g + (1 - c.g) * 0.3f, c.b + (1 - c.b) * 0.3f, 1}; }

// A car seen from the side: body, cabin with its windows, two wheels with hubs.
void drawCar(Object& parent, vec2 at, float length, Color paint) {
  // Every part is a fraction of h or length, so the car keeps its proportions at any size. A
  // length of 190 gives h = 57 and a box 190 by 102.6.
  const float h = length * 0.3f;
  Object& car = element(parent, "Car", {0.5f, 0.5f}, at, {length, h * 1.8f});
  roundedImage(element(car, "Cabin", {0.5f, 0}, {-length * 0.04f, 0}, {length * 0.56f, h}), {length * 0.56f, h},
               h * 0.35f, lighter(paint));
  roundedImage(element(car, "Window", {0.5f, 0}, {-length * 0.04f, h * 0.16f}, {length * 0.46f, h * 0.66f}),
               {length * 0.46f, h * 0.66f}, h * 0.22f, palette::chip);
  // The body starts at 0.7h while the cabin is h high, so the two overlap by 0.3h and leave no gap
  // between them.
  roundedImage(element(car, "Body", {0.5f, 0}, {0, h * 0.7f}, {length, h * 0.8f}), {length, h * 0.8f}, h * 0.3f, paint);
  for (const float x : {-length * 0.3f, length * 0.3f}) {
    const float side = h * 0.72f;
    Object& wheel = element(car, "Wheel", {0.5f, 1}, {x, 0}, {side, side});
    // A corner radius of half the side turns the square into a circle; the hub does the same with
    // 0.225, half of its 0.45.
    roundedImage(wheel, {side, side}, side * 0.5f, Color::bytes(24, 26, 32));
    roundedImage(element(wheel, "Hub", {0.5f, 0.5f}, {0, 0}, {side * 0.45f, side * 0.45f}),
                 {side * 0.45f, side * 0.45f}, side * 0.225f, palette::mutedText);
  }
}

void buildHouseAd(engine::World& w, const HouseAd& ad) {
  Object& canvas = buildCanvas(w);
  // Must match the window size set in writeHouseAds(), or the pixel measures below would be
  // scaled.
  canvas.getComponent<engine::ui::Canvas>()->referenceSize = ad.size;
  // 1 for a 256-pixel icon and 2.8125 for a picture 720 high, where a 34-unit title becomes about
  // 96 pixels.
  const float unit = ad.size.y / 256.0f;  // the icon's measures, scaled to the picture
  const bool icon = ad.detail == nullptr;
  roundedImage(filler(canvas, "Card"), ad.size, 0, ad.background);  // square: a PNG keeps no clear corners
  const float titleSize = icon ? 40 : 34 * unit;
  text(canvas, "Name", "CURBSIDE", TextLook{.fontSize = titleSize, .color = palette::text}, {0.5f, 0}, {0, 14 * unit},
       {ad.size.x - 20, titleSize * 1.3f});
  drawCar(canvas, {0, icon ? 6 : -2 * unit}, icon ? 190 : 120 * unit, ad.car);
  const float lineSize = icon ? 30 : 22 * unit;
  // On the full-screen pictures this line sits 44 units above the bottom edge, to leave room for
  // the detail at 18; icons have no detail, so theirs sits at 18.
  text(canvas, "Invitation", ad.invitation, TextLook{.fontSize = lineSize, .color = palette::gold}, {0.5f, 1},
       {0, icon ? -18 : -44 * unit}, {ad.size.x - 20, lineSize * 1.4f});
  if (!icon)
    text(canvas, "Detail", ad.detail, TextLook{.fontSize = 14 * unit, .color = palette::mutedText, .bold = false},
         {0.5f, 1}, {0, -18 * unit}, {ad.size.x - 20, 22 * unit});
}

}  // namespace

bool writeHouseAds(const std::filesystem::path& folder, int& written, std::string& error) {
  // Reset first, so the count covers this call alone whatever the caller passed in.
  written = 0;
  for (const HouseAd& ad : kHouseAds) {
    // The window size is given when the host is made, so pictures of different sizes each need a
    // new host.
    host::HostOptions options;
    options.windowSize = ad.size;
    options.scenes = {};
    host::GameHost host(options);
    engine::World& world = host.world();
    // Capturing ad by reference is enough: it refers to an element of the constant table, which
    // outlives the world.
    world.addScene("HouseAd", [&ad](engine::World& w) { buildHouseAd(w, ad); });
    world.loadSceneNow(0);
    world.frame(engine::World::kHeadlessStep);  // laid out, as in a shot of the game
    const int width = static_cast<int>(ad.size.x), height = static_cast<int>(ad.size.y);
    // The first failure ends the run with the reason in error. Pictures already written stay in
    // the folder: if the third fails, written is 2.
    if (!engine::render::writeScreenshot(world, world.findService<const engine::UiDrawList>(), folder / ad.file, width,
                                         height, error))
      return false;
    ++written;
  }
  return true;
}

}  // namespace tools
