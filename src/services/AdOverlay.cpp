/*
 * Draws ads with interface objects under two canvases, one for the full-screen ad and one for the
 * banner strips, both built on first use. showAd fills in the texts and resets the remembered
 * countdown and close state; update compares against these and touches only what differs; hideAd
 * deactivates the screen and leaves its objects for the next ad. Banners are separate objects,
 * found again by id. The world owns all these objects and the overlay holds refs to them, so the
 * world must outlive the overlay.
 */
#include "services/AdOverlay.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace services {
namespace {

namespace ui = engine::ui;
using engine::Color;

struct Title {
  std::string_view name;
  std::string_view title;
};
constexpr Title kNetworks[] = {{"kestrel", "Kestrel"}, {"osprey", "Osprey"}, {"merlin", "Merlin"}};
constexpr Title kKinds[] = {{"image", "Image"},
                            {"video", "Video"},
                            {"rewarded", "Rewarded video"},
                            {"interstitial", "Interstitial"},
                            {"banner", "Banner"}};

// A linear search over a short table. An unknown name comes back as the caller's own view, so the
// result may live no longer than the characters passed in.
template <std::size_t N>
std::string_view titleIn(const Title (&table)[N], std::string_view name) {
  for (const Title& t : table)
    if (t.name == name) return t.title;
  return name;
}

constexpr Color kBackdrop{0.04f, 0.05f, 0.07f, 0.94f};
constexpr Color kChip{1, 1, 1, 0.14f};
constexpr Color kGold = Color::bytes(255, 200, 64);
constexpr Color kStrip = Color::bytes(236, 238, 242);
constexpr Color kStripText = Color::bytes(40, 44, 52);

// The anchor is a fraction of the parent, with y = 0 at the top, and `at` is the offset from
// there: {1, 0} with {-48, 48} sits 48 in from the top right corner.
engine::Object& element(engine::Object& parent, const char* name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  engine::Object& o = parent.world().createObject(name, &parent);
  o.addComponent<ui::Rect>().anchorAt(anchor, at, size);
  return o;
}

// The text gets a child object of its own that fills the parent, so the parent can carry an image
// behind it.
ui::Text& text(engine::Object& parent, const char* name, std::string words, float fontSize, Color color, bool bold) {
  engine::Object& o = parent.world().createObject(name, &parent);
  o.addComponent<ui::Rect>().stretch();
  auto& t = o.addComponent<ui::Text>();
  t.text = std::move(words);
  t.fontSize = fontSize;
  t.color = color;
  t.align = ui::HorizontalAlign::Center;
  t.verticalAlign = ui::VerticalAlign::Middle;
  t.setBold(bold);
  return t;
}

ui::Image& image(engine::Object& o, Color color, std::shared_ptr<const engine::UiTexture> sprite) {
  auto& i = o.addComponent<ui::Image>();
  i.color = color;
  i.sprite = std::move(sprite);
  return i;
}

}  // namespace

std::string_view networkTitle(std::string_view network) { return titleIn(kNetworks, network); }
std::string_view adKindTitle(std::string_view ad) { return titleIn(kKinds, ad); }

AdOverlay::AdOverlay(engine::World& world) : world_(world) {}

AdOverlay::~AdOverlay() {
  // The objects are the world's; their close control calls back into the
  // screen that owns this overlay, so they go with it.
  for (engine::ObjectRef* o : {&screen_, &bannerCanvas_})
    if (engine::Object* object = o->get()) object->destroy();
}

engine::Object& AdOverlay::makeCanvas(const char* name, int sortOrder) {
  engine::Object& root = world_.createObject(name);
  root.addComponent<ui::Canvas>().sortOrder = sortOrder;
  root.addComponent<ui::Rect>();
  // Without this a scene change would take the canvas along; with it, the destructor has to remove
  // the canvas.
  world_.keepAcrossScenes(root);
  // Made once and shared by the card, the countdown, the close control and the banners' badges.
  if (!rounded_) rounded_ = ui::roundedPanelTexture(128, 128, 24);
  return root;
}

