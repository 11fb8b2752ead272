// The row layouts of the picker windows: one column, or a grid of columns of 64 rows.
#pragma once

#include "engine/SceneObject.h"

#include <cstddef>

namespace shell {

// More entries than this are laid out as a grid.
inline constexpr int pickerRowsPerColumn = 64;

// Replaces the content panel's vertical list by a grid of columns of 64 rows, 30 high, 5
// apart both ways, filled row by row; the columns share the panel's width, so every one
// lies inside it.
void layOutAsGrid(engine::SceneObject& content, int entries);
// Lays out the rows now and sizes the content to hold them, so the scroll view reaches the
// last one.
void fitContentToRows(engine::SceneObject& content);

// The refusal of a choice of `picked` rows, or null when the count is accepted.
const char* countRefusal(std::size_t picked, bool noneAllowed, bool severalAllowed);

} // namespace shell
