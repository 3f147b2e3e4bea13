// The simulator's run loop with scenes of the test's own: calls and keys at
// their frame, stopping after a scene load, the seed, and the report's
// fields and camera.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ClassWide.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "sim/ReportJson.h"
#include "sim/SimMain.h"
#include "support/SimInProcess.h"

namespace {

// A probe placed in each test scene: its operations are called from the command line with --call,
// and its fields are read back from the report, both under the name given in describe.
struct Loader : engine::Behaviour {
  static void describe(engine::ClassBuilder<Loader>& c) {
    c.name("SimTestLoader");
    CURBSIDE_OPERATION(c, LoadScene);
    CURBSIDE_OPERATION(c, Roll);
    CURBSIDE_OPERATION(c, Fail);
    CURBSIDE_OPERATION(c, Say);
    CURBSIDE_FIELD(c, rolled);
    CURBSIDE_FIELD(c, calledAt);
    CURBSIDE_FIELD(c, speed);
    CURBSIDE_FIELD(c, target);
    CURBSIDE_FIELD(c, marks);
    CURBSIDE_FIELD(c, label);
    CURBSIDE_FIELD(c, said);
    CURBSIDE_FIELD(c, upHeld);
    CURBSIDE_FIELD(c, upPressed);
    CURBSIDE_FIELD(c, escapeHeld);
    CURBSIDE_CLASS_WIDE_FIELD(c, loads);
  }
  // Kept for the class and not the instance, so it outlives the loader that a scene load destroys.
  // The tests below expect exact counts of 1 and 2, so each run has to begin with it at 0.
  inline static engine::ClassWide<std::int32_t> loads{0};
  void LoadScene(std::int32_t index) {
    loads = loads + 1;
    // This is written to the loader of the scene being left, so it is lost with that scene. A
    // report that shows 0 after a load therefore shows a new instance.
    calledAt = static_cast<std::int32_t>(world().time().frame);
    world().loadScene(index);
  }
  void Roll() { rolled = world().random().range(0, 1000000); }
  void Fail() { engine::Log::error("told to fail"); }
  void Say(const std::string& words) { said = words; }
  // The keyboard as the game's behaviours read it, frame by frame: a digit a
  // frame, 1 held, 0 not.
  void onUpdate() override {
    const auto* in = world().findService<engine::InputState>();
    // With no input service the strings simply stay as they are, so the missing digits would show
    // in the report.
    if (!in) return;
    // One digit is added per update, so the digit's place in the string is the frame: in "010000"
    // the key was held in frame 2 alone.
    upHeld += in->key(engine::Key::Up) ? "1" : "0";
    upPressed += in->keyPressed(engine::Key::Up) ? "1" : "0";
    escapeHeld += in->key(engine::Key::Escape) ? "1" : "0";
  }
  // Outside the range that Roll draws from, so it marks a loader that never rolled.
  std::int32_t rolled = -1;
  std::int32_t calledAt = 0;
  float speed = 0.25f;
  engine::ObjectRef target;
  std::vector<engine::ObjectRef> marks;
  engine::Ref<engine::ui::Text> label;
  std::string said, upHeld, upPressed, escapeHeld;
};
CURBSIDE_REGISTER_CLASS(Loader)

void testScenes(engine::World& w) {
  // Three scenes alike but for their names, so that LoadScene(1) and LoadScene(2) have somewhere
  // to go and whatever differs after a load is due to the load.
  for (int i = 0; i < 3; ++i)
    w.addScene("T" + std::to_string(i), [](engine::World& world) {
      engine::Object& spot = world.createObject("Spot");
      spot.transform().setPosition({1, 2, 3});
      spot.transform().setEuler({0, 90, 0});
      engine::Object& hidden = world.createObject("Hidden");
      // Inactive, so its text has to be missing from the report's texts while the label field that
      // points at it still gives the string.
      hidden.setActive(false);
      auto& label = hidden.addComponent<engine::ui::Text>();
      label.text = "Out of sight\nstill read";
      // Three cameras: the deepest draws the frame, neither the first nor the last made.
      world.createObject("FirstCamera").addComponent<engine::Camera>().depth = 1;
      engine::Object& drawing = world.createObject("DrawingCamera");
      drawing.transform().setPosition({4, 5, 6});
      drawing.transform().setEuler({20, 0, 0});
      drawing.addComponent<engine::Camera>().depth = 2;
      world.createObject("LastCamera").addComponent<engine::Camera>().depth = 0;
      Loader& l = world.createObject("Loader").addComponent<Loader>();
      l.target = spot.ref();
      l.marks = {spot.ref(), hidden.ref()};
      l.label = label.refAs(&label);
    });
}

using testing_support::SimResult;
SimResult runSimWithTestScenes(std::vector<std::string> args) {
  return testing_support::runSimWith(testScenes, std::move(args));
}

TEST(SimRun, CallsRunInTheirFrameAndUntilStopsAfterTheSceneLoads) {
  const SimResult r =
      runSimWithTestScenes({"--frames", "100", "--call", "5:SimTestLoader.LoadScene(2)", "--until", "scene=2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = r.report();
  // The limit was 100 frames. The call at frame 5 asks for scene 2, the load is done in that same
  // frame, and the run stops there.
  EXPECT_EQ(j["frames"], 5);
  EXPECT_EQ(j["scene"], 2);
  EXPECT_EQ(j["events"].back(), sim::ReportJson({{"frame", 5}, {"what", "scene=2"}}));
  EXPECT_EQ(j["fields"]["SimTestLoader.loads"], 1) << "class-wide fields outlive the load";
  EXPECT_EQ(j["fields"]["SimTestLoader.calledAt"], 0) << "the loader is the new scene's";
}

TEST(SimRun, CallsAtOneFrameRunInTheOrderGiven) {
  const SimResult r = runSimWithTestScenes(
      {"--frames", "3", "--call", "2:SimTestLoader.LoadScene(1)", "--call", "2:SimTestLoader.LoadScene(2)"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.report()["scene"], 2) << "the later request wins";
  // Both calls reached the first scene's loader, since a load is carried out after the frame's
  // calls and not inside one.
  EXPECT_EQ(r.report()["fields"]["SimTestLoader.loads"], 2);
}

TEST(SimRun, SameSeedSameRunAnotherSeedAnotherRoll) {
  auto roll = [](const char* seed) {
    return runSimWithTestScenes({"--seed", seed, "--frames", "2", "--call", "1:SimTestLoader.Roll"})
        .report()["fields"]["SimTestLoader.rolled"];
  };
  // Two complete runs are compared, so state left over from the first would show too. The seeds
  // are fixed, so whether 7 and 8 give different rolls doesn't vary from one test run to the next.
  EXPECT_EQ(roll("7"), roll("7"));
  EXPECT_NE(roll("7"), roll("8"));
}

TEST(SimRun, FieldsReportReferencesAsPoseAndActivity) {
  const SimResult r = runSimWithTestScenes({"--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson f = r.report()["fields"];
  EXPECT_EQ(f["SimTestLoader.speed"], 0.25f);
  const sim::ReportJson target = f["SimTestLoader.target"];
  EXPECT_EQ(target["active"], true);
  EXPECT_EQ(target["position"], sim::ReportJson::array({1.0f, 2.0f, 3.0f}));
  EXPECT_NEAR(target["rotation"][1].get<float>(), 90.0f, 1e-3);
  // The size is asserted before entry 1 is read. The order of marks is kept: the visible spot
  // first, then the hidden object.
  ASSERT_EQ(f["SimTestLoader.marks"].size(), 2u);
  EXPECT_EQ(f["SimTestLoader.marks"][1]["active"], false);
}

TEST(SimRun, ATextFieldIsItsStringEvenOnAnInactiveObject) {
  const SimResult r = runSimWithTestScenes({"--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = r.report();
  EXPECT_EQ(j["fields"]["SimTestLoader.label"], "Out of sight\nstill read");
  EXPECT_FALSE(j["texts"].contains("Hidden")) << "texts lists only what is shown";
}

TEST(SimRun, TheCameraIsTheOneThatDrawsTheFrame) {
  const SimResult r = runSimWithTestScenes({"--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The position and the 20 degree tilt are set on DrawingCamera alone, which has depth 2 against
  // 1 and 0, so picking either of the others fails.
  const sim::ReportJson camera = r.report()["camera"];
  EXPECT_EQ(camera["position"], sim::ReportJson::array({4.0f, 5.0f, 6.0f}));
  EXPECT_NEAR(camera["rotation"][0].get<float>(), 20.0f, 1e-3);
}

TEST(SimRun, KeysAreHeldFromTheirFrameForTheirCountAndPressedOnce) {
  struct Case {
    std::vector<std::string> keys;
    const char* upHeld;  // frames 1 to 6
    const char* upPressed;
  };
  // A key is a frame, a name and an optional count, 1 when left out. "2:Up:3" holds frames 2, 3
  // and 4. Holds of 2-3 and 3-4 join into 2-4 with a single press, since the key is not let go
  // between them, while holds at 2 and 5 have a gap and give two presses.
  const Case cases[] = {
      {{"2:Up"}, "010000", "010000"},
      {{"2:Up:3"}, "011100", "010000"},
      {{"2:up:2", "3:UP:2"}, "011100", "010000"},  // names as SDL matches them; overlapping holds are one
      {{"2:Up:1", "5:Up:1"}, "010010", "010010"},
      {{"2:Escape:2"}, "000000", "000000"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--frames", "6"};
    for (const std::string& k : c.keys) args.insert(args.end(), {"--key", k});
    SCOPED_TRACE(testing::PrintToString(c.keys));
    const SimResult r = runSimWithTestScenes(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const sim::ReportJson f = r.report()["fields"];
    EXPECT_EQ(f["SimTestLoader.upHeld"], c.upHeld);
    EXPECT_EQ(f["SimTestLoader.upPressed"], c.upPressed);
  }
  // The Escape case above shows only that Up is untouched; this run shows that Escape itself is
  // held in frames 2 and 3.
  EXPECT_EQ(
      runSimWithTestScenes({"--frames", "4", "--key", "2:Escape:2"}).report()["fields"]["SimTestLoader.escapeHeld"],
      "0110");
}

TEST(SimRun, TextThatIsNotUtf8IsReportedWithReplacementCharacters) {
  // The arguments are passed within the process, so the raw bytes need no shell quoting. A hex
  // escape takes in every hex digit after it, so the character that follows \xfe must not be one.
  const SimResult r = runSimWithTestScenes({"--frames", "2", "--call", "1:SimTestLoader.Say(ok\xff\xfe!)"});
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = r.report();
  EXPECT_EQ(j["fields"]["SimTestLoader.said"], "ok\uFFFD\uFFFD!");
}

TEST(SimRun, LogLinesCarryTheirFrameAndAMissingInstanceIsAnErrorNotAStop) {
  const SimResult r = runSimWithTestScenes({"--frames", "4", "--call", "3:SimTestLoader.Fail"});
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson log = r.report()["log"];
  // Exactly one line is expected, so a start-up message added to these scenes would break this
  // test.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], sim::ReportJson({{"frame", 3}, {"level", "error"}, {"text", "told to fail"}}));
  // An error in the log neither ends the run early nor changes its exit status: the frame after
  // the call still runs.
  EXPECT_EQ(r.report()["frames"], 4);
}

}  // namespace
