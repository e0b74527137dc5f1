/*
 * Maps the six area colour rows of a zone mode onto 4-bit fields of a LightRecord and onto the
 * colours of their buttons. kFields gives each row its member and shift, shared by StoredIndex,
 * ShownButton and SetIndex; kRowColours gives each row its palette for ButtonColour and RowColour.
 * AreaOfKey turns a key's position into the row that colours it.
 */
#include "lighting/AreaColours.h"

#include <algorithm>
#include <array>

namespace clavora::areas {

namespace {

using lumo::COLORREF;

constexpr std::array<COLORREF, kButtons> kCommonRow { 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
    0xFFFFFF };
// Row 4 offers green twice and no cyan.
constexpr std::array<COLORREF, kButtons> kRow4 { 0x0000FF, 0x00FFFF, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF00FF,
    0xFFFFFF };
constexpr std::array<COLORREF, kButtons> kRow6 { 0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0x00FFFF, 0xFFFF00,
    0xFFFFFF };
// Rows 0, 1, 2 and 4 share one palette; rows 3 and 5 have their own.
constexpr std::array<const std::array<COLORREF, kButtons>*, kRows> kRowColours { &kCommonRow, &kCommonRow,
    &kCommonRow, &kRow4, &kCommonRow, &kRow6 };

// Where each row keeps its index.
struct Field {
    int LightRecord::*member;
    int shift;
};
// Each member holds two rows, one in bits 0-3 and one in bits 4-7, so a write to one row must keep
// the other nibble.
constexpr std::array<Field, kRows> kFields { { { &LightRecord::speed, 0 }, { &LightRecord::direction, 0 },
    { &LightRecord::direction, 4 }, { &LightRecord::colorindex, 0 }, { &LightRecord::colorindex, 4 },
    { &LightRecord::speed, 4 } } };
constexpr int kNibble = 0x0F;

bool IsRow(int row)
{
    return row >= 0 && row < kRows;
}

} // namespace

COLORREF ButtonColour(int row, int index)
{
    if (!IsRow(row) || index < 0 || index >= kButtons)
        return 0;
    return (*kRowColours[static_cast<size_t>(row)])[static_cast<size_t>(index)];
}

int StoredIndex(const LightRecord& record, int row)
{
    if (!IsRow(row))
        return 0;
    const Field& field = kFields[static_cast<size_t>(row)];
    // Example: speed 0x53 gives row 0 the value 3 and row 5 the value 5.
    return (record.*field.member >> field.shift) & kNibble;
}

int ShownButton(const LightRecord& record, int row)
{
    return std::min(StoredIndex(record, row), kButtons - 1);
}

void SetIndex(LightRecord& record, int row, int index)
{
    if (!IsRow(row))
        return;
    const Field& field = kFields[static_cast<size_t>(row)];
    int& value = record.*field.member;
    // Clears only this row's nibble, then writes the index held to 0-6. Example: speed 0x53, row
    // 5, index 2 gives 0x23; an index of 9 would be stored as 6.
    value = (value & ~(kNibble << field.shift)) | ((std::clamp(index, 0, kButtons - 1) & kNibble) << field.shift);
}

COLORREF RowColour(const LightRecord& record, int row)
{
    return ButtonColour(row, ShownButton(record, row));
}

int AreaOfKey(int x, int left, int right)
{
    // An empty or inverted span puts every key in area 0.
    if (right <= left)
        return 0;
    // The 64-bit product keeps wide coordinates from overflowing. Example: keys spanning 0-600
    // with a centre at 450 give 450*6/600 = 4; a centre at 600 gives 6, held to 5 below.
    const long long area = static_cast<long long>(x - left) * kRows / (right - left);
    return static_cast<int>(std::clamp<long long>(area, 0, kRows - 1));
}

} // namespace clavora::areas
