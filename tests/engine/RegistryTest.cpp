// Operations and fields by name: parsing calls, calling them, reading and
// writing fields, class-wide slots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/OperationCall.h"
#include "support/WorldFixture.h"

namespace {

using testing::HasSubstr;

// Reaches a behaviour's methods and fields through text, as a button binding or a command would,
// instead of through C++ names. `Menu` registers its operations and fields in `describe`; a call
// string is parsed first, which checks class, operation and argument, and then run on a live
// instance in the world. Mistakes in the text throw at parsing, while a missing object or instance
// is found at the call and logged. Field access goes through the class info and refuses values of
// the wrong type.
struct Panel : engine::Behaviour {};

struct Menu : engine::Behaviour {
  static void describe(engine::ClassBuilder<Menu>& c) {
    // Calls and log lines use this name, not the C++ name `Menu`.
    c.name("RegistryTestMenu");
    CURBSIDE_OPERATION(c, Home);
    CURBSIDE_OPERATION(c, SelectLevel);
    CURBSIDE_OPERATION(c, SetVolume);
    CURBSIDE_OPERATION(c, Open);
    CURBSIDE_OPERATION(c, Show);
    // One name, with and without an argument: the call's parentheses choose.
    CURBSIDE_OPERATION_OF(c, Offer, void());
    CURBSIDE_OPERATION_OF(c, Offer, void(const std::string&));
    CURBSIDE_FIELD(c, level);
    CURBSIDE_FIELD(c, volume);
    CURBSIDE_FIELD(c, paused);
    CURBSIDE_FIELD(c, url);
    CURBSIDE_FIELD(c, shown);
    CURBSIDE_FIELD(c, panels);
    CURBSIDE_FIELD(c, levels);
    CURBSIDE_CLASS_WIDE_FIELD(c, opened);
  }
  // One value shared by all instances. The 0 given here is also what a reset returns it to.
  inline static engine::ClassWide<std::int32_t> opened{0};
  void Home() { ++homes; }
  void SelectLevel(std::int32_t n) { level = n; }
  void SetVolume(float v) { volume = v; }
  void Open(const std::string& u) {
    url = u;
    opened = opened + 1;
  }
  // Kept as a reference, so it turns empty if the object is destroyed; a null argument stores an
  // empty one.
  void Show(engine::Object* o) { shown = o ? o->ref() : engine::ObjectRef(); }
  void Offer() { ++offers; }
  // The prefix lets a test tell this overload from `Open`, which writes to the same field.
  void Offer(const std::string& token) { url = "offer " + token; }

  // Puts back what the call cases look at, so one case cannot pass on what an earlier one left
  // behind. `opened` is shared by the class and is left alone.
  void clear() {
    homes = 0;
    offers = 0;
    level = 0;
    volume = 0;
    url.clear();
    shown.reset();
  }

