/*
 * Turns text such as "UIManager.SelectLevel(12)" into a checked call and later runs it on a
 * component. parse() resolves the class and operation and converts the argument, throwing at the
 * first mistake. callFirstInstance() asks the world for a receiver and hands over to callOn(),
 * which looks up an object argument and invokes the operation. A missing receiver or object, or an
 * ordinary exception, gives a log line and false.
 */
#include "engine/OperationCall.h"

#include "engine/Log.h"
#include "engine/ParseNumber.h"
#include "engine/World.h"

namespace engine {
namespace {

// A binding's argument may carry a plus sign: "Shift(+1)".
template <class T>
bool parseNumber(std::string_view s, T& out) {
  // std::from_chars takes a minus sign but no plus, so one leading plus is dropped; a lone "+"
  // becomes empty and is refused.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return parseWholeNumber(s, out);
}

[[noreturn]] void fail(std::string_view text, const std::string& why) {
  throw ProgrammerError("operation call '" + std::string(text) + "': " + why);
}

}  // namespace

OperationCall OperationCall::parse(std::string_view text) {
  OperationCall call;
  call.text = std::string(text);
  // Only the first dot splits, so later ones stay in the argument, as in "-0.5".
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0) fail(text, "write it as Class.Operation or Class.Operation(argument)");
  const std::string_view className = text.substr(0, dot);
  std::string_view rest = text.substr(dot + 1);
  std::string_view argText;
  bool hasParens = false;
  if (const std::size_t open = rest.find('('); open != std::string_view::npos) {
    if (rest.back() != ')') fail(text, "the argument's closing parenthesis is missing");
    // For "SelectLevel(12)" open is 11 and the size 15, so 15 - 11 - 2 = 2 characters are taken:
    // "12".
    argText = rest.substr(open + 1, rest.size() - open - 2);
    rest = rest.substr(0, open);
    hasParens = true;
  }
  call.classInfo = ClassRegistry::find(className);
  if (!call.classInfo) fail(text, "no class named '" + std::string(className) + "' is registered");
  // Empty parentheses count as no argument, so "SkipLevel()" is looked up just like "SkipLevel".
  call.operation = call.classInfo->findOperation(rest, hasParens && !argText.empty());
  if (!call.operation) fail(text, call.classInfo->name() + " has no operation named '" + std::string(rest) + "'");

  const ArgKind kind = call.operation->kind;
  const std::string wants = std::string(argKindName(kind));
  if (kind == ArgKind::None) {
    if (hasParens && !argText.empty()) fail(text, call.operation->name + " takes no argument");
    return call;
  }
  // Empty parentheses pass this check: a string operation then gets an empty string, while the
  // number and object cases refuse it.
  if (!hasParens) fail(text, call.operation->name + " takes " + wants + " in parentheses");
  switch (kind) {
    case ArgKind::Int: {
      std::int32_t v = 0;
      if (!parseNumber(argText, v)) fail(text, "'" + std::string(argText) + "' is not " + wants);
      call.argument = v;
      break;
    }
    case ArgKind::Float: {
      float v = 0;
      if (!parseNumber(argText, v)) fail(text, "'" + std::string(argText) + "' is not " + wants);
      call.argument = v;
      break;
    }
    case ArgKind::String: call.argument = std::string(argText); break;
    case ArgKind::Object:
      if (argText.empty()) fail(text, call.operation->name + " takes " + wants);
      call.objectPath = std::string(argText);
      break;
    case ArgKind::None: break;
  }
  return call;
}

bool OperationCall::callFirstInstance(World& world) const {
  Behaviour* target = world.firstOfClass(*classInfo);
  if (!target) {
    Log::error(text + ": no live " + classInfo->name() + " to call");
    return false;
  }
  return callOn(*target);
}

bool OperationCall::callOn(Component& target) const {
  // The path is looked up at each call and put into a copy, so the parsed call stays reusable as
  // objects come and go.
  OperationArg arg = argument;
  if (operation->kind == ArgKind::Object) {
    Object* o = target.world().findByPath(objectPath);
    if (!o) {
      Log::error(text + ": no object at the path '" + objectPath + "'");
      return false;
    }
    arg = o->ref();
  }
  try {
    operation->call(target, arg);
  } catch (const ProgrammerError&) {
    throw;
  } catch (const std::exception& e) {
    Log::error(text + " failed: " + e.what());
    return false;
  }
  return true;
}

}  // namespace engine