void AdOverlay::makeFullScreen() {
  engine::Object& root = makeCanvas("AdScreen", kFullScreenAdSortOrder);
  screen_ = root.ref();

  engine::Object& backdrop = world_.createObject("Backdrop", &root);
  backdrop.addComponent<ui::Rect>().stretch();
  image(backdrop, kBackdrop, nullptr).blocksPointer = true;

  engine::Object& card = element(root, "Card", {0.5f, 0.5f}, {0, 0}, {1100, 420});
  image(card, kChip, rounded_);
  // In the card's height of 420 the title takes 40 to 240 and the network line, 50 up from the
  // bottom, 250 to 370, so the two never overlap.
  engine::Object& titleBox = element(card, "Title", {0.5f, 0.0f}, {0, 40}, {1000, 200});
  text(titleBox, "Text", "AD", 170, kGold, true);
  engine::Object& subtitleBox = element(card, "Network", {0.5f, 1.0f}, {0, -50}, {1000, 120});
  subtitle_ = engine::refTo(text(subtitleBox, "Text", "", 60, Color::white(), false));

  engine::Object& clock = element(root, "Countdown", {0.0f, 0.0f}, {48, 48}, {130, 130});
  image(clock, kChip, rounded_);
  countdown_ = engine::refTo(text(clock, "Text", "", 72, Color::white(), true));

  engine::Object& close = element(root, "Close", {1.0f, 0.0f}, {-48, 48}, {260, 130});
  image(close, Color::white(), rounded_);
  auto& button = close.addComponent<ui::Button>();
  button.onPress([this] {
    if (onClose_) onClose_();
  });
  text(close, "Text", "Skip", 60, kStripText, true);
  close_ = engine::refTo(button);
  closeObject_ = close.ref();
}

void AdOverlay::showAd(std::string_view network, std::string_view ad, std::function<void()> onClose) {
  if (!screen_) makeFullScreen();
  onClose_ = std::move(onClose);
  if (ui::Text* t = subtitle_.get()) {
    t->text.assign(networkTitle(network));
    t->text.append(" \u00b7 ");
    t->text.append(adKindTitle(ad));
  }
  // No countdown shows -1, so the update below is sure to write the text, even for 0.
  shownSeconds_ = -1;
  shownClosable_ = true;  // so that the first update hides the control
  update(0, false);
  // Activated last, so that the previous ad's texts and close control are not seen.
  screen_->setActive(true);
}

void AdOverlay::update(int secondsLeft, bool closable) {
  if (secondsLeft != shownSeconds_) {
    shownSeconds_ = secondsLeft;
    if (ui::Text* t = countdown_.get()) t->text = std::to_string(secondsLeft);  // short: no allocation
  }
  if (closable != shownClosable_) {
    shownClosable_ = closable;
    if (engine::Object* o = closeObject_.get()) o->setActive(closable);
    // Hidden and not interactable change together, so a control that is not offered takes no press
    // either.
    if (ui::Button* b = close_.get()) b->interactable = closable;
  }
}

void AdOverlay::hideAd() {
  onClose_ = nullptr;
  if (engine::Object* o = screen_.get()) o->setActive(false);
}

// The strip hangs on the top or bottom edge by its anchor alone. The badge and the name are sized
// from its height, so they scale with the banner.
void AdOverlay::addBanner(std::uint32_t id, std::string_view network, glm::vec2 size, bool top) {
  if (!bannerCanvas_) bannerCanvas_ = makeCanvas("AdBanners", kAdBannerSortOrder).ref();
  engine::Object& strip = element(*bannerCanvas_.get(), "Banner", {0.5f, top ? 0.0f : 1.0f}, {0, 0}, size);
  // The id is added afterwards because element takes a plain C string: id 7 becomes "Banner7".
  strip.setName("Banner" + std::to_string(id));
  image(strip, kStrip, nullptr).blocksPointer = true;  // a tap on an ad is the ad's
  // A height of zero or less would give the badge and the font no size or a negative one.
  const float height = std::max(size.y, 1.0f);
  engine::Object& badge = element(strip, "Badge", {0.0f, 0.5f}, {height * 0.15f, 0}, {height * 0.9f, height * 0.6f});
  image(badge, kGold, rounded_);
  text(badge, "Text", "Ad", height * 0.4f, kStripText, true);
  // For a strip of 320 by 50 the badge spans 7.5 to 52.5 from the left, and the name, 250 wide and
  // moved right by 25, spans 60 to 310, clear of the badge.
  engine::Object& name = element(strip, "Network", {0.5f, 0.5f}, {height * 0.5f, 0}, {size.x - height * 1.4f, height});
  text(name, "Text", std::string(networkTitle(network)), height * 0.5f, kStripText, true);
  banners_.push_back(Banner{id, strip.ref()});
}

// The object goes first, as the entry holds the only ref by which to find it. An unknown id
// changes nothing.
void AdOverlay::removeBanner(std::uint32_t id) {
  for (Banner& b : banners_)
    if (b.id == id)
      if (engine::Object* o = b.object.get()) o->destroy();
  std::erase_if(banners_, [id](const Banner& b) { return b.id == id; });
}

// These three give null until the first showAd has built the screen.
const ui::Text* AdOverlay::countdownText() const { return countdown_.get(); }
const ui::Text* AdOverlay::networkText() const { return subtitle_.get(); }
engine::Object* AdOverlay::closeControl() const { return closeObject_.get(); }

}  // namespace services
