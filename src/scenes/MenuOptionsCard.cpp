/*
 * Builds the options card from a table of option descriptions and keeps its controls in step with
 * the preference store. The builder turns each layout slot into a heading or a row, and a row's
 * callbacks know the row only by its index in `rows`. A player's change runs from the control
 * through changed() to the store, and the value that the write returns is shown again. refresh()
 * runs the other way when the card is enabled, with showing_ set so that moving a slider is not
 * taken for a change. Sliders with steps work in step numbers, so values are converted both ways.
 */
#include "scenes/MenuOptionsCard.h"

#include "scenes/TiltNeutralButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Object.h"
#include "platform/PreferenceStore.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"
#include "scenes/OptionsCardLayout.h"

namespace scenes {
namespace {

using namespace interface_kit;
namespace ui = engine::ui;
using core::OptionInfo;
using core::OptionKind;

// These numbers depend on each other and on the size in menuCardLook(). Seven rows at a pitch of
// 64 from y 100 put the last one at 484 to 540 of 700, which leaves the foot for the page arrows
// and buttons. The columns span 40 to 720 and 780 to 1460 of 1500.
constexpr int kColumns = 2;
constexpr int kRowsPerColumn = 7;
constexpr float kFirstRowY = 100;
constexpr float kRowPitch = 64;
constexpr glm::vec2 kRowSize{680, 56};
constexpr float kColumnX[kColumns] = {40, 780};
constexpr float kArrowWidth = 64;

TextLook labelLook() {
  return {.fontSize = 32, .color = palette::text, .align = ui::HorizontalAlign::Left, .bold = false};
}

// How many steps a slider's track has; 0 for a slider without steps.
int sliderSteps(const OptionInfo& option) {
  // Rounded, not cut, because a float quotient may land just under the whole number. From 0.5 to 2
  // by 0.25 there are 1.5 / 0.25 = 6 steps.
  return option.step > 0 ? static_cast<int>(std::lround((option.max - option.min) / option.step)) : 0;
}
// With steps the slider counts from 0: in a range from 0.5 by 0.25, the value 1.25 sits at 0.75 /
// 0.25 = 3. A stored value between two steps goes to the nearer one.
float sliderPosition(const OptionInfo& option, float value) {
  return sliderSteps(option) > 0 ? std::round((value - option.min) / option.step) : value;
}
// The inverse of sliderPosition(): position 3 gives 0.5 + 3 * 0.25 = 1.25 again.
float optionValueAt(const OptionInfo& option, float position) {
  return sliderSteps(option) > 0 ? option.min + position * option.step : position;
}

// A slider's value with as many decimals as its step has (0.25: two; 0.5: one).
int decimalsOf(float step) {
  if (step <= 0) return 2;
  int decimals = 0;
  // Multiplies by ten until the step is whole to within 0.001, which absorbs float error: 0.25,
  // 2.5, 25 takes two rounds. The limit of three ends the loop for a step such as 1/3.
  for (float scaled = step; decimals < 3 && std::fabs(scaled - std::round(scaled)) > 1e-3f; scaled *= 10) ++decimals;
  return decimals;
}
std::string sliderText(const OptionInfo& option, float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimalsOf(option.step), static_cast<double>(value));
  return buffer;
}

// A value below zero reads as choice 0, and one past the last label shows as its bare number, so 5
// with three choices gives "5".
std::string choiceText(const OptionInfo& option, float value) {
  const auto index = static_cast<std::size_t>(std::max(value, 0.0f));
  return index < option.choices.size() ? std::string(option.choices[index]) : std::to_string(index);
}

// The row's own controls, by kind; each reports back to the card by its index.
void buildToggleRow(engine::Object& row, OptionRow& out, const engine::Ref<OptionsCard>& card, std::size_t index) {
  ui::Toggle& toggle = checkBox(row, "Toggle", std::string(out.option->label), {0, 0.5f}, {0, 0}, kRowSize, 32);
  toggle.onValueChanged([card, index](bool on) {
    if (card) card->changed(index, on ? 1.0f : 0.0f);
  });
  out.toggle = engine::refTo(toggle);
}

void buildChoiceRow(engine::Object& row, OptionRow& out, const engine::Ref<OptionsCard>& card, std::size_t index) {
  text(row, "Label", std::string(out.option->label), labelLook(), {0, 0.5f}, {0, 0}, {330, kRowSize.y});
  const ButtonLook arrow{palette::slate, 36, std::nullopt};
  ui::Button& previous = labelledButton(row, "Previous", "<", arrow, {0, 0.5f}, {340, 0}, {kArrowWidth, kRowSize.y});
  // The value fills the room between the arrows: it starts at 340 + 64 = 404 and is 680 - 340 -
  // 128 = 212 wide, so it ends at 616, where Next begins.
  out.value = engine::refTo(text(row, "Value", "", TextLook{.fontSize = 32, .color = palette::gold}, {0, 0.5f},
                                 {340 + kArrowWidth, 0}, {kRowSize.x - 340 - 2 * kArrowWidth, kRowSize.y}));
  ui::Button& next = labelledButton(row, "Next", ">", arrow, {1, 0.5f}, {0, 0}, {kArrowWidth, kRowSize.y});
  previous.onPress([card, index] {
    if (card) card->stepChoice(index, -1);
  });
  next.onPress([card, index] {
    if (card) card->stepChoice(index, 1);
  });
  out.previous = engine::refTo(previous);
  out.next = engine::refTo(next);
}

void buildSliderRow(engine::Object& row, OptionRow& out, const engine::Ref<OptionsCard>& card, std::size_t index) {
  const OptionInfo& option = *out.option;
  text(row, "Label", std::string(option.label), labelLook(), {0, 0.5f}, {0, 0}, {300, kRowSize.y});
  ui::Slider& slider = trackSlider(row, "Slider", {0, 0.5f}, {316, 0}, {250, 44});
  const int steps = sliderSteps(option);
  if (steps > 0) {
    slider.setRange(0, static_cast<float>(steps));
    slider.setWholeNumbers(true);
  } else {
    slider.setRange(option.min, option.max);
  }
  out.value = engine::refTo(
      text(row, "Value", "", TextLook{.fontSize = 32, .color = palette::gold}, {1, 0.5f}, {0, 0}, {96, kRowSize.y}));
  // `option` is the entry that out.option points to, not part of the caller's local row, so the
  // capture holds for as long as that entry lives; it must outlive the card. Hooked up after the
  // range is set, so setting the range cannot report a change.
  slider.onValueChanged([card, index, &option](float position) {
    if (card) card->changed(index, optionValueAt(option, position));
  });
  out.slider = engine::refTo(slider);
}

using RowBuilder = void (*)(engine::Object&, OptionRow&, const engine::Ref<OptionsCard>&, std::size_t);
// The enum's value is the index, so the order must follow OptionKind's enumerators, and a new kind
// needs its builder in the matching place.
constexpr RowBuilder kRowBuilders[] = {buildToggleRow, buildChoiceRow, buildSliderRow};  // by OptionKind

// Pages are made on demand, with any that are missing before the one asked for. The number counts
// from 0 but the object names from 1.
engine::Object& pageOf(engine::Object& card, OptionsCard& options, int page) {
  while (static_cast<int>(options.pages.size()) <= page) {
    engine::Object& made = filler(card, "Page" + std::to_string(options.pages.size() + 1));
    options.pages.push_back(made.ref());
  }
  return *options.pages[static_cast<std::size_t>(page)].get();
}

// Call this once the pages exist: their number decides here whether the arrows show at all. The
// arrows may ask for a page beyond either end, since showPage() clamps.
void buildPageControls(engine::Object& card, OptionsCard& options, const engine::Ref<OptionsCard>& self) {
  engine::Object& controls = filler(card, "PageControls");
  const ButtonLook arrow{palette::slate, 44, std::nullopt};
  ui::Button& previous = labelledButton(controls, "Previous", "<", arrow, {0.5f, 1}, {-170, -46}, {100, 90});
  options.pageLabel = engine::refTo(text(controls, "Page", "", TextLook{.fontSize = 36, .color = palette::mutedText},
                                         {0.5f, 1}, {0, -46}, {200, 90}));
  ui::Button& next = labelledButton(controls, "Next", ">", arrow, {0.5f, 1}, {170, -46}, {100, 90});
  previous.onPress([self] {
    if (self) self->showPage(self->page() - 1);
  });
  next.onPress([self] {
    if (self) self->showPage(self->page() + 1);
  });
  options.pageControls = controls.ref();
  controls.setActive(options.pages.size() > 1);
}

}  // namespace

