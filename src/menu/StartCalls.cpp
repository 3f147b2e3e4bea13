/*
 * Runs the stored operation calls once, when the behaviour starts.
 */
#include "menu/StartCalls.h"

namespace menu {

void StartCalls::describe(engine::ClassBuilder<StartCalls>& c) { c.name("StartCalls"); }
CURBSIDE_REGISTER_CLASS(StartCalls)

void StartCalls::onStart() { calls_.run(world(), *this); }

}  // namespace menu
