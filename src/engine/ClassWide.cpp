/*
 * Gathers a pointer to each slot as it is constructed, then walks that list to reset them.
 */
#include "engine/ClassWide.h"

#include <vector>

namespace engine {
namespace {

std::vector<ClassWideBase*>& slots() {
  // Built on first use, so slots constructed during static initialisation find it ready.
  static std::vector<ClassWideBase*> all;
  return all;
}

}  // namespace

ClassWideBase::ClassWideBase() { slots().push_back(this); }

void resetClassWideState() {
  for (ClassWideBase* slot : slots()) slot->reset();
}

}  // namespace engine
