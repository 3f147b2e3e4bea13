/*
 * Makes the menu's audio manager and fills the Sound section with the controls it works with. A
 * constant table pairs each row's texts with member pointers into the manager, so one function
 * builds every row and stores references to its parts in the right fields. A second component on
 * the manager's object waits for its creation step, then walks the whole canvas and binds the
 * click to the buttons it finds.
 */
#include "scenes/MenuAudio.h"

#include <iterator>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Object.h"
#include "engine/ui/Rect.h"
#include "scenes/AudioSources.h"
#include "scenes/GameSounds.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using namespace interface_kit;
using presentation::UI_AudioManager;

// The section's heading takes its top; the rows stack under it.
constexpr float kFirstRowY = 76;
// Rows are 112 high, so this pitch leaves 12 between them: the third starts at 76 + 2 * 124 = 324
// and ends at 436.
constexpr float kRowPitch = 124;
constexpr glm::vec2 kRowSize{630, 112};
constexpr glm::vec2 kSwitchSize{124, 84};
constexpr float kFaceSide = 56;
constexpr glm::vec2 kSliderSize{450, 44};

// One row of the section: what it is called, and the manager's fields it fills.
struct SoundRow {
  const char* object;
  const char* label;
  engine::ObjectRef UI_AudioManager::*face;
  engine::ObjectRef UI_AudioManager::*background;
  engine::Ref<engine::ui::Slider> UI_AudioManager::*volume;
  // Bound to the switch by name and called on the manager, so the text has to match the
  // operation's name exactly.
  const char* switchOperation;
};
// The place in this table is the row's place in the section, the first entry on top.
constexpr SoundRow kRows[] = {
    {"MenuMusic", "Menu music", &UI_AudioManager::mainMusicToggle, &UI_AudioManager::mainMusicToggleBG,
     &UI_AudioManager::soundVolume, "UI_AudioManager.mainMusicSwitch"},
    {"GameMusic", "Game music", &UI_AudioManager::gameMusicToggle, &UI_AudioManager::gameMusicToggleBG,
     &UI_AudioManager::gamemusicVolume, "UI_AudioManager.gameMusicSwitch"},
    {"Effects", "Effects", &UI_AudioManager::fxToggle, &UI_AudioManager::fxToggleBG, &UI_AudioManager::fxVolume,
     "UI_AudioManager.FXEffectsSwitch"},
};

void buildSoundRow(engine::Object& section, const SoundRow& row, int index, UI_AudioManager& manager) {
  engine::Object& line =
      element(section, row.object, {0.5f, 0}, {0, kFirstRowY + kRowPitch * static_cast<float>(index)}, kRowSize);
  text(line, "Label", row.label,
       TextLook{.fontSize = 34, .color = palette::text, .align = engine::ui::HorizontalAlign::Left}, {0, 0}, {0, 0},
       {kSliderSize.x, 48});
  // The switch: its background turns green or red, its face shows a tick or a cross.
  engine::Object& toggle = element(line, "Switch", {1, 0.5f}, {0, 0}, kSwitchSize);
  roundedImage(toggle, kSwitchSize, 24, palette::red);
  toggle.addComponent<engine::ui::Button>().addBinding(row.switchOperation, manager);
  engine::Object& face = element(toggle, "Face", {0.5f, 0.5f}, {0, 0}, {kFaceSide, kFaceSide});
  face.addComponent<engine::ui::Image>();
  manager.*row.face = face.ref();
  manager.*row.background = toggle.ref();
  engine::ui::Slider& volume = trackSlider(line, "Volume", {0, 1}, {0, 0}, kSliderSize);
  volume.setRange(0, 1);
  manager.*row.volume = engine::refTo(volume);
}

// Takes `object` itself, then its children, to the bottom of the tree. An earlier click is not
// looked for, so a second walk would bind it again.
void addClicks(engine::Object& object, UI_AudioManager& manager) {
  if (auto* button = object.getComponent<engine::ui::Button>())
    button->addBinding("UI_AudioManager.SoundButtonPress", manager);
  for (engine::Object* child : object.children()) addClicks(*child, manager);
}

// Gives every button of the canvas the click, in its creation step: that
// runs once the whole scene is built, so it finds every button the menu has.
class MenuClicks : public engine::Behaviour {
 public:
  engine::ObjectRef canvas;
  engine::Ref<UI_AudioManager> manager;

  void onCreate() override {
    engine::Object* root = canvas.get();
    UI_AudioManager* clicks = manager.get();
    if (root && clicks) addClicks(*root, *clicks);
  }
};

}  // namespace

// Keep this list in step with the clips buildMenuAudio takes, or one of them is not begun early.
void prepareMenuClips() { prepareGameClips({clips::kMenuMusic, clips::kClick}); }

UI_AudioManager& buildMenuAudio(engine::World& world, const engine::ObjectRef& soundArea) {
  engine::Object* section = soundArea.get();
  // Checked before anything is created, so a failed call adds nothing to the world.
  if (!section) throw engine::ProgrammerError("buildMenuAudio: the settings card's Sound section is no object");
  engine::Object& root = world.createObject("UI_AudioManager");
  auto& manager = root.addComponent<UI_AudioManager>();
  manager.soundsAudio = addAudioSource(world, root, "Music", engine::AudioGroup::Music);
  manager.fxAudio = addAudioSource(world, root, "Effects", engine::AudioGroup::Effects);
  manager.musicClip = &gameClip(clips::kMenuMusic);
  manager.buttonClickSound = &gameClip(clips::kClick);
  for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i)
    buildSoundRow(*section, kRows[static_cast<std::size_t>(i)], i, manager);

  auto& clicks = root.addComponent<MenuClicks>();
  // The topmost parent, not the section, so that buttons outside the settings card click too; the
  // section must already hang under the canvas.
  clicks.canvas = section->root()->ref();
  clicks.manager = engine::refTo(manager);
  return manager;
}

}  // namespace scenes
