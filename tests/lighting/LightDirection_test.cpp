/*
 * Tests how a chosen direction button is stored and shown again, which depends on the device type.
 * In the 200–299 range, Left/Down store 1 and Right/Up store 2; types outside it, such as 101 and
 * 300, store 0 and 1. `ShownDirection` turns a stored value back into a button for the pair the
 * mode's flags offer.
 */
#include "lighting/LightDirection.h"
#include "lighting/LightFlags.h"

#include <gtest/gtest.h>

namespace clavora {
namespace {

// One type inside and one outside the 200–299 range.
constexpr int kFeature = 201;
constexpr int kReport = 101;
constexpr int kLeftRight = light::kDirectionLeftRight;
constexpr int kUpDown = light::kDirectionUpDown;

TEST(LightDirection, StoredValuesByFamily)
{
    struct Case {
        LightDirection direction;
        int deviceType;
        int stored;
    } cases[] = {
        { LightDirection::Left, kFeature, 1 },
        { LightDirection::Right, kFeature, 2 },
        { LightDirection::Up, kFeature, 2 },
        { LightDirection::Down, kFeature, 1 },
        { LightDirection::Left, kReport, 0 },
        { LightDirection::Right, kReport, 1 },
        { LightDirection::Up, kReport, 1 },
        { LightDirection::Down, kReport, 0 },
        // The range is 200-299, so type 200 takes the 1 and 2 of its neighbours above.
        { LightDirection::Left, 200, 1 },
        { LightDirection::Right, 300, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeDirection(c.direction, c.deviceType), c.stored)
            << static_cast<int>(c.direction) << " on " << c.deviceType;
}

TEST(LightDirection, EveryChoiceShowsAgainAsChosen)
{
    // 200 and 300 test the edges of the range.
    for (int deviceType : { kFeature, kReport, 200, 300 }) {
        for (LightDirection d : { LightDirection::Left, LightDirection::Right })
            EXPECT_EQ(ShownDirection(EncodeDirection(d, deviceType), kLeftRight, deviceType), d) << deviceType;
        for (LightDirection d : { LightDirection::Up, LightDirection::Down })
            EXPECT_EQ(ShownDirection(EncodeDirection(d, deviceType), kUpDown, deviceType), d) << deviceType;
    }
}

TEST(LightDirection, ValuesNoButtonStoresShowTheSecondButton)
{
    // A fresh record holds 0: on feature keyboards no button stores it.
    EXPECT_EQ(ShownDirection(0, kLeftRight, kFeature), LightDirection::Right);
    EXPECT_EQ(ShownDirection(0, kUpDown, kFeature), LightDirection::Down);
    // On report keyboards only 0 and 1 are stored; 7 falls to the second button, Right.
    EXPECT_EQ(ShownDirection(7, kLeftRight, kReport), LightDirection::Right);
    // With both pairs offered, the left/right pair is the one shown.
    EXPECT_EQ(ShownDirection(1, kLeftRight | kUpDown, kFeature), LightDirection::Left);
}

} // namespace
} // namespace clavora
