#pragma once
// The line on screen that says progress cannot be saved (a read-only file or
// folder, a full disk), in every scene, for as long as it is so: the store
// says it once in the log, but a player in the window never reads the log.
//
// It lives on a canvas of its own, kept across scene loads and drawn above
// the scenes' canvases, so neither scene's interface has to make room for it.
// Its per-frame step reads the store's cheap saving() flag; the text is
// fetched only when that changes.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace scenes {

class StoreStatusLine : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<StoreStatusLine>& c);

  engine::ObjectRef band;              // the line's strip: inactive while the store saves
  engine::Ref<engine::ui::Text> line;  // on the band: why progress is not saved

  void onStart() override;
  void onUpdate() override;

 private:
  void show(bool saving);
  bool shownSaving_ = true;
};

// Makes the kept "StoreStatus" canvas with its line, for the windowed game.
StoreStatusLine& buildStoreStatusLine(engine::World& world);

}  // namespace scenes
