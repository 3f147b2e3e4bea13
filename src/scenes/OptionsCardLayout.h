#pragma once
// Where each row of the options card goes: the table's rows shown on the
// card (onCard), in the table's order, under a heading for each section that
// has any, filling a column from the top, then the next column, then the next
// page. A heading never ends a column: it moves on with its first row.
#include <span>
#include <string_view>
#include <vector>

#include "core/PlayerOptions.h"

namespace scenes {

struct OptionCardSlot {
  int page = 0, column = 0, row = 0;
  core::OptionSection section = core::OptionSection::View;
  const core::OptionInfo* option = nullptr;  // nullptr: the section's heading
};

struct OptionCardLayout {
  std::vector<OptionCardSlot> slots;
  int pages = 0;
};

// `columns` columns of `rowsPerColumn` slots a page; both at least 1, and a
// column holds at least two (a heading and its first row).
OptionCardLayout layOutOptionCard(std::span<const core::OptionInfo> table, int columns, int rowsPerColumn);

// The heading of a section on the card: VIEW, GUIDES, CONTROLS, DESKTOP.
std::string_view sectionHeading(core::OptionSection section);

}  // namespace scenes
