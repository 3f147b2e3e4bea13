#pragma once
// What the ad screen looks like: interface objects of its own, over every
// canvas of the game, made the first time they are needed and kept across
// scenes.
//
//  - The full-screen ad: a dark backdrop that keeps every press from the
//    game's interface, "AD" with the network's name and the ad's kind
//    ("Kestrel", "Rewarded video"), a countdown of the whole seconds left at
//    the top left and, once the ad may be closed, its "Skip" control at the
//    top right.
//  - Banner strips: the network's name and an "Ad" badge, centred on the top
//    or bottom edge, each an object of its own until it is hidden.
//
// It only draws: the ad screen decides what shows and for how long. Updates
// write a text only when what it says changes, so a frame allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"

namespace engine {
class Object;
class World;
struct UiTexture;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace services {

// The canvases' sort orders: above every canvas of the game's scenes.
inline constexpr int kAdBannerSortOrder = 900;
inline constexpr int kFullScreenAdSortOrder = 1000;

// "kestrel" -> "Kestrel"; a name the table lacks is shown as it is.
std::string_view networkTitle(std::string_view network);
// "rewarded" -> "Rewarded video", "image" -> "Image", ...
std::string_view adKindTitle(std::string_view ad);

class AdOverlay {
 public:
  explicit AdOverlay(engine::World& world);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // `onClose` runs when the player presses the close control.
  void showAd(std::string_view network, std::string_view ad, std::function<void()> onClose);
  // The countdown's whole seconds and whether the close control is offered.
  void update(int secondsLeft, bool closable);
  void hideAd();

  void addBanner(std::uint32_t id, std::string_view network, glm::vec2 size, bool top);
  void removeBanner(std::uint32_t id);

  // For tests: the texts the full-screen ad shows, and its close control.
  const engine::ui::Text* countdownText() const;
  const engine::ui::Text* networkText() const;
  engine::Object* closeControl() const;

 private:
  struct Banner {
    std::uint32_t id = 0;
    engine::ObjectRef object;
  };
  void makeFullScreen();
  engine::Object& makeCanvas(const char* name, int sortOrder);

  engine::World& world_;
  std::shared_ptr<engine::UiTexture> rounded_;
  engine::ObjectRef screen_;  // the full-screen ad's canvas
  engine::ObjectRef closeObject_;
  engine::Ref<engine::ui::Text> subtitle_, countdown_;
  engine::Ref<engine::ui::Button> close_;
  std::function<void()> onClose_;
  int shownSeconds_ = -1;
  bool shownClosable_ = false;
  engine::ObjectRef bannerCanvas_;
  std::vector<Banner> banners_;
};

}  // namespace services
