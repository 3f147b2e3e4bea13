// The menu's video offers against the scripted networks: each panel follows
// its network from frame to frame, its start-up shows the state of that
// moment (or, for the bare Kestrel button, the scene's), the cash offers
// pick their amount once per start-up and offer it again after each video,
// and the bare Osprey button is fixed at its enable.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "menu/RewardCheck.h"
#include "menu/RewardCheckCar.h"
#include "menu/RewardedCheckOsprey.h"
#include "menu/RewardedVideoCheck.h"
#include "menu/RewardedVideoManager.h"
#include "support/OfferAds.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::OfferAds;

enum class Net { Kestrel, Osprey };

// One panel with every part an offer may have; a member gets those it has.
struct Panel {
  engine::ui::Text *txt1, *txt2, *txt3, *amount;
  engine::Object *coin, *button;
  std::vector<std::string> texts() const { return {txt1->text, txt2->text, txt3->text, amount->text}; }
};

class VideoOffersTest : public testing_support::WorldFixture {
 protected:
  // The networks are started before a test builds its scene, so an offer finds them running at its
  // start-up.
  VideoOffersTest() { offerAds.start(); }

  // Builds the scene: a panel whose parts start as the scene's "scene text",
  // with the offer `add` puts on it.
  template <class Offer>
  Offer& build(std::function<void(Offer&, Panel&)> wire) {
    // The builder runs again on every reload: it keeps nothing of this call's.
    testing_support::WorldFixture::build([this, wire](engine::World& w) {
      engine::Object& root = w.createObject("OfferPanel");
      const auto text = [&](const char* name) {
        auto& t = w.createObject(name, &root).addComponent<engine::ui::Text>();
        t.text = "scene text";
        return &t;
      };
      // Filled again on each reload, so that the tests read the parts of the scene now loaded and
      // not those of the one before.
      panel = {text("Txt1"),
               text("Txt2"),
               text("Txt3"),
               text("Amount"),
               &w.createObject("Coin", &root),
               &w.createObject("VideoButton", &root)};
      // The parts exist before the offer is added, and the wiring is done before the builder
      // returns, so the offer's start-up in the first frame finds its references set.
      auto& offer = root.addComponent<Offer>();
      wire(offer, panel);
      lastOffer_ = &offer;
    });
    // The cast holds because the builder above has just stored an offer of this same type. The
    // reference belongs to this build: after a reload, use the panel and the class-wide amounts.
    return *static_cast<Offer*>(lastOffer_);
  }
  template <class Offer>
  Offer& buildCash(std::vector<std::int32_t> amounts) {
    // The amounts are captured by copy, because the builder runs again on a reload, long after
    // this call has returned.
    return build<Offer>([amounts](Offer& o, Panel& p) {
      o.txt1 = engine::refTo(*p.txt1);
      o.txt2 = engine::refTo(*p.txt2);
      o.txt3 = engine::refTo(*p.txt3);
      o.amountCoins = engine::refTo(*p.amount);
      o.coinImage = p.coin->ref();
      o.videoButton = p.button->ref();
      o.rewardList = amounts;
    });
  }

  // The network ready (Kestrel: a load answered in the next frame) or not
  // (Kestrel: its video watched).
  void ready(Net net) {
    // Osprey's state changes at once, so no frame is needed before an offer can see it.
    if (net == Net::Osprey) return offerAds.ospreyReady(true);
    offerAds.loadKestrel();
  }
  void gone(Net net) {
    if (net == Net::Osprey) return offerAds.ospreyReady(false);
    offerAds.watchKestrel();
  }
  // Kestrel's answer comes in the next frame's posted work.
  void readyNow(Net net) {
    ready(net);
    // Only Kestrel needs the frame. After this call both networks are ready, but an offer already
    // in the scene has had a frame to notice it only in the Kestrel case.
    if (net == Net::Kestrel) step();
  }
  void runGameSeconds(double seconds) {
    // Whole frames are run until the game time has passed. The tolerance of 1e-9 in the loop keeps
    // a rounding error in the sum of frame times from costing one frame more.
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) step();
  }

  OfferAds offerAds{world};
  Panel panel{};

 private:
  // Kept as the base type, because build() is a template and the offer's type changes from test to
  // test.
  engine::Component* lastOffer_ = nullptr;
};

// --- The two cash offers -------------------------------------------------------

