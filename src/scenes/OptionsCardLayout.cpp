/*
 * Walks the option table once with a single running slot position, placing a heading whenever the
 * section differs from the last one placed. Page and column are derived from that position, not
 * tracked separately.
 */
#include "scenes/OptionsCardLayout.h"

#include <algorithm>
#include <array>
#include <optional>

namespace scenes {

OptionCardLayout layOutOptionCard(std::span<const core::OptionInfo> table, int columns, int rowsPerColumn) {
  columns = std::max(columns, 1);
  rowsPerColumn = std::max(rowsPerColumn, 2);
  OptionCardLayout out;
  int column = 0, row = 0;  // the next free slot, counting columns across pages
  const auto moveOn = [&] {
    if (++row < rowsPerColumn) return;
    row = 0;
    ++column;
  };
  const auto place = [&](core::OptionSection section, const core::OptionInfo* option) {
    // With 2 columns a page, running column 3 becomes page 1, column 1.
    out.slots.push_back({column / columns, column % columns, row, section, option});
    moveOn();
  };
  std::optional<core::OptionSection> section;
  for (const core::OptionInfo& option : table) {
    if (!option.onCard) continue;
    if (option.section != section) {
      section = option.section;
      // With 3 rows, a heading and one option fill rows 0 and 1, so the next heading skips row 2
      // and opens the next column.
      if (row == rowsPerColumn - 1) moveOn();  // no heading alone at a column's foot
      place(option.section, nullptr);
    }
    place(option.section, &option);
  }
  out.pages = out.slots.empty() ? 0 : out.slots.back().page + 1;
  return out;
}

std::string_view sectionHeading(core::OptionSection section) {
  constexpr std::array<std::string_view, 4> kHeadings{"VIEW", "GUIDES", "CONTROLS", "DESKTOP"};
  const auto index = static_cast<std::size_t>(section);
  return index < kHeadings.size() ? kHeadings[index] : "OPTIONS";
}

}  // namespace scenes
