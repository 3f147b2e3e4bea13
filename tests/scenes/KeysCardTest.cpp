// The keys card in the menu: reached from the options card and back, a key
// rebound there shown, stored and bound in the input, the defaults restored,
// Escape giving up a wait before it goes back a card, no wait left behind by
// a card gone away, what was bound shown again after a restart, and its way
// in clear of the options card's own controls.
#include "scenes/KeysCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/PlayerOptions.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/input/BindingsText.h"
#include "engine/input/InputNames.h"
#include "engine/ui/Rect.h"
#include "services/SqlitePreferenceStore.h"
#include "support/KeyPress.h"
#include "support/MenuSceneFixture.h"
#include "support/StoreTestSupport.h"

namespace {

using engine::Action;
using engine::Key;
using Place = menu::KeyRemap::Place;

class KeysCardInMenu : public testing_support::MenuSceneFixture {
 protected:
  // Settings, then MORE OPTIONS, then KEYS AND BUTTONS, each pressed as a tap and left to come to rest.
  void openKeysCard() {
    startMenu();
    runUntilMenuAtRest();
    animator().SettingsAnimator("in");
    runGameSeconds(1.6);
    tap(scene.options.open);
    tap(scene.options.keys.open);
    ASSERT_TRUE(up(keysCard().panel));
  }
  void tap(const engine::Ref<engine::ui::Button>& button) {
    ASSERT_TRUE(button->object().activeInHierarchy()) << button->object().path() << " is not on screen";
    button->press();
    runGameSeconds(2.1);  // the card going out is gone, the one coming in at rest
  }
  // A key down for one frame, as at the keyboard.
  void press(Key key) {
    testing_support::pressForAFrame(runtime.input, key, [this] { step(); });
  }
  static bool up(const engine::Ref<engine::ui::PanelMotion>& panel) {
    return panel->object().activeSelf() && panel->state() == engine::ui::PanelMotion::State::AtRest;
  }

  scenes::KeysCard& keysCard() { return *scene.options.keys.card.get(); }
  menu::KeyRemap& remap() { return *keysCard().remap.get(); }
  engine::ui::Button& place(Action a, const char* column) {
    const std::string path = "Canvas/KeysPanel/ListArea/RemapList/" + std::string(engine::actionName(a)) + "/" + column;
    engine::Object* o = world.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<engine::ui::Button>();
  }
  std::string shown(Action a, Place p) {
    return remap().placeTexts[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)]->text;
  }
  std::string storedKeys(platform::PreferenceStore& store) { return core::readText(store, core::options::KeyBindings); }
};

TEST_F(KeysCardInMenu, AKeyReboundOnTheCardIsShownStoredAndBoundAndTheDefaultsComeBack) {
  openKeysCard();
  EXPECT_FALSE(up(scene.options.panel)) << "the options card made way";
  EXPECT_EQ(shown(Action::Handbrake, Place::FirstKey), "Space");

  place(Action::Handbrake, "Key").press();
  EXPECT_EQ(shown(Action::Handbrake, Place::FirstKey), "Press a key");
  press(Key::H);
  EXPECT_FALSE(remap().waiting());
  EXPECT_EQ(shown(Action::Handbrake, Place::FirstKey), "H");
  EXPECT_EQ(runtime.input.bindings.of(Action::Handbrake).keys[0], Key::H);
  EXPECT_NE(storedKeys(prefs).find("Handbrake=H,None"), std::string::npos) << storedKeys(prefs);

  world.findByPath("Canvas/KeysPanel/ListArea/RemapList/RestoreDefaults")->getComponent<engine::ui::Button>()->press();
  EXPECT_EQ(runtime.input.bindings, engine::defaultBindings());
  EXPECT_EQ(shown(Action::Handbrake, Place::FirstKey), "Space");
  EXPECT_EQ(storedKeys(prefs), engine::keyBindingsText(engine::defaultBindings()));

  tap(scene.options.keys.back);
  EXPECT_TRUE(up(scene.options.panel)) << "BACK goes back to the options card";
  EXPECT_FALSE(scene.options.keys.panel->object().activeSelf());
  EXPECT_FALSE(scene.ui.animator->setingsPanel->object().activeSelf()) << "one card back, not two";
}

// Escape gives up a wait first, and only then goes back, one card a press,
// as everywhere in the menu.
TEST_F(KeysCardInMenu, EscapeGivesUpAWaitBeforeItGoesBackACard) {
  openKeysCard();
  place(Action::Pause, "Other key").press();
  ASSERT_TRUE(remap().waiting());
  press(Key::Escape);
  EXPECT_FALSE(remap().waiting());
  EXPECT_EQ(shown(Action::Pause, Place::SecondKey), "-");
  runGameSeconds(2.1);
  EXPECT_TRUE(up(scene.options.keys.panel)) << "the wait given up, the card stays";
  EXPECT_EQ(runtime.input.bindings, engine::defaultBindings());

  press(Key::Escape);
  runGameSeconds(2.1);
  EXPECT_TRUE(up(scene.options.panel));
  EXPECT_FALSE(scene.options.keys.panel->object().activeSelf());
  press(Key::Escape);
  runGameSeconds(2.1);
  EXPECT_TRUE(up(scene.ui.animator->setingsPanel)) << "and on back to the settings card";
}