// RewardCheck is the Kestrel cash offer, RewardedCheckOsprey the Osprey one.
struct CashCase {
  const char* name;
  Net net;
  const char* apology;  // the first line while no video is ready
};
std::string caseName(const testing::TestParamInfo<CashCase>& c) { return c.param.name; }

class CashOffers : public VideoOffersTest, public testing::WithParamInterface<CashCase> {
 protected:
  // The test parameter is known only at run time and the offer type is a template argument, so the
  // choice between the two classes has to be written out here.
  void buildOffer(std::vector<std::int32_t> amounts) {
    if (GetParam().net == Net::Osprey)
      buildCash<menu::RewardedCheckOsprey>(std::move(amounts));
    else
      buildCash<menu::RewardCheck>(std::move(amounts));
  }
  // The class-wide amount the menu controller pays.
  static std::int32_t amount() {
    return GetParam().net == Net::Osprey ? menu::RewardedCheckOsprey::rewardAmount.get()
                                         : menu::RewardCheck::rewardAmount.get();
  }
  // The last line is made from the amount the menu controller would pay, so comparing the texts
  // also checks that the panel promises what is paid.
  std::vector<std::string> readyTexts() const {
    return {"Here is a Short Video Ready For You", "Watch this to Get Instant Reward",
            "The Reward is:", std::to_string(amount())};
  }
  // The last two lines must be emptied, not left alone: they begin as the scene's text and later
  // hold an amount that is no longer on offer.
  std::vector<std::string> apologyTexts() const { return {GetParam().apology, "Check Back Later!", "", ""}; }
  void expectReady() {
    EXPECT_EQ(panel.texts(), readyTexts());
    EXPECT_TRUE(panel.coin->activeSelf());
    EXPECT_TRUE(panel.button->activeSelf());
  }
  void expectApology() {
    EXPECT_EQ(panel.texts(), apologyTexts());
    EXPECT_FALSE(panel.coin->activeSelf());
    EXPECT_FALSE(panel.button->activeSelf());
  }
};

TEST_P(CashOffers, AVideoReadyAtStartShowsTheReadyTextsAndThePickedAmountAtOnce) {
  // Ready before the offer is built, so start-up itself has to show the ready state within one
  // frame.
  readyNow(GetParam().net);
  buildOffer({300, 600, 900});
  step();
  const std::int32_t picked = amount();
  // The pick is random, so the test accepts each amount in the list and then holds the panel to
  // the one picked.
  EXPECT_TRUE(picked == 300 || picked == 600 || picked == 900) << picked;
  expectReady();
}

TEST_P(CashOffers, NoVideoAtStartApologisesAndSwitchesInTheFirstFrameTheVideoIsReady) {
  buildOffer({500});
  step();
  expectApology();
  // A long wait without a video must change nothing, so the switch below comes from the network
  // and not from time passing.
  runGameSeconds(30);
  expectApology();
  ready(GetParam().net);
  // Kestrel has only been asked to load here and answers in the next frame, so until then the
  // apology must stay.
  if (GetParam().net == Net::Kestrel) {
    EXPECT_FALSE(offerAds.kestrelLoaded());
    expectApology();
  }
  // One frame both delivers Kestrel's answer and switches the panel, so the answer has to arrive
  // before the offer looks in that frame.
  step();
  expectReady();
  EXPECT_EQ(amount(), 500);
}

TEST_P(CashOffers, AfterAVideoTheApologyShowsUntilTheNextIsReadyWithTheSameAmount) {
  readyNow(GetParam().net);
  // Eight different amounts make a hidden second pick easy to see. If each round picked anew and
  // evenly, all three would match the first only once in 8 * 8 * 8 = 512 runs.
  buildOffer({100, 200, 300, 400, 500, 600, 700, 800});
  step();
  const std::int32_t picked = amount();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    gone(GetParam().net);
    step();
    expectApology();
    runGameSeconds(5);
    readyNow(GetParam().net);
    // readyNow() has already run a frame for Kestrel but not for Osprey. This step gives Osprey's
    // panel its one frame too.
    if (GetParam().net == Net::Osprey) step();
    expectReady();
    EXPECT_EQ(amount(), picked) << "picked once per start-up";
  }
}

