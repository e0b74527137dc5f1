/*
 * Tests the area-colour helpers in `areas` directly on bare `LightRecord`s, with no store
 * involved. Six rows each keep a button index in one four-bit nibble spread over `speed`,
 * `direction` and `colorindex`. A stored index maps to a shown button and to a colour, and a key's
 * x position falls into one of six bands.
 */
#include "lighting/AreaColours.h"

#include <gtest/gtest.h>

namespace clavora {
namespace {

TEST(AreaColours, EachRowKeepsItsIndexInItsOwnFourBits)
{
    // One row's place: the field and the bit shift of its nibble. Row 0 is the low nibble of
    // `speed` and row 5 its high nibble; rows 1–2 use `direction`, and rows 3–4 use `colorindex`.
    struct Case {
        int row;
        int LightRecord::*field;
        int shift;
    } cases[] = {
        { 0, &LightRecord::speed, 0 },
        { 1, &LightRecord::direction, 0 },
        { 2, &LightRecord::direction, 4 },
        { 3, &LightRecord::colorindex, 0 },
        { 4, &LightRecord::colorindex, 4 },
        { 5, &LightRecord::speed, 4 },
    };
    for (const Case& c : cases) {
        LightRecord record;
        // 0x1FF also sets bit 8, so the checks below prove that `SetIndex` clears and sets only
        // its own four bits.
        record.speed = record.direction = record.colorindex = 0x1FF; // bits above the fields too
        areas::SetIndex(record, c.row, 5);
        // Worked case for row 2 (shift 4): 0x1FF & ~0xF0 = 0x10F, then | 0x50 gives 0x15F.
        EXPECT_EQ(record.*c.field, (0x1FF & ~(0xF << c.shift)) | (5 << c.shift)) << "row " << c.row;
        EXPECT_EQ(areas::StoredIndex(record, c.row), 5);
        // The other fields are left alone.
        for (int LightRecord::*other : { &LightRecord::speed, &LightRecord::direction, &LightRecord::colorindex }) {
            if (other != c.field) {
                EXPECT_EQ(record.*other, 0x1FF) << "row " << c.row;
            }
        }
    }
}

// The low nibble 0xA belongs to row 1 and must survive; index 3 goes into the high nibble, giving
// 0x3A.
TEST(AreaColours, FourthButtonOfRowThreeSetsTheHighBitsOfDirection)
{
    LightRecord record;
    record.direction = 0x0A;
    areas::SetIndex(record, 2, 3);
    EXPECT_EQ(record.direction, 0x3A);
}

TEST(AreaColours, ShownButtons)
{
    LightRecord record;
    record.direction = 0x32;
    // 0x32 holds row 1's index 2 in its low nibble and row 2's index 3 in its high nibble.
    EXPECT_EQ(areas::ShownButton(record, 1), 2);
    EXPECT_EQ(areas::ShownButton(record, 2), 3);
    // An index above the row's buttons shows its last one.
    record.speed = 0xF9;
    // 0xF9 puts 9 in row 0 and 15 in row 5; both are clamped to button 6, and row 0's colour is
    // then that button's white.
    EXPECT_EQ(areas::ShownButton(record, 0), 6);
    EXPECT_EQ(areas::ShownButton(record, 5), 6);
    EXPECT_EQ(areas::RowColour(record, 0), 0xFFFFFFu);
}

TEST(AreaColours, RowColours)
{
    EXPECT_EQ(areas::ButtonColour(0, 3), 0xFFFF00u);
    // Row 4 has green twice and no cyan; row 6 has its own order.
    EXPECT_EQ(areas::ButtonColour(3, 3), 0x00FF00u);
    EXPECT_EQ(areas::ButtonColour(5, 1), 0x00FF00u);
    EXPECT_EQ(areas::ButtonColour(5, 5), 0xFFFF00u);
    // A row past the sixth (index 6) or a button past the row (index 7) gives 0.
    EXPECT_EQ(areas::ButtonColour(6, 0), 0u);
    EXPECT_EQ(areas::ButtonColour(0, 7), 0u);
}

TEST(AreaColours, KeysFallIntoSixBandsFromLeftToRight)
{
    // Over 0..600 each band is 100 wide: 99 is band 0 and 100 is band 1. Positions past either end
    // stay in the end bands, and the last case, with equal bounds, expects band 0.
    EXPECT_EQ(areas::AreaOfKey(0, 0, 600), 0);
    EXPECT_EQ(areas::AreaOfKey(99, 0, 600), 0);
    EXPECT_EQ(areas::AreaOfKey(100, 0, 600), 1);
    EXPECT_EQ(areas::AreaOfKey(599, 0, 600), 5);
    EXPECT_EQ(areas::AreaOfKey(600, 0, 600), 5);
    EXPECT_EQ(areas::AreaOfKey(-50, 0, 600), 0);
    EXPECT_EQ(areas::AreaOfKey(10, 5, 5), 0);
}

} // namespace
} // namespace clavora
