#pragma once
// A video that cannot be shown says so on screen: an offer button whose
// network has no rewarded video ready at the press brings up a short line,
// "No video available right now", for a few seconds of real time (a failed
// level runs at a time scale of 0.0001, so game time would keep it up for
// hours). Bound before the show on the offer buttons of both scenes:
//   "NoVideoNotice.OspreyVideo", "NoVideoNotice.KestrelVideo".
// A press while a video is ready says nothing; a second press while the line
// shows keeps it up for the full time again.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"

namespace level {

inline constexpr const char* kNoVideoText = "No video available right now";

class NoVideoNotice : public engine::Behaviour {
 public:
  engine::ObjectRef notice;  // the line; hidden until a press finds no video
  float showFor = 2.5f;      // s of real time

  static void describe(engine::ClassBuilder<NoVideoNotice>& c);
  void OspreyVideo();
  void KestrelVideo();

  void onStart() override;
  void onUpdate() override;

 private:
  void sayIfNotReady(bool ready);
  double hideAt_ = -1;  // unscaled time; negative while hidden
};

}  // namespace level