TEST_P(CashOffers, TheAmountIsPickedFromTheWholeListAtEachStartUp) {
  std::vector<int> seen(3, 0);
  // The amounts 1, 2 and 3 double as positions, so an amount minus one is its index in the counts.
  buildOffer({1, 2, 3});
  for (int run = 0; run < 60; ++run) {
    world.loadSceneNow(0);  // start-up again: a fresh pick
    step();
    const std::int32_t picked = amount();
    // An ASSERT, since the amount is used as an index right after it.
    ASSERT_TRUE(picked >= 1 && picked <= 3) << picked;
    ++seen[static_cast<std::size_t>(picked - 1)];
  }
  // An even pick gives about 20 of each in 60 start-ups. The bound of 5 leaves wide room for
  // chance and still fails if the first or last entry can never be picked.
  for (int count : seen) EXPECT_GT(count, 5);
  world.loadSceneNow(0);
  step();
}

TEST_P(CashOffers, OneAmountIsAlwaysOffered) {
  // A list of one has a single valid index, 0. Ten start-ups would show a pick that sometimes goes
  // past the end.
  readyNow(GetParam().net);
  buildOffer({250});
  for (int run = 0; run < 10; ++run) {
    world.loadSceneNow(0);
    step();
    EXPECT_EQ(amount(), 250);
    EXPECT_EQ(panel.amount->text, "250");
  }
}

TEST_P(CashOffers, AnEmptyListPaysNothingAndSaysSo) {
  buildOffer({});
  step();
  EXPECT_EQ(amount(), 0);
  // Exactly one error is expected, and it has to name both the object and the empty list, so that
  // the panel can be found in the scene. The amount is 0, so a reward would add nothing.
  const auto errors = logTexts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("OfferPanel"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("rewardList is empty"), std::string::npos) << errors[0];
}

// The two apologies are worded differently, and the tests compare them letter for letter.
INSTANTIATE_TEST_SUITE_P(Members, CashOffers,
                         testing::Values(CashCase{"RewardCheck", Net::Kestrel, "Sorry No Video Avaiable at this Time"},
                                         CashCase{"RewardedCheckOsprey", Net::Osprey,
                                                  "Sorry There is No Video Avaiable at this Time"}),
                         caseName);

TEST_F(VideoOffersTest, TheTwoCashOffersKeepTheirAmountsApart) {
  readyNow(Net::Kestrel);
  offerAds.ospreyReady(true);
  // Neither offer gets any texts or buttons here, as only the picks matter. Both start up in the
  // same frame and must still end with different amounts.
  testing_support::WorldFixture::build([](engine::World& w) {
    auto& kestrel = w.createObject("Kestrel").addComponent<menu::RewardCheck>();
    kestrel.rewardList = {111};
    auto& osprey = w.createObject("Osprey").addComponent<menu::RewardedCheckOsprey>();
    osprey.rewardList = {222};
  });
  step();
  EXPECT_EQ(menu::RewardCheck::rewardAmount.get(), 111);
  EXPECT_EQ(menu::RewardedCheckOsprey::rewardAmount.get(), 222);
}

TEST_F(VideoOffersTest, EachOfferFollowsItsOwnNetworkOnly) {
  // Only the other network is ready, so a ready text here would mean that the offer asked the
  // wrong one.
  offerAds.ospreyReady(true);  // Osprey ready, Kestrel not
  buildCash<menu::RewardCheck>({50});
  step();
  EXPECT_EQ(panel.txt1->text, "Sorry No Video Avaiable at this Time");
}

TEST_F(VideoOffersTest, WithoutAStarterNoVideoIsReady) {
  readyNow(Net::Kestrel);
  offerAds.ospreyReady(true);
  // Both networks are made ready first, so the missing starter is the only reason left for the
  // button to stay hidden.
  ads::AdsStarter::Instance->object().destroy();
  buildCash<menu::RewardCheck>({50});
  step(3);
  EXPECT_FALSE(panel.button->activeSelf());
}

TEST_F(VideoOffersTest, ThePanelFollowsTheNetworkWhileItIsHidden) {
  buildCash<menu::RewardedCheckOsprey>({70});
  step();
  // The parent is the panel's root, which also carries the offer itself, so the offer has to go on
  // following the network while its own object is inactive.
  panel.txt1->object().parent()->setActive(false);
  offerAds.ospreyReady(true);
  step();
  panel.txt1->object().parent()->setActive(true);
  // No frame runs between showing the panel and reading the text, so the change must not wait for
  // a later update.
  EXPECT_EQ(panel.txt1->text, "Here is a Short Video Ready For You");
}

// --- The car unlock offer and the two bare buttons ------------------------------

