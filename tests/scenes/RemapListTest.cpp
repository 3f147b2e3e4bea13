// The remap list: choosing a place waits for the next key or button and
// binds it there, in the input and the store; a key bound again leaves the
// action that had it; Escape gives up the wait; the defaults come back.
#include "scenes/RemapList.h"

#include <gtest/gtest.h>

#include "core/PlayerOptions.h"
#include "engine/input/BindingsText.h"
#include "support/UiFixture.h"

namespace {

using engine::Action;
using engine::Key;
using engine::PadButton;
using Place = menu::KeyRemap::Place;

class RemapListTest : public ui_testing::UiFixture {
 protected:
  // `storedKeys`: what the store holds before the list is built.
  explicit RemapListTest(const std::string& storedKeys = "") {
    if (!storedKeys.empty()) core::writeText(prefs, core::options::KeyBindings, storedKeys);
    build([this](engine::World& w) {
      engine::Object& area = element(w, canvas(w), "Area", {100, 100}, {1000, 620});
      list.emplace(scenes::buildRemapList(area));
    });
    frame();
  }

  std::string shown(Action a, Place p) const {
    return list->remap.placeTexts[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)]->text;
  }
  void choose(Action a, Place p) { list->places[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)]->press(); }
  std::string storedKeys() { return core::readText(prefs, core::options::KeyBindings); }

  std::optional<scenes::RemapList> list;
};

TEST_F(RemapListTest, ShowsEveryActionsKeysAndButton) {
  EXPECT_EQ(shown(Action::Throttle, Place::FirstKey), "Up");
  EXPECT_EQ(shown(Action::Throttle, Place::SecondKey), "W");
  EXPECT_EQ(shown(Action::Handbrake, Place::SecondKey), "-");
  EXPECT_EQ(shown(Action::Pause, Place::Button), "Start");
  EXPECT_EQ(shown(Action::CameraView, Place::FirstKey), "C");
  EXPECT_EQ(shown(Action::Screenshot, Place::FirstKey), "F12");
}

TEST_F(RemapListTest, ChoosingAPlaceBindsTheNextKeyInTheInputAndTheStore) {
  choose(Action::Throttle, Place::FirstKey);
  EXPECT_EQ(shown(Action::Throttle, Place::FirstKey), "Press a key");
  frame();  // nothing pressed: still waiting
  EXPECT_TRUE(list->remap.waiting());
  frame([](engine::InputState& in) { in.keyDown(Key::I); });
  EXPECT_FALSE(list->remap.waiting());
  EXPECT_EQ(input.bindings.of(Action::Throttle).keys[0], Key::I);
  EXPECT_EQ(shown(Action::Throttle, Place::FirstKey), "I");
  EXPECT_NE(storedKeys().find("Throttle=I,W"), std::string::npos) << storedKeys();

  // W goes to the brake: the throttle keeps I alone.
  choose(Action::Brake, Place::FirstKey);
  frame([](engine::InputState& in) { in.keyDown(Key::W); });
  EXPECT_EQ(input.bindings.of(Action::Brake).keys[0], Key::W);
  EXPECT_EQ(input.bindings.of(Action::Throttle).keys[1], Key::Count);
  EXPECT_EQ(shown(Action::Throttle, Place::SecondKey), "-");
  EXPECT_NE(storedKeys().find("Throttle=I,None"), std::string::npos) << storedKeys();
}

TEST_F(RemapListTest, EscapeGivesUpAndFullscreenIsNotTaken) {
  choose(Action::Pause, Place::FirstKey);
  frame([](engine::InputState& in) { in.keyDown(Key::F11); });
  EXPECT_TRUE(list->remap.waiting()) << "F11 is the window's";
  frame([](engine::InputState& in) { in.keyDown(Key::Escape); });
  EXPECT_FALSE(list->remap.waiting());
  EXPECT_FALSE(input.keyPressed(Key::Escape)) << "taken, so the menu does not go back as well";
  EXPECT_EQ(input.bindings, engine::defaultBindings());
  EXPECT_EQ(shown(Action::Pause, Place::FirstKey), "Escape");
  EXPECT_EQ(storedKeys(), "") << "nothing changed, nothing written";

  // A card closed while waiting leaves no wait behind.
  choose(Action::Pause, Place::FirstKey);
  list->remap.object().setActive(false);
  EXPECT_FALSE(list->remap.waiting());
  list->remap.object().setActive(true);
  EXPECT_EQ(shown(Action::Pause, Place::FirstKey), "Escape");
}

TEST_F(RemapListTest, AButtonPlaceWaitsForAPadButtonAndTheDefaultsComeBack) {
  choose(Action::Handbrake, Place::Button);
  EXPECT_EQ(shown(Action::Handbrake, Place::Button), "Press a button");
  frame([](engine::InputState& in) { in.keyDown(Key::K); });
  EXPECT_TRUE(list->remap.waiting()) << "a key is no button";
  frame([](engine::InputState& in) { in.padButtonDown(PadButton::North); });
  EXPECT_EQ(input.bindings.of(Action::Handbrake).button, PadButton::North);
  EXPECT_EQ(shown(Action::CameraView, Place::Button), "-") << "north left the camera view";
  EXPECT_NE(core::readText(prefs, core::options::PadBindings).find("Handbrake=North"), std::string::npos);

  list->restoreDefaults->press();
  EXPECT_EQ(input.bindings, engine::defaultBindings());
  EXPECT_EQ(shown(Action::Handbrake, Place::Button), "South");
  EXPECT_EQ(shown(Action::CameraView, Place::Button), "North");
  EXPECT_EQ(storedKeys(), engine::keyBindingsText(engine::defaultBindings()));
  EXPECT_EQ(core::readText(prefs, core::options::PadBindings), engine::padBindingsText(engine::defaultBindings()));
}

// The list shows and keeps what the store holds, though the input had not
// read it yet (the menu is the first scene of a run).
class RemapListOverAStore : public RemapListTest {
 protected:
  RemapListOverAStore() : RemapListTest("Pause=P") {}
};

TEST_F(RemapListOverAStore, ShowsTheStoredBindingsAndKeepsTheOthersWhenOneIsRebound) {
  EXPECT_EQ(shown(Action::Pause, Place::FirstKey), "P");
  choose(Action::Throttle, Place::FirstKey);
  frame([](engine::InputState& in) { in.keyDown(Key::I); });
  EXPECT_NE(storedKeys().find("Pause=P,None"), std::string::npos) << storedKeys();
  EXPECT_NE(storedKeys().find("Throttle=I,W"), std::string::npos) << storedKeys();
}

}  // namespace
