/*
 * Converts between the direction buttons and stored direction values, choosing the value pair by
 * device type.
 */
#include "lighting/LightDirection.h"

#include "lighting/LightFlags.h"

namespace clavora {

namespace {

// The two values of a family: left and down store the first, right and up the second.
struct DirectionValues {
    int first;
    int second;
};

DirectionValues ValuesFor(int deviceType)
{
    // Types 200-299 use 1 and 2; every other type uses 0 and 1.
    if (deviceType >= 200 && deviceType <= 299)
        return { 1, 2 };
    return { 0, 1 };
}

} // namespace

int EncodeDirection(LightDirection direction, int deviceType)
{
    const DirectionValues values = ValuesFor(deviceType);
    switch (direction) {
    case LightDirection::Left:
    case LightDirection::Down:
        return values.first;
    case LightDirection::Right:
    case LightDirection::Up:
        return values.second;
    }
    // Reached only for a value outside the enumerators; it stores the first value.
    return values.first;
}

LightDirection ShownDirection(int direction, int flags, int deviceType)
{
    // Anything but the left value shows Right: for type 250, 1 shows Left, while 2 or 0 show
    // Right.
    if (flags & light::kDirectionLeftRight)
        return direction == EncodeDirection(LightDirection::Left, deviceType) ? LightDirection::Left
                                                                               : LightDirection::Right;
    // Up stores the second value, so for type 100 a stored 1 shows Up and anything else shows
    // Down.
    return direction == EncodeDirection(LightDirection::Up, deviceType) ? LightDirection::Up : LightDirection::Down;
}

} // namespace clavora