struct ButtonCase {
  const char* name;
  // Also decides which way the test turns the network afterwards: a ready video is watched, a
  // missing one is loaded.
  bool readyAtStart;
  // What the button and the first two lines show after start-up.
  bool buttonShown;
  const char* txt1;
  const char* txt2;
};

std::string buttonCaseName(const testing::TestParamInfo<ButtonCase>& c) { return c.param.name; }

class CarUnlockOffer : public VideoOffersTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(CarUnlockOffer, StartUpShowsTheStateThatHoldsThenFollowsKestrel) {
  // The video has to be ready before the build, since start-up shows the state it finds.
  if (GetParam().readyAtStart) readyNow(Net::Kestrel);
  build<menu::RewardCheckCar>([](menu::RewardCheckCar& o, Panel& p) {
    o.txt1 = engine::refTo(*p.txt1);
    o.txt2 = engine::refTo(*p.txt2);
    o.videoButton = p.button->ref();
  });
  step();
  EXPECT_EQ(panel.button->activeSelf(), GetParam().buttonShown);
  EXPECT_EQ(panel.txt1->text, GetParam().txt1);
  EXPECT_EQ(panel.txt2->text, GetParam().txt2);
  EXPECT_EQ(panel.txt3->text, "scene text") << "a part the car offer does not have";

  // The network is turned to the opposite of its state at start-up, so the button has to end up
  // opposite as well, whichever case runs.
  if (GetParam().readyAtStart)
    offerAds.watchKestrel();
  else
    readyNow(Net::Kestrel);
  step();
  EXPECT_EQ(panel.button->activeSelf(), !GetParam().buttonShown) << "the next frame follows the network";
}
INSTANTIATE_TEST_SUITE_P(States, CarUnlockOffer,
                         testing::Values(ButtonCase{"Ready", true, true, "Here is a Short Video Ready For You",
                                                    "Watch this to Unlock this Car"},
                                         ButtonCase{"NotReady", false, false,
                                                    "Sorry There is No Video Avaiable at this Time",
                                                    "Check Back Later!"}),
                         buttonCaseName);

TEST_F(VideoOffersTest, TheBareKestrelButtonKeepsTheScenesStateUntilTheFirstChange) {
  // Only the button is wired. The text at the end must still be the scene's, since this offer has
  // no lines to write to.
  build<menu::RewardedVideoCheck>([](menu::RewardedVideoCheck& o, Panel& p) { o.videoButton = p.button->ref(); });
  step(3);
  EXPECT_TRUE(panel.button->activeSelf()) << "no video, but nothing has changed yet";
  // The first change is to ready, which leaves the button showing as before. The watched video
  // then brings the first change that can be seen.
  readyNow(Net::Kestrel);
  EXPECT_TRUE(panel.button->activeSelf());
  offerAds.watchKestrel();
  step();
  EXPECT_FALSE(panel.button->activeSelf());
  readyNow(Net::Kestrel);
  EXPECT_TRUE(panel.button->activeSelf());
  EXPECT_EQ(panel.txt1->text, "scene text");
}

TEST_F(VideoOffersTest, TheBareOspreyButtonIsFixedAtItsEnable) {
  menu::RewardedVideoManager* offer = nullptr;
  engine::ui::Button* button = nullptr;
  // The builder captures this test's local variables by reference, so the scene must not be
  // reloaded after the test has ended its use of them.
  testing_support::WorldFixture::build([&](engine::World& w) {
    engine::Object& o = w.createObject("OspreyButton");
    button = &o.addComponent<engine::ui::Button>();
    offer = &o.addComponent<menu::RewardedVideoManager>();
    offer->videoButton = engine::refTo(*button);
  });
  // No frame has run yet, so the state was taken when the button was enabled during the build.
  EXPECT_FALSE(button->interactable) << "enabled while Osprey is not ready";
  offerAds.ospreyReady(true);
  // A full second of frames with Osprey ready, which would be enough for an offer that looks each
  // frame.
  step(60);
  EXPECT_FALSE(button->interactable) << "it does not follow the network";
  // Switching the object off and on enables the offer again, which is when it looks at the network
  // anew.
  offer->object().setActive(false);
  offer->object().setActive(true);
  EXPECT_TRUE(button->interactable);
  // The same holds the other way: once usable, the button stays so after the video has gone, until
  // its next enable.
  offerAds.ospreyReady(false);
  step(60);
  EXPECT_TRUE(button->interactable);
}

}  // namespace
