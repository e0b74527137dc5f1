#pragma once

// The light page's direction buttons and the stored `direction` of a light mode. Keyboards of
// device types 200-299 take 1 and 2, the others 0 and 1; up and down use the same two values
// as right and left. A value is always shown as the button that stores it, so what a user
// chose is what the page shows again.

namespace clavora {

enum class LightDirection { Left, Right, Up, Down };

// The stored value of a button for a model's device type.
int EncodeDirection(LightDirection direction, int deviceType);

// The button a mode shows for a stored value: Left or Right for a mode with left/right
// buttons, otherwise Up or Down. A value that no button stores shows the second button
// (right, down).
LightDirection ShownDirection(int direction, int flags, int deviceType);

} // namespace clavora
