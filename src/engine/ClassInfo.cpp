#include "engine/ClassInfo.h"

#include <map>

#include "engine/Component.h"

namespace engine {
namespace {

std::map<std::string, const ClassInfo*, std::less<>>& registry() {
  static std::map<std::string, const ClassInfo*, std::less<>> classes;
  return classes;
}

}  // namespace

std::string_view argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object path";
  }
  return "?";
}

const Operation* ClassInfo::findOperation(std::string_view name, bool withArgument) const {
  const Operation* any = nullptr;
  for (const Operation& op : operations_) {
    if (op.name != name) continue;
    if ((op.kind != ArgKind::None) == withArgument) return &op;
    if (!any) any = &op;
  }
  return any;
}

const Field* ClassInfo::findField(std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

void ClassInfo::setField(Component& target, std::string_view field, const FieldValue& value) const {
  const Field* f = findField(field);
  if (!f) throw ProgrammerError(name_ + " has no registered field '" + std::string(field) + "'");
  if (!f->set(target, value))
    throw ProgrammerError(name_ + "." + std::string(field) + ": the value given is of another kind than the field");
}

void setField(Component& target, std::string_view field, const FieldValue& value) {
  const ClassInfo* info = target.classInfo();
  if (!info)
    throw ProgrammerError("cannot set '" + std::string(field) + "': the component's class registers no fields");
  info->setField(target, field, value);
}

void ClassRegistry::add(const ClassInfo& info) {
  auto [it, inserted] = registry().emplace(info.name(), &info);
  if (!inserted && it->second != &info) throw ProgrammerError("two classes register the name '" + info.name() + "'");
}

const ClassInfo* ClassRegistry::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::all() {
  std::vector<const ClassInfo*> out;
  for (const auto& [name, info] : registry()) out.push_back(info);
  return out;
}

}  // namespace engine
