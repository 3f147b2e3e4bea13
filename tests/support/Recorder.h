#pragma once
// A behaviour that writes down every step it gets, with its object's name and
// the frame, so that lifecycle tests assert on the exact sequence. Each one
// also keeps its own list of what it met: the contact and trigger steps, with
// the other object's name and the frame, for the physics and level tests.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"

namespace testing_support {

struct Record {
  std::string what;  // "create A", "update B", ...
  std::int64_t frame;
  bool operator==(const Record&) const = default;
};

class Recorder : public engine::Behaviour {
 public:
  static std::vector<Record>& records() {
    static std::vector<Record> all;
    return all;
  }
  static void note(const engine::Behaviour& b, const std::string& step) {
    records().push_back({step + " " + b.object().name(), b.world().time().frame});
  }
  // Just the steps, in order, without frames.
  static std::vector<std::string> steps() {
    std::vector<std::string> out;
    for (const Record& r : records()) out.push_back(r.what);
    return out;
  }

  void onCreate() override { note(*this, "create"); }
  void onEnable() override { note(*this, "enable"); }
  void onStart() override { note(*this, "start"); }
  void onUpdate() override { note(*this, "update"); }
  void onLateUpdate() override { note(*this, "late"); }
  void onDisable() override { note(*this, "disable"); }
  void onDestroy() override { note(*this, "destroy"); }
  void onContactBegin(engine::Object& other) override {
    note(*this, "contact begin");
    meet("contact", other);
  }
  void onTriggerEnter(engine::Object& other) override {
    note(*this, "trigger enter");
    meet("enter", other);
  }
  void onTriggerStay(engine::Object&) override {
    note(*this, "trigger stay");
    ++stays;
  }
  void onTriggerExit(engine::Object& other) override {
    note(*this, "trigger exit");
    meet("exit", other);
    if (atExit) atExit();
  }

  // What this one met, in order: "contact Ground", "enter Bay", "exit Bay".
  // The stays are only counted: they come every step and would bury the rest.
  std::vector<Record> met;
  int stays = 0;
  // Runs in the exit step, after the behaviours added to the object before this one.
  std::function<void()> atExit;

  std::vector<std::string> seen() const {
    std::vector<std::string> out;
    for (const Record& r : met) out.push_back(r.what);
    return out;
  }
  long count(const std::string& what) const {
    return std::count_if(met.begin(), met.end(), [&](const Record& r) { return r.what == what; });
  }
  // The frames of one kind of meeting: "contact", "enter" or "exit".
  std::vector<std::int64_t> framesOf(std::string_view kind) const {
    std::vector<std::int64_t> out;
    for (const Record& r : met)
      if (r.what.size() > kind.size() && r.what.starts_with(kind) && r.what[kind.size()] == ' ') out.push_back(r.frame);
    return out;
  }

 private:
  void meet(const char* kind, const engine::Object& other) {
    met.push_back({std::string(kind) + " " + other.name(), world().time().frame});
  }
};

}  // namespace testing_support
