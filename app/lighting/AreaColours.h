#pragma once

// The six area colour rows of a zone mode. Each row is a choice among seven colours; the
// chosen button's index is kept in one 4-bit field of the mode's light record:
//
//   row 1  speed bits 0-3        row 4  colorindex bits 0-3
//   row 2  direction bits 0-3    row 5  colorindex bits 4-7
//   row 3  direction bits 4-7    row 6  speed bits 4-7
//
// Rows are numbered from 0 here. On the keyboard picture the areas are six bands of keys
// from left to right.

#include "lumoui/Types.h"
#include "store/LightRecord.h"

namespace clavora::areas {

inline constexpr int kRows = 6;
inline constexpr int kButtons = 7;

// The colour (0x00BBGGRR) of a row's button; 0 outside the rows.
lumo::COLORREF ButtonColour(int row, int index);

// The row's stored field as it stands (0-15).
int StoredIndex(const LightRecord& record, int row);
// The button a row shows: its stored index, the last button for values above it.
int ShownButton(const LightRecord& record, int row);
// Replaces the row's field with `index` (0-6), leaving every other bit as it was.
void SetIndex(LightRecord& record, int row, int index);
// The colour each row shows, as the record holds it.
lumo::COLORREF RowColour(const LightRecord& record, int row);

// The area (0-5) of a key whose centre lies at `x` on a picture whose keys span left..right.
int AreaOfKey(int x, int left, int right);

} // namespace clavora::areas
