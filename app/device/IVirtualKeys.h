#pragma once

// The program's own output through the virtual keyboard: shortcuts and macro playback. The keys
// the program presses are kept apart from those the user holds on the keyboard, so releasing the
// program's keys never lets go of a key the user is holding down.

namespace clavora {

class IVirtualKeys {
public:
    virtual ~IVirtualKeys() = default;

    // True when the virtual device can take reports (opening it when it is not open).
    virtual bool FindVirtualDevice() = 0;
    // Keyboard usage 0-255.
    virtual bool Key(int usage, bool pressed) = 0;
    // Mouse button bit 0-7.
    virtual bool MouseButton(int bit, bool pressed) = 0;
    virtual bool Consumer(int usage, bool pressed) = 0;
    virtual bool SystemControl(int usage, bool pressed) = 0;
    // Releases everything the program pressed, writing the four reports.
    virtual void ResetReports() = 0;
};

// No virtual keyboard: every write fails.
class NoVirtualKeys : public IVirtualKeys {
public:
    bool FindVirtualDevice() override { return false; }
    bool Key(int, bool) override { return false; }
    bool MouseButton(int, bool) override { return false; }
    bool Consumer(int, bool) override { return false; }
    bool SystemControl(int, bool) override { return false; }
    void ResetReports() override {}
};

} // namespace clavora
