// Laying out and building the interface's draw list for a menu of 40
// elements (panels, images, buttons with labels, texts, a radial timer) at
// 1280x720, warm: the atlases baked and the vectors grown.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

namespace ui = engine::ui;

// Builds the tree parent first, since each child names its parent on creation. The running count
// is what keeps the total at the 40 elements the benchmarks report.
void buildMenu(engine::World& w) {
  engine::Object& root = w.createObject("Canvas");
  root.addComponent<ui::Canvas>();
  engine::Object& panel = w.createObject("LevelPanel", &root);
  panel.addComponent<ui::Rect>().stretch({40, 40});
  panel.addComponent<ui::Image>().sprite = ui::roundedPanelTexture(64, 64, 16);
  panel.addComponent<ui::OpacityGroup>();
  // The canvas and the panel are already made, so counting starts at 2; the title and the timer
  // bring it to 4.
  int count = 2;
  engine::Object& title = w.createObject("Title", &panel);
  title.addComponent<ui::Rect>().anchorAt({0.5f, 0}, {0, 40}, {800, 80});
  auto& titleText = title.addComponent<ui::Text>();
  titleText.text = "Select a level";
  titleText.fontSize = 64;
  titleText.align = ui::HorizontalAlign::Center;
  titleText.setBold(true);
  ++count;
  engine::Object& timer = w.createObject("Timer", &panel);
  timer.addComponent<ui::Rect>().anchorAt({1, 0}, {-40, 40}, {80, 80});
  auto& pie = timer.addComponent<ui::Image>();
  pie.sprite = ui::circleTexture(64);
  pie.fillMethod = ui::FillMethod::Radial360;
  // A part-filled circle makes the draw list build a pie shape instead of a plain image.
  pie.setFillAmount(0.62f);
  ++count;
  // Level buttons with labels, then plain images, to 40 in all.
  for (int i = 0; count + 2 <= 34; ++i, count += 2) {
    engine::Object& b = w.createObject("Level" + std::to_string(i + 1), &panel);
    // The loop above goes from a count of 4 to 34 in steps of two, a button and its label, which
    // makes 15 buttons: 8 in the first row and 7 in the second.
    const int row = i / 8;  // rows of 8 buttons
    b.addComponent<ui::Rect>().anchorAt(
        {0, 0}, {80.0f + 200.0f * static_cast<float>(i % 8), 200.0f + 180.0f * static_cast<float>(row)}, {160, 140});
    b.addComponent<ui::Image>().color = engine::Color::bytes(40, 120, 220);
    b.addComponent<ui::Button>();
    engine::Object& label = w.createObject("Text", &b);
    label.addComponent<ui::Rect>().stretch();
    auto& t = label.addComponent<ui::Text>();
    // The line break gives every label two lines to lay out.
    t.text = "Level\n" + std::to_string(i + 1);
    t.align = ui::HorizontalAlign::Center;
    t.verticalAlign = ui::VerticalAlign::Middle;
  }
  // Six stars take the count from 34 to 40. The count also sets their x offset, so the first is at
  // 80 + 60 * 34 = 2120 and the last at 2420.
  for (; count < 40; ++count) {
    engine::Object& star = w.createObject("Star", &panel);
    star.addComponent<ui::Rect>().anchorAt({0, 1}, {80.0f + 60.0f * static_cast<float>(count), -60}, {48, 48});
    star.addComponent<ui::Image>().color = engine::Color::bytes(255, 200, 0);
  }
}

// Times the build alone, called directly on the system; the world is stepped once beforehand and
// not again.
void BM_UiLayoutAndDrawList40(benchmark::State& state) {
  engine::World world;
  engine::InputState input;
  // Set before the first frame, because the layout depends on the window's size.
  input.windowSize = {1280, 720};
  ui::UiSystem system;
  world.provide<engine::InputState>(&input);
  world.addSystem(system, engine::SystemSlot::Ui);
  world.addScene("Menu", buildMenu);
  world.loadSceneNow(0);
  world.frame();  // warm: atlases baked, vectors grown
  // An extra untimed build, so that the first timed one already finds its storage in place.
  system.build(world);
  for (auto _ : state) {
    system.build(world);
    benchmark::DoNotOptimize(system.drawList().vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(system.drawList().vertices.size());
  state.counters["batches"] = static_cast<double>(system.drawList().batches.size());
  // Counts elements, not builds, so the reported rate is elements per second; keep the 40 in step
  // with buildMenu.
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_UiLayoutAndDrawList40);

// The input phase with one finger down on a button (layout and hit test).
void BM_UiInputPhase40(benchmark::State& state) {
  engine::World world;
  engine::InputState input;
  input.windowSize = {1280, 720};
  ui::UiSystem system;
  world.provide<engine::InputState>(&input);
  world.addSystem(system, engine::SystemSlot::Ui);
  world.addScene("Menu", buildMenu);
  world.loadSceneNow(0);
  // The press comes before the warming frame, so that frame handles it and the loop times a finger
  // already held down.
  input.pointerDown(1, {100, 180});
  world.frame();
  for (auto _ : state) {
    // Each pass opens a new input frame, reports the finger and runs the input phase by itself,
    // without building a draw list.
    input.beginFrame();
    // The position is the same in each pass, so after the first one the finger rests 2 pixels
    // right of and 1 below where it went down.
    input.pointerMove(1, {102, 181});
    system.input(world);
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_UiInputPhase40);

}  // namespace
