#include "services/AdScreen.h"

#include <cmath>
#include <utility>

#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputState.h"

namespace services {
namespace {

// Steps of 1/60 s add up to a little less or more than a whole length: an
// ad of 5 s ends in its 300th frame, not the 301st.
constexpr double kTimeEpsilon = 1e-6;

int wholeSecondsLeft(double remaining) { return static_cast<int>(std::ceil(remaining - kTimeEpsilon)); }

}  // namespace

AdScreen::AdScreen(engine::World& world) : world_(world), overlay_(world) {}

AdScreen::~AdScreen() {
  // A screen that goes with an ad still up leaves the game as it found it;
  // the ad's `ended` does not run, as nothing is left to report to.
  if (current_) releaseTheGame(*current_);
}

bool AdScreen::show(FullScreenAd ad, std::function<void(AdEnding)> ended) {
  if (current_) return false;
  current_.emplace(Showing{std::move(ad), std::move(ended), 0, world_.time().frame});
  holdTheGame(*current_);
  overlay_.showAd(current_->ad.network, current_->ad.ad, [this] { close(); });
  overlay_.update(wholeSecondsLeft(remaining()), closable());
  return true;
}

double AdScreen::remaining() const {
  if (!current_) return 0;
  const double left = current_->ad.length - current_->elapsed;
  return left > 0 ? left : 0;
}

bool AdScreen::closable() const {
  if (!current_) return false;
  const FullScreenAd& ad = current_->ad;
  // A skip time at or past the length: the ad runs to its end.
  return ad.skipAfter < ad.length && current_->elapsed + kTimeEpsilon >= ad.skipAfter;
}

void AdScreen::close() {
  if (!closable()) return;
  end(current_->elapsed + kTimeEpsilon >= current_->ad.length ? AdEnding::Watched : AdEnding::Skipped);
}

void AdScreen::advance(double realSeconds) {
  if (!current_) return;
  if (realSeconds > 0) current_->elapsed += realSeconds;
  if (current_->elapsed + kTimeEpsilon >= current_->ad.length) {
    end(AdEnding::Watched);
    return;
  }
  overlay_.update(wholeSecondsLeft(remaining()), closable());
}

void AdScreen::input(engine::World& world) {
  if (!current_) return;
  if (current_->shownInFrame != world.time().frame) advance(world.time().frameStep);
  engine::InputState* in = world.findService<engine::InputState>();
  if (!current_ || !in) return;
  if ((in->keyPressed(engine::Key::Escape) || in->padBackPressed) && closable()) {
    // The player pressed it to close the ad: the game's own Escape (its
    // pause) must not see the same press once the ad is gone.
    in->keysPressed[static_cast<std::size_t>(engine::Key::Escape)] = false;
    in->padBackPressed = false;
    close();
  }
}

void AdScreen::end(AdEnding how) {
  // Off the screen before `ended` runs: it may show the next ad at once.
  Showing ending = std::move(*current_);
  current_.reset();
  overlay_.hideAd();
  releaseTheGame(ending);
  if (ending.ended) ending.ended(how);
}

void AdScreen::holdTheGame(Showing& showing) {
  showing.wasHeld = world_.held();
  world_.setHeld(true);
  if (engine::AudioSystem* audio = world_.findService<engine::AudioSystem>()) {
    showing.wasMuted = audio->muted();
    audio->setMuted(true);
  }
}

void AdScreen::releaseTheGame(const Showing& showing) {
  world_.setHeld(showing.wasHeld);
  if (engine::AudioSystem* audio = world_.findService<engine::AudioSystem>()) audio->setMuted(showing.wasMuted);
}

std::uint32_t AdScreen::showBanner(BannerStrip strip) {
  strip.id = nextBannerId_++;
  overlay_.addBanner(strip.id, strip.network, strip.size, strip.top);
  banners_.push_back(std::move(strip));
  return banners_.back().id;
}

void AdScreen::hideBanner(std::uint32_t id) {
  overlay_.removeBanner(id);
  std::erase_if(banners_, [id](const BannerStrip& b) { return b.id == id; });
}

}  // namespace services
