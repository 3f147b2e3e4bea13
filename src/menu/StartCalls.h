#pragma once
// Operation calls run once at start-up, as a button's bindings run on a
// press: the menu brings its bar and main menu in this way until a consent
// screen comes first. A wrong call name throws while the scene is built.
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ui/Controls.h"

namespace menu {

class StartCalls : public engine::Behaviour {
 public:
  StartCalls& add(std::string_view call) {
    calls_.add(call);
    return *this;
  }
  static void describe(engine::ClassBuilder<StartCalls>& c);
  void onStart() override;

 private:
  engine::ui::Bindings calls_;
};

}  // namespace menu
