#pragma once
// The game's screen as the ad networks use it: one full-screen ad at a time
// laid over the game, and banner strips at the screen's edges.
//
// While a full-screen ad shows, the game beneath it holds (no game time, no
// steps, no physics, no routines; the frame counter, input, posted work and
// drawing go on) and its sound is muted; both come back as they were when the
// ad ends. The ad ends by itself once its length has run (watched to the end),
// or when the player closes it (its close control, Escape, a gamepad's back
// button) once its skip time has passed: before its length that is a skip.
// Its length runs in real time: the screen is one of the world's systems and
// advances itself by each frame's unscaled step, so a headless run at 60 steps
// a second counts 60 a second, and a test's world.frame() moves it too.
//
// Game thread only. The networks' workers never touch it: they post to the
// game's thread first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/FrameSystem.h"
#include "services/AdOverlay.h"

namespace engine {
class World;
}

namespace services {

struct FullScreenAd {
  std::string network;   // "kestrel", "osprey", "merlin": shown on the ad
  std::string ad;        // "image", "video", "rewarded"...
  double length = 5;     // s until it ends by itself
  double skipAfter = 5;  // s before it may be closed; at or past `length`: only at its end
};

enum class AdEnding { Watched, Skipped };

struct BannerStrip {
  std::uint32_t id = 0;
  std::string network;
  glm::vec2 size{320, 50};  // in the interface's units
  bool top = false;         // else at the bottom edge
};

// Its owner adds it to the world in the Ui slot, after the interface, so
// that a press on its close control (which the interface delivers) comes
// before its own look at Escape and the gamepad's back button.
class AdScreen : public engine::FrameSystem {
 public:
  explicit AdScreen(engine::World& world);
  ~AdScreen() override;
  AdScreen(const AdScreen&) = delete;
  AdScreen& operator=(const AdScreen&) = delete;

  // Shows the ad unless one shows already; `ended` runs once, on the game's
  // thread, when it ends. Returns false (and never runs `ended`) when another
  // ad holds the screen.
  bool show(FullScreenAd ad, std::function<void(AdEnding)> ended);
  bool showing() const { return current_.has_value(); }
  const FullScreenAd* current() const { return current_ ? &current_->ad : nullptr; }
  double elapsed() const { return current_ ? current_->elapsed : 0; }
  // Seconds left on the ad's countdown; 0 when none shows.
  double remaining() const;
  bool closable() const;
  // The player's close: ends the ad if its skip time has passed.
  void close();
  // Each frame, from its place among the world's systems, with the frame's unscaled step.
  void advance(double realSeconds);
  // The frame system's input phase: the ad moves on by the frame's step
  // (World's frameStep, which a hold leaves as it is), except in the frame it
  // was shown in; then Escape or the back button close it (the press is the
  // ad's: the game beneath does not see it).
  void input(engine::World& world) override;

  // Banner strips: shown until hidden; ids are never reused.
  std::uint32_t showBanner(BannerStrip strip);
  void hideBanner(std::uint32_t id);
  const std::vector<BannerStrip>& banners() const { return banners_; }

  // How it is drawn (AdOverlay.h): for tests and screenshots.
  const AdOverlay& overlay() const { return overlay_; }

 private:
  struct Showing {
    FullScreenAd ad;
    std::function<void(AdEnding)> ended;
    double elapsed = 0;
    std::int64_t shownInFrame = 0;
    bool wasHeld = false;   // the world's hold and the sound's mute before
    bool wasMuted = false;  // the ad, given back when it ends
  };
  void end(AdEnding how);
  void holdTheGame(Showing& showing);
  void releaseTheGame(const Showing& showing);

  engine::World& world_;
  AdOverlay overlay_;
  std::optional<Showing> current_;
  std::vector<BannerStrip> banners_;
  std::uint32_t nextBannerId_ = 1;
};

}  // namespace services