// The class name and operations given here are the ones the buttons' bindings spell, as in
// "OptionsCard.OpenCard", so a rename has to reach both.
void OptionsCard::describe(engine::ClassBuilder<OptionsCard>& c) {
  c.name("OptionsCard");
  CURBSIDE_OPERATION(c, OpenCard);
  CURBSIDE_OPERATION(c, CloseCard);
  CURBSIDE_FIELD(c, panel);
  CURBSIDE_FIELD(c, settingsPanel);
}
CURBSIDE_REGISTER_CLASS(OptionsCard)

void swapMenuCards(presentation::UIAnimator* mover, const engine::Ref<ui::PanelMotion>& leaving,
                   const engine::Ref<ui::PanelMotion>& coming) {
  if (!mover) return;
  mover->startRoutine(presentation::panelTransition(leaving, presentation::kOut, kMenuCardWaits));
  mover->startRoutine(presentation::panelTransition(coming, presentation::kIn, kMenuCardWaits));
}

// The settings card goes out as the options come in, and back the other way.
void OptionsCard::OpenCard() { swapMenuCards(mover.get(), settingsPanel, panel); }

void OptionsCard::CloseCard() { swapMenuCards(mover.get(), panel, settingsPanel); }

void OptionsCard::refresh() {
  auto& store = world().service<platform::PreferenceStore>();
  showing_ = true;
  for (const OptionRow& row : rows) show(row, core::readOption(store, *row.option));
  showing_ = false;
}

