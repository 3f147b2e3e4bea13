#include "level/ReferenceRoute.h"

namespace level {

void ReferenceRoute::describe(engine::ClassBuilder<ReferenceRoute>& c) { c.name("ReferenceRoute"); }
CURBSIDE_REGISTER_CLASS(ReferenceRoute)

}  // namespace level