  int homes = 0;
  int offers = 0;
  std::int32_t level = 0;
  float volume = 0;
  bool paused = false;
  std::string url;
  engine::ObjectRef shown;
  std::vector<engine::Ref<Panel>> panels;
  std::vector<std::int32_t> levels;
};
CURBSIDE_REGISTER_CLASS(Menu)

class Registry : public testing_support::WorldFixture {
 protected:
  // Builds the small scene the tests share: a menu to call, and a panel inside a canvas to use as
  // an object argument.
  Registry() {
    build([](engine::World& w) {
      engine::Object& canvas = w.createObject("Canvas");
      engine::Object& play = w.createObject("PlayPanel", &canvas);
      play.addComponent<Panel>();
      // Inactive on purpose: the paths in the tests have to find it all the same.
      play.setActive(false);
      w.createObject("Menu").addComponent<Menu>();
    });
    menu = world.findFirst<Menu>();
  }
  Menu* menu = nullptr;
};

TEST_F(Registry, CallsParseAndRunWithTheirArgumentKind) {
  struct Case {
    const char* text;
    // Looks at the menu after the call and says whether it had the expected effect.
    std::function<bool(const Menu&)> holds;
  };
  // The cases pair a call with its effect. Offer with and without empty parentheses picks the
  // overload that takes nothing, while Open(), which has no such overload, receives an empty
  // string.
  const Case cases[] = {
      {"RegistryTestMenu.Home", [](const Menu& m) { return m.homes == 1; }},
      {"RegistryTestMenu.Home()", [](const Menu& m) { return m.homes == 1; }},
      {"RegistryTestMenu.SelectLevel(12)", [](const Menu& m) { return m.level == 12; }},
      {"RegistryTestMenu.SelectLevel(-3)", [](const Menu& m) { return m.level == -3; }},
      {"RegistryTestMenu.SetVolume(0.5)", [](const Menu& m) { return m.volume == 0.5f; }},
      {"RegistryTestMenu.SetVolume(1)", [](const Menu& m) { return m.volume == 1.0f; }},
      // A string is everything between the outer parentheses, as it stands.
      {"RegistryTestMenu.Open(https://example.org/a?b=(c))",
       [](const Menu& m) { return m.url == "https://example.org/a?b=(c)"; }},
      {"RegistryTestMenu.Open()", [](const Menu& m) { return m.url.empty(); }},
      {"RegistryTestMenu.Offer", [](const Menu& m) { return m.offers == 1 && m.url.empty(); }},
      {"RegistryTestMenu.Offer()", [](const Menu& m) { return m.offers == 1 && m.url.empty(); }},
      {"RegistryTestMenu.Offer(cash)", [](const Menu& m) { return m.offers == 0 && m.url == "offer cash"; }},
      {"RegistryTestMenu.Show(Canvas/PlayPanel)",
       [](const Menu& m) { return m.shown && m.shown->name() == "PlayPanel"; }},
  };
  for (const Case& c : cases) {
    menu->clear();
    SCOPED_TRACE(c.text);
    const engine::OperationCall call = engine::OperationCall::parse(c.text);
    // True means that an instance was found and called; what the call did is checked separately
    // below.
    EXPECT_TRUE(call.callFirstInstance(world));
    EXPECT_TRUE(c.holds(*menu));
  }
}

TEST_F(Registry, BadCallsFailWithAMessageNamingTheProblem) {
  // Each text is paired with a part of its message. Names are case-sensitive, so `home` is unknown
  // although `Home` exists, and 1.5 is rejected for an integer rather than cut to 1.
  const std::pair<const char*, const char*> cases[] = {
      {"Nobody.Home", "no class named 'Nobody'"},
      {"RegistryTestMenu.Hom", "has no operation named 'Hom'"},
      {"RegistryTestMenu.home", "has no operation named 'home'"},
      {"RegistryTestMenu", "Class.Operation"},
      {"RegistryTestMenu.SelectLevel", "takes an integer"},
      {"RegistryTestMenu.SelectLevel(twelve)", "'twelve' is not an integer"},
      {"RegistryTestMenu.SelectLevel(1.5)", "'1.5' is not an integer"},
      {"RegistryTestMenu.SetVolume(loud)", "'loud' is not a float"},
      {"RegistryTestMenu.Home(1)", "takes no argument"},
      {"RegistryTestMenu.SelectLevel(3", "closing parenthesis"},
      {"RegistryTestMenu.Show()", "takes an object path"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    try {
      // Parsing alone has to throw: no world is passed, so the mistakes surface before anything is
      // called.
      engine::OperationCall::parse(text);
      // Does not leave the test, so the remaining rows are still tried.
      ADD_FAILURE() << "parsed";
    } catch (const engine::ProgrammerError& e) {
      EXPECT_THAT(e.what(), HasSubstr(expected));
      // The message quotes the whole call as well, so that it can be found where it was written.
      EXPECT_THAT(e.what(), HasSubstr(text));
    }
  }
}

TEST_F(Registry, CallWithNoLiveInstanceOrMissingObjectLogsAnErrorAndGoesOn) {
  // The call parses, since an object path is looked up in the world only when the call is made.
  EXPECT_FALSE(engine::OperationCall::parse("RegistryTestMenu.Show(Canvas/Nope)").callFirstInstance(world));
  menu->object().destroy();
  // Destruction takes effect at the frame's end; until then the menu would still be there to call.
  step();
  EXPECT_FALSE(engine::OperationCall::parse("RegistryTestMenu.Home").callFirstInstance(world));
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::ElementsAre("RegistryTestMenu.Show(Canvas/Nope): no object at the path 'Canvas/Nope'",
                                   "RegistryTestMenu.Home: no live RegistryTestMenu to call"));
}

TEST_F(Registry, FieldsAreReadAndWrittenByName) {
  const engine::ClassInfo& info = *menu->classInfo();
  Panel* panel = world.findByPath("Canvas/PlayPanel")->getComponent<Panel>();
  info.setField(*menu, "level", std::int32_t{7});
  info.setField(*menu, "volume", std::int32_t{1});  // a whole number is a fine float
  info.setField(*menu, "paused", true);
  info.setField(*menu, "url", std::string("mailto:a@b.c"));
  // The second reference is empty and must arrive as a null entry, not be dropped from the list.
  info.setField(*menu, "panels", engine::FieldList{engine::ComponentRef(panel->refAs(panel)), engine::ComponentRef()});
  info.setField(*menu, "levels", engine::FieldList{std::int32_t{1}, std::int32_t{2}});
  EXPECT_EQ(menu->level, 7);
  EXPECT_EQ(menu->volume, 1.0f);
  EXPECT_TRUE(menu->paused);
  EXPECT_EQ(menu->url, "mailto:a@b.c");
  // Stops the test on a wrong size, as the lines below index into the vector.
  ASSERT_EQ(menu->panels.size(), 2u);
  EXPECT_EQ(menu->panels[0].get(), panel);
  EXPECT_EQ(menu->panels[1].get(), nullptr);
  EXPECT_EQ(menu->levels, (std::vector<std::int32_t>{1, 2}));

  const engine::FieldValue level = info.findField("level")->get(*menu);
  // `std::get` throws if the value holds another type, so this checks the type as well as the
  // number.
  EXPECT_EQ(std::get<std::int32_t>(level.value), 7);
  const engine::FieldValue panels = info.findField("panels")->get(*menu);
  EXPECT_EQ(std::get<engine::FieldList>(panels.value).size(), 2u);

  // The three refusals are a value of the wrong type, a list with a wrong element type, and a
  // field name that is not registered.
  EXPECT_THROW(info.setField(*menu, "level", std::string("seven")), engine::ProgrammerError);
  EXPECT_THROW(info.setField(*menu, "panels", engine::FieldList{std::int32_t{1}}), engine::ProgrammerError);
  EXPECT_THROW(info.setField(*menu, "nothing", true), engine::ProgrammerError);
}

TEST_F(Registry, ClassWideSlotsResetToTheirFirstValue) {
  engine::OperationCall::parse("RegistryTestMenu.Open(x)").callFirstInstance(world);
  EXPECT_EQ(Menu::opened.get(), 1);
  // `opened` is the one class-wide field registered, so it is the front one. Reading it through
  // the class info gives the same value as reading it directly.
  const auto& slot = menu->classInfo()->classWideFields().front();
  EXPECT_EQ(std::get<std::int32_t>(slot.get().value), 1);
  engine::resetClassWideState();
  EXPECT_EQ(Menu::opened.get(), 0);
}

TEST_F(Registry, FirstInstancePrefersAnActiveBehaviour) {
  engine::Object& second = world.createObject("Menu2");
  // Made after the fixture's menu, so taking simply the oldest instance would pick the wrong one
  // once that menu is switched off.
  Menu& active = second.addComponent<Menu>();
  menu->object().setActive(false);
  engine::OperationCall::parse("RegistryTestMenu.Home").callFirstInstance(world);
  EXPECT_EQ(active.homes, 1);
  EXPECT_EQ(menu->homes, 0);
}

}  // namespace
