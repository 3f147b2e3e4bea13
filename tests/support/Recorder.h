#pragma once
// A behaviour that writes down every step it gets, with its object's name and
// the frame, so that lifecycle tests assert on the exact sequence.
#include <string>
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
  void onContactBegin(engine::Object&) override { note(*this, "contact begin"); }
  void onTriggerEnter(engine::Object&) override { note(*this, "trigger enter"); }
  void onTriggerStay(engine::Object&) override { note(*this, "trigger stay"); }
  void onTriggerExit(engine::Object&) override { note(*this, "trigger exit"); }
};

}  // namespace testing_support
