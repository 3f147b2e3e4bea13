/*
 * Switches a text's font, resetting its atlas stamp so that drawing fetches another atlas, and
 * registers the class's fields.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

void Text::setFont(std::string path) {
  if (path == font_) return;
  font_ = std::move(path);
  atlasStamp_ = 0;  // look the atlas up again
}

void Text::describe(ClassBuilder<Text>& c) {
  c.name("Text");
  CURBSIDE_FIELD(c, text);
  CURBSIDE_FIELD(c, fontSize);
  CURBSIDE_FIELD(c, wrap);
}
CURBSIDE_REGISTER_CLASS(Text)

}  // namespace engine::ui