// A wait left open by a card gone away would take the next key pressed
// anywhere in the game: closing gives it up at once, and hiding the card
// (however it went) gives it up too.
TEST_F(KeysCardInMenu, NoWaitOutlivesTheCard) {
  openKeysCard();
  place(Action::Throttle, "Key").press();
  scene.options.keys.back->press();
  EXPECT_FALSE(remap().waiting()) << "given up as the card starts out";
  press(Key::J);
  EXPECT_EQ(runtime.input.bindings, engine::defaultBindings()) << "a key pressed while the card slides out";
  runGameSeconds(2.1);

  keysCard().OpenCard();
  runGameSeconds(2.1);
  place(Action::Throttle, "Key").press();
  scene.options.keys.panel->object().setActive(false);
  EXPECT_FALSE(remap().waiting()) << "hidden without its BACK";
  press(Key::J);
  EXPECT_EQ(runtime.input.bindings, engine::defaultBindings());
  EXPECT_EQ(storedKeys(prefs), "");
}

// What the card bound is kept on disk: the game closed and started again
// (the same store file opened anew, a fresh input, the menu built again)
// shows and binds it.
TEST_F(KeysCardInMenu, WhatTheCardBoundIsShownAfterARestart) {
  testsupport::TempDir dir;
  const auto openDisk = [&] {
    auto disk = services::SqlitePreferenceStore::open(dir.path() / "prefs.sqlite3", {.catalogue = core::catalogueKind});
    core::Prefs(*disk).set(core::keys::Privacy, 1);
    return disk;
  };
  auto disk = openDisk();
  world.provide<platform::PreferenceStore>(disk.get());
  openKeysCard();
  place(Action::Handbrake, "Key").press();
  press(Key::H);
  ASSERT_EQ(runtime.input.bindings.of(Action::Handbrake).keys[0], Key::H);

  disk.reset();
  disk = openDisk();
  world.provide<platform::PreferenceStore>(disk.get());
  runtime.input.bindings = engine::defaultBindings();
  world.loadSceneNow(0);
  runUntilMenuAtRest();
  animator().SettingsAnimator("in");
  runGameSeconds(1.6);
  tap(scene.options.open);
  tap(scene.options.keys.open);
  EXPECT_EQ(shown(Action::Handbrake, Place::FirstKey), "H");
  EXPECT_EQ(runtime.input.bindings.of(Action::Handbrake).keys[0], Key::H);
  EXPECT_NE(storedKeys(*disk).find("Handbrake=H,None"), std::string::npos) << storedKeys(*disk);
}

// A control hidden under another cannot be tapped: on the options card
// (with its new way in) and on the keys card, no control lies over another,
// nor under the title's ribbon.
struct KeysCardBox {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  bool overlaps(const KeysCardBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};
KeysCardBox keysCardBoxOf(const engine::Object& o) {
  glm::vec2 corners[4];
  o.getComponent<engine::ui::Rect>()->worldCorners(corners);
  KeysCardBox box;
  for (const glm::vec2& c : corners) {
    box.left = std::min(box.left, c.x);
    box.right = std::max(box.right, c.x);
    box.top = std::min(box.top, c.y);
    box.bottom = std::max(box.bottom, c.y);
  }
  return box;
}
void keysCardControlsUnder(const engine::Object& o, std::vector<const engine::Object*>& out) {
  if (!o.activeSelf()) return;
  if (o.getComponent<engine::ui::Button>() || o.getComponent<engine::ui::Toggle>() ||
      o.getComponent<engine::ui::Slider>() || o.name() == "Ribbon")
    out.push_back(&o);
  for (const engine::Object* child : o.children()) keysCardControlsUnder(*child, out);
}

TEST_F(KeysCardInMenu, NoControlOfTheOptionsOrTheKeysCardLiesOverAnother) {
  openKeysCard();
  for (const char* path : {"Canvas/OptionsPanel", "Canvas/KeysPanel"}) {
    SCOPED_TRACE(path);
    engine::Object& card = *world.findByPath(path);
    card.setActive(true);
    step();
    std::vector<const engine::Object*> controls;
    keysCardControlsUnder(card, controls);
    ASSERT_GT(controls.size(), 4u) << "the walk found no controls to compare";
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(keysCardBoxOf(*controls[i]).overlaps(keysCardBoxOf(*controls[j])))
            << controls[i]->path() << " and " << controls[j]->path();
  }
}

}  // namespace
