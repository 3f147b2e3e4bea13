#pragma once
// A call of an operation by name, as an interface binding or the simulator's
// --call writes it: "GameManager.SkipLevel", "UIManager.SelectLevel(12)",
// "UIAnimatorGame.PlayPanelAnimator(in)", "Menu.Show(Canvas/PlayPanel)".
// The argument is everything between the outer parentheses, read by the
// operation's registered kind. Parsing checks the class, the operation and
// the argument at once, so a wrong name fails where the call is written (the
// scene's build, the command line), never silently at the press.
#include <string>
#include <string_view>

#include "engine/ClassInfo.h"

namespace engine {

class World;

struct OperationCall {
  const ClassInfo* classInfo = nullptr;
  const Operation* operation = nullptr;
  OperationArg argument;   // int, float or string; for objects, the path (resolved at the call)
  std::string objectPath;  // ArgKind::Object only
  std::string text;        // as written

  // Throws ProgrammerError naming what is wrong: the class, the operation or the argument.
  static OperationCall parse(std::string_view text);

  // Calls it on the class's first live behaviour (an active one first). With
  // no live instance, or an object path that finds nothing, logs an error
  // naming the call and returns false.
  bool callFirstInstance(World& world) const;
  // Calls it on one component (a button bound to a particular behaviour).
  bool callOn(Component& target) const;
};

}  // namespace engine