void OptionsCard::show(const OptionRow& row, float value) {
  const OptionInfo& option = *row.option;
  // A row holds references only to the controls its kind has, so these checks pick the right ones;
  // a toggle has no value text.
  if (ui::Toggle* toggle = row.toggle.get()) toggle->setIsOnWithoutNotify(value != 0);
  if (ui::Slider* slider = row.slider.get()) {
    // Restored rather than cleared: during refresh() the flag is already set and must stay so for
    // the rows still to come.
    const bool was = showing_;
    showing_ = true;  // moving the slider to show a value is no change of the player's
    slider->setValue(sliderPosition(option, value));
    showing_ = was;
  }
  if (ui::Text* text = row.value.get())
    text->text = option.kind == OptionKind::Slider ? sliderText(option, value) : choiceText(option, value);
}

void OptionsCard::changed(std::size_t row, float value) {
  // The index check also covers a control that reports while it is being built, before its row has
  // joined `rows`.
  if (showing_ || row >= rows.size()) return;
  const float written = core::writeOption(world().service<platform::PreferenceStore>(), *rows[row].option, value);
  show(rows[row], written);
  // Announced for whatever applies an option at once (the interface scale).
  world().recordEvent("option=" + std::string(rows[row].option->name));
}

// Steps from the stored choice, not from the text on the card. The second `+ count` is there
// because % keeps the sign in C++: with max 3, going back from 0 gives (-1 % 4 + 4) % 4 = 3.
void OptionsCard::stepChoice(std::size_t row, int by) {
  if (row >= rows.size()) return;
  const OptionInfo& option = *rows[row].option;
  const int count = static_cast<int>(option.max) + 1;
  const int now = static_cast<int>(core::readOption(world().service<platform::PreferenceStore>(), option));
  changed(row, static_cast<float>(((now + by) % count + count) % count));
}

