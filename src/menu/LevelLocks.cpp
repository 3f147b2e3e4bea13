/*
 * Keeps a lock shape, a tick and a hint line in step with whether each level button can be
 * pressed. onStart pairs buttons with locks, reads the passed count once and draws everything;
 * from then on onUpdate compares the buttons with the remembered states and calls refresh at the
 * first difference. refresh rewrites the remembered states along with the shapes, so one change is
 * acted on once.
 */
#include "menu/LevelLocks.h"

#include <algorithm>
#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "platform/PreferenceStore.h"

namespace menu {

void LevelLocks::describe(engine::ClassBuilder<LevelLocks>& c) {
  c.name("LevelLocks");
  CURBSIDE_FIELD(c, buttons);
  CURBSIDE_FIELD(c, locks);
  CURBSIDE_FIELD(c, passedMarks);
  CURBSIDE_FIELD(c, hint);
}
CURBSIDE_REGISTER_CLASS(LevelLocks)

void LevelLocks::onStart() {
  if (locks.size() != buttons.size())
    engine::Log::error("LevelLocks on '" + object().name() + "': " + std::to_string(buttons.size()) +
                       " level buttons but " + std::to_string(locks.size()) + " locks; the extra ones are left alone");
  // The shorter list sets the size and both loops run over `shown_`, so with 5 buttons and 3 locks
  // entries 0 to 2 are handled.
  shown_.assign(std::min(locks.size(), buttons.size()), false);
  passed_ = core::Prefs(world().service<platform::PreferenceStore>()).get(core::keys::LevelPassed);
  refresh();
}

void LevelLocks::onUpdate() {
  for (std::size_t i = 0; i < shown_.size(); ++i)
    if (buttons[i] && buttons[i]->interactable != shown_[i]) {
      refresh();
      return;
    }
}

void LevelLocks::refresh() {
  int firstLocked = 0;  // a level number; 0: none locked
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const bool open = buttons[i] && buttons[i]->interactable;
    shown_[i] = open;
    if (locks[i]) locks[i]->setActive(!open);
    if (i < passedMarks.size() && passedMarks[i]) passedMarks[i]->setActive(open && static_cast<int>(i) + 1 <= passed_);
    if (!open && firstLocked == 0) firstLocked = static_cast<int>(i) + 1;
  }
  if (!hint) return;
  // With entries 0 to 2 open and entry 3 closed, firstLocked is 4 and the hint names levels 3 and
  // 4. Level 1 has no level before it, hence its own text.
  if (firstLocked > 1)
    hint->text = "Pass level " + std::to_string(firstLocked - 1) + " to open level " + std::to_string(firstLocked);
  else if (firstLocked == 1)
    hint->text = "Level 1 opens when the game starts";
  else
    hint->text.clear();
}

}  // namespace menu
