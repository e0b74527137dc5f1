#pragma once

namespace clavora::screen {

// Whether the screen light reads the screen, as the light page tells the user.
enum class ScreenAvailability {
    Readable,
    Unreadable, // no way to read the screen here
    Refused, // the user did not allow sharing the screen, or stopped it
};

} // namespace clavora::screen