void OptionsCard::showPage(int page) {
  // Without a page the upper bound below would be -1, under the lower one, which std::clamp does
  // not allow.
  if (pages.empty()) return;
  page_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (engine::Object* p = pages[i].get()) p->setActive(static_cast<int>(i) == page_);
  if (ui::Text* label = pageLabel.get()) label->text = std::to_string(page_ + 1) + " / " + std::to_string(pages.size());
}

PanelLook menuCardLook() {
  // The settings card's size and place, so one follows the other.
  constexpr glm::vec2 kCardSize{1500, 700};
  // Half the top band's height centres the card in the room under that band, and 22 more sets it a
  // little lower.
  return {kCardSize,
          palette::slate,
          slide(ui::Edge::Bottom, 0.45f, ui::Easing::EaseOutCubic),
          slide(ui::Edge::Bottom, 0.35f, ui::Easing::EaseInCubic),
          {0.5f, 0.5f},
          {0, kTopBandHeight * 0.5f + 22}};
}

// Needs a live animator, canvas and settings panel. No option value is read here: the value texts
// start empty and refresh() fills them when the component is enabled.
MenuOptionsCard buildMenuOptionsCard(const MenuInterface& menu, std::span<const core::OptionInfo> table) {
  presentation::UIAnimator& animator = *menu.animator.get();
  engine::Object& canvas = *menu.canvas.get();
  Panel p = titledPanel(canvas, "OptionsPanel", "MORE OPTIONS", menuCardLook());
  auto& options = p.object.addComponent<OptionsCard>();
  const engine::Ref<OptionsCard> self = engine::refTo(options);

  const OptionCardLayout layout = layOutOptionCard(table, kColumns, kRowsPerColumn);
  for (const OptionCardSlot& slot : layout.slots) {
    engine::Object& page = pageOf(p.object, options, slot.page);
    const glm::vec2 at{kColumnX[slot.column], kFirstRowY + kRowPitch * static_cast<float>(slot.row)};
    // A slot without an option is a section heading, which takes up a row's place in the column.
    if (!slot.option) {
      TextLook heading{.fontSize = 34, .color = palette::mutedText, .align = ui::HorizontalAlign::Left};
      text(page, "Heading" + std::string(sectionHeading(slot.section)), std::string(sectionHeading(slot.section)),
           heading, {0, 0}, at, kRowSize);
      continue;
    }
    engine::Object& row = element(page, std::string(slot.option->name), {0, 0}, at, kRowSize);
    OptionRow made;
    made.option = slot.option;
    // The index the row will have once pushed below. The callbacks keep it, so rows must not be
    // reordered or removed later.
    const std::size_t index = options.rows.size();
    kRowBuilders[static_cast<std::size_t>(slot.option->kind)](row, made, self, index);
    options.rows.push_back(made);
  }
  buildPageControls(p.object, options, self);
  // Comes after buildPageControls(), which makes the label that this call fills in.
  options.showPage(0);

  options.panel = engine::refTo(p.motion);
  options.settingsPanel = animator.setingsPanel;
  options.mover = menu.animator;

  MenuOptionsCard made;
  made.panel = options.panel;
  made.card = self;
  made.open = engine::refTo(labelledButton(animator.setingsPanel->object(), "MoreOptions", "MORE OPTIONS",
                                           ButtonLook{palette::blue, 30, std::nullopt}, {1, 0}, {-40, 14}, {300, 64}));
  made.open->addBinding("OptionsCard.OpenCard", options);
  made.back = engine::refTo(labelledButton(p.object, "Back", "BACK", ButtonLook{palette::green, 44, std::nullopt},
                                           {1, 1}, {-40, -36}, {300, 100}));
  made.back->addBinding("OptionsCard.CloseCard", options);
  // Controls that are actions rather than stored rows sit along the foot of
  // every page, opposite the way back.
  buildSetNeutralButton(
      p.object, {.label = "Set neutral", .anchor = {0, 1}, .at = {40, -36}, .size = {300, 100}, .fontSize = 38});
  made.keys = buildMenuKeysCard(menu, p.motion);
  return made;
}

}  // namespace scenes
