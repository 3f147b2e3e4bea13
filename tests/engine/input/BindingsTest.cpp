// The player's bindings: one key does one thing, the stored texts read back
// what was written, and a spoiled entry falls back for its action alone with
// a message naming the store key and the entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/BindingsText.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputState.h"

namespace {

using engine::Action;
using engine::Bindings;
using engine::Key;
using engine::PadButton;

// Each key is tried alone: W is released before Up goes down, so the second Throttle check cannot
// pass on W's account.
TEST(Bindings, TheDefaultsDriveWithArrowsAndWasd) {
  engine::InputState input;
  input.keyDown(Key::W);
  EXPECT_TRUE(input.action(Action::Throttle));
  input.keyUp(Key::W);
  input.keyDown(Key::Up);
  EXPECT_TRUE(input.action(Action::Throttle));
  EXPECT_FALSE(input.action(Action::Brake));
  input.padButtonDown(PadButton::South);
  EXPECT_TRUE(input.action(Action::Handbrake));
  EXPECT_TRUE(input.actionPressed(Action::Handbrake));
  // No button-up was sent, so the new frame may end the press but not the hold.
  input.beginFrame();
  EXPECT_TRUE(input.action(Action::Handbrake));
  EXPECT_FALSE(input.actionPressed(Action::Handbrake)) << "a press lasts one frame";
}

// Key::Count and PadButton::Count stand for an empty place. Binding a key takes it from whichever
// place had it, so one key never drives two actions.
TEST(Bindings, AKeyOrButtonBoundAgainLeavesTheActionThatHadIt) {
  Bindings b = engine::defaultBindings();
  b.bindKey(Action::Throttle, 1, Key::A);  // A steered left
  EXPECT_EQ(b.of(Action::Throttle).keys[1], Key::A);
  EXPECT_EQ(b.of(Action::SteerLeft).keys[1], Key::Count);
  EXPECT_EQ(b.of(Action::SteerLeft).keys[0], Key::Left) << "its other key stays";

  // A sits in place 1 from the step above. Binding it to place 0 must clear place 1, or Throttle
  // would hold the same key twice.
  b.bindKey(Action::Throttle, 0, Key::A);  // moved within the action: the other place empties
  EXPECT_EQ(b.of(Action::Throttle).keys[0], Key::A);
  EXPECT_EQ(b.of(Action::Throttle).keys[1], Key::Count);

  b.bindButton(Action::Pause, PadButton::South);
  EXPECT_EQ(b.of(Action::Pause).button, PadButton::South);
  EXPECT_EQ(b.of(Action::Handbrake).button, PadButton::Count);
  EXPECT_NE(b, engine::defaultBindings());
}

// The changes cover a replaced key, an emptied place and buttons moved to other actions, so a
// reader that merely kept the defaults would fail.
TEST(BindingsText, WhatIsWrittenReadsBackForBothDevices) {
  Bindings changed = engine::defaultBindings();
  changed.bindKey(Action::Throttle, 0, Key::I);
  changed.bindKey(Action::Throttle, 1, Key::Count);
  changed.bindKey(Action::Handbrake, 1, Key::LeftShift);
  changed.bindButton(Action::Screenshot, PadButton::Back);
  changed.bindButton(Action::Throttle, PadButton::East);

  // Both reads fill the same object, one the keys and the other the buttons. The final equality
  // holds only if the second read leaves alone what the first one set.
  Bindings read = engine::defaultBindings();
  EXPECT_TRUE(engine::readKeyBindings(engine::keyBindingsText(changed), "KeyBindings", read).empty());
  EXPECT_TRUE(engine::readPadBindings(engine::padBindingsText(changed), "PadBindings", read).empty());
  EXPECT_EQ(read, changed);
  // Pins the stored form: places in order with a comma between them, and None for an empty one, so
  // that place 1 is not lost.
  EXPECT_NE(engine::keyBindingsText(changed).find("Throttle=I,None"), std::string::npos);

  // Every action, key and button has a name that reads back to it.
  for (std::size_t a = 0; a < engine::kActionCount; ++a)
    EXPECT_EQ(engine::actionNamed(engine::actionName(static_cast<Action>(a))), static_cast<Action>(a));
  // The loop runs up to and including Count, since an empty place is written by name too and must
  // read back as empty.
  for (std::size_t k = 0; k <= static_cast<std::size_t>(Key::Count); ++k)
    EXPECT_EQ(engine::keyNamed(engine::keyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
  for (std::size_t p = 0; p <= static_cast<std::size_t>(PadButton::Count); ++p)
    EXPECT_EQ(engine::padButtonNamed(engine::padButtonName(static_cast<PadButton>(p))), static_cast<PadButton>(p));
}

TEST(BindingsText, ASpoiledEntryFallsBackForItsActionAloneAndIsNamed) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> messageParts;  // one message each, in order
    // Action::Count means there is no default to compare.
    Action spoiled;                         // keeps its default
  };
  // Each row sets one bad entry beside a good Handbrake=H. Where the bad entry names no known
  // action, Throttle is simply absent from the text and must stay at its default. In the last row
  // the first Handbrake entry wins and the repeat is reported.
  const Case cases[] = {
      {"a key the game does not know",
       "Throttle=Banana,W;Handbrake=H",
       {"'Throttle=Banana,W'", "Banana"},
       Action::Throttle},
      {"an action the game does not have", "Fly=Space;Handbrake=H", {"'Fly=Space'", "no action"}, Action::Throttle},
      {"no '='", "Throttle Up;Handbrake=H", {"'Throttle Up'", "no '='"}, Action::Throttle},
      {"three keys", "Throttle=Up,W,I;Handbrake=H", {"'Throttle=Up,W,I'", "more than 2"}, Action::Throttle},
      {"an empty place", "Throttle=Up,;Handbrake=H", {"'Throttle=Up,'", "('')"}, Action::Throttle},
      {"an action twice", "Handbrake=H;Handbrake=J", {"'Handbrake=J'", "second time"}, Action::Count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bindings b = engine::defaultBindings();
    const std::vector<std::string> problems = engine::readKeyBindings(c.text, "KeyBindings", b);
    ASSERT_EQ(problems.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(problems[0].rfind("KeyBindings: ", 0), 0u) << problems[0];
    for (const std::string& part : c.messageParts) EXPECT_NE(problems[0].find(part), std::string::npos) << problems[0];
    // The good entry still counts.
    EXPECT_EQ(b.of(Action::Handbrake).keys[0], Key::H);
    // The repeated Handbrake is left out here: it ends on H from its first entry, not on a
    // default.
    if (c.spoiled != Action::Count) {
      EXPECT_EQ(b.of(c.spoiled), engine::defaultBindings().of(c.spoiled));
    }
  }
}

// The P bound beforehand has to vanish on reading an empty text, which shows that a read replaces
// earlier key bindings instead of adding to them.
TEST(BindingsText, EmptyOrMissingEntriesAreTheDefaultsWithoutAWord) {
  Bindings b = engine::defaultBindings();
  b.bindKey(Action::Pause, 0, Key::P);
  EXPECT_TRUE(engine::readKeyBindings("", "KeyBindings", b).empty());
  EXPECT_EQ(b, engine::defaultBindings()) << "reading starts from the defaults";
  // The trailing "; " leaves a blank entry, which must be passed over without a message.
  EXPECT_TRUE(engine::readPadBindings(" pause = north ; ", "PadBindings", b).empty()) << "case and spaces are forgiven";
  EXPECT_EQ(b.of(Action::Pause).button, PadButton::North);
  EXPECT_EQ(b.of(Action::CameraView).button, PadButton::Count) << "north left the camera view";
  EXPECT_EQ(b.of(Action::Throttle), engine::defaultBindings().of(Action::Throttle)) << "keys untouched";
}

}  // namespace
