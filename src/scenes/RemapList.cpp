/*
 * Lays out a table of buttons, a row per action and a column per place, and ties it to a KeyRemap
 * on the root object. A press goes to choose with the row's action and the column's place, while
 * placeTexts gives the KeyRemap the buttons' labels. Widths and heights are shares of look.size,
 * so the table scales with it.
 */
#include "scenes/RemapList.h"

#include <string>

#include "engine/World.h"
#include "engine/input/InputNames.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using glm::vec2;
using menu::KeyRemap;
using namespace interface_kit;
namespace ui = engine::ui;

constexpr vec2 kTopLeft{0, 0};
// The columns' shares of the width: the action's name, then each place.
constexpr float kNameShare = 0.31f, kGapShare = 0.02f;
constexpr std::array<const char*, KeyRemap::kPlaces> kPlaceHeadings{"Key", "Other key", "Gamepad"};
// A heading, a row per action and the restore button.
constexpr float kRows = static_cast<float>(engine::kActionCount) + 2.5f;

}  // namespace

RemapList buildRemapList(engine::Object& area, const RemapListLook& look) {
  engine::Object& root = element(area, "RemapList", kTopLeft, {0, 0}, look.size);
  auto& remap = root.addComponent<KeyRemap>();
  RemapList list{remap, {}, {}};
  const engine::Ref<KeyRemap> remapRef = engine::refTo(remap);

  // kRows is one heading row, the action rows and 1.5 rows for the foot; the restore button takes
  // 1.2 of those, which leaves 0.3 of a row clear above it.
  const float rowHeight = look.size.y / kRows;
  const float gap = look.size.x * kGapShare;
  const float nameWidth = look.size.x * kNameShare;
  // At a width of 1000 the name takes 310 and each gap 20, so three places get (1000 - 310 - 60) /
  // 3 = 210 each. They start at 330, 560 and 790, and the last ends at 1000.
  const float placeWidth = (look.size.x - nameWidth - gap * KeyRemap::kPlaces) / KeyRemap::kPlaces;
  const auto placeX = [&](std::size_t p) { return nameWidth + gap + static_cast<float>(p) * (placeWidth + gap); };
  const TextLook heading{look.fontSize * 0.85f, palette::mutedText, ui::HorizontalAlign::Center, true};
  const TextLook name{look.fontSize, palette::text, ui::HorizontalAlign::Left, true};

  for (std::size_t p = 0; p < KeyRemap::kPlaces; ++p)
    text(root, std::string("Heading") + kPlaceHeadings[p], kPlaceHeadings[p], heading, kTopLeft, {placeX(p), 0},
         {placeWidth, rowHeight});

  for (std::size_t a = 0; a < engine::kActionCount; ++a) {
    const auto action = static_cast<engine::Action>(a);
    const std::string actionName(engine::actionName(action));
    const float y = rowHeight * static_cast<float>(a + 1);
    engine::Object& row = element(root, actionName, kTopLeft, {0, y}, {look.size.x, rowHeight});
    text(row, "Name", std::string(engine::actionLabel(action)), name, kTopLeft, {0, 0}, {nameWidth, rowHeight});
    for (std::size_t p = 0; p < KeyRemap::kPlaces; ++p) {
      const auto place = static_cast<KeyRemap::Place>(p);
      ui::Button& button = labelledButton(row, kPlaceHeadings[p], "", {palette::slate, look.fontSize, std::nullopt},
                                          kTopLeft, {placeX(p), rowHeight * 0.06f}, {placeWidth, rowHeight * 0.88f});
      // The handler keeps a Ref and looks it up at each press, so once the KeyRemap is gone a
      // press does nothing.
      button.onPress([remapRef, action, place] {
        if (KeyRemap* r = remapRef.get()) r->choose(action, place);
      });
      list.places[a][p] = engine::refTo(button);
      if (engine::Object* label = button.object().findChild("Label"))
        if (auto* shown = label->getComponent<ui::Text>()) remap.placeTexts[a][p] = engine::refTo(*shown);
    }
  }

  ui::Button& restore =
      labelledButton(root, "RestoreDefaults", "Restore defaults", {palette::blue, look.fontSize, std::nullopt},
                     {0.5f, 1}, {0, 0}, {look.size.x * 0.42f, rowHeight * 1.2f});
  restore.addBinding("KeyRemap.RestoreDefaults", remap);
  list.restoreDefaults = engine::refTo(restore);
  // Comes last because placeTexts is complete only now, and the place buttons were built with
  // empty captions.
  remap.refresh();
  return list;
}

}  // namespace scenes
