#pragma once

// DevicePresence - whether a configured keyboard is attached, over which connection, and what
// to do when HID interfaces come and go.
//
//   OnDeviceChange   window thread: matches an arrival or removal against the configured
//                    modes and queues the rescan task, unless one is already waiting: a storm
//                    of notifications costs one scan, which sees the state after all of them;
//                    a change while a scan runs queues the next one, so none is lost
//   Rescan           worker: reopens the keyboard's interfaces and marks the connected modes
//   CheckConnection  worker, after every rescan: which attached model the program serves
//                    (one of device type 201 first), which page state applies; queues the
//                    firmware check and the profile task when a keyboard is usable
//   UseModel         worker: serve another attached model, picked by the user
//   OnResume         any thread: after a suspend every keyboard may have lost its state
//
// A model that went away (unplugged, or the computer slept) and is served again has lost what
// the program wrote into it: the connection check says so once (KeyboardReturned). A keyboard
// seen for the first time is taken as it is.

#include "description/DeviceEntry.h"
#include "device/HidBackend.h"
#include "device/IKeySource.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace clavora {

// What presence needs of the HID layer.
class IPresenceHid {
public:
    virtual ~IPresenceHid() = default;
    virtual void CloseAll() = 0;
    // Enumerates and opens the configured keyboards' interfaces and sets the open flag.
    virtual void Scan() = 0;
    // Sets the wanted device type (0 = any) and forgets the cached interface choice.
    virtual void SetWantedDeviceType(int deviceType) = 0;
    virtual int FindInterface(std::uint16_t vid, std::uint16_t pid, const std::string& productName, int mode) = 0;
    // The last scan opened at least one interface.
    virtual bool AnyInterfaceOpen() = 0;
    // 0 wired, 1 or 2 wireless, -1 none, among the interfaces of the wanted device type.
    virtual int ConnectionMode() = 0;
};

// What presence tells the device control.
class IDeviceStateView {
public:
    virtual ~IDeviceStateView() = default;
    virtual void ResetAllState() = 0;
    virtual void SetDeviceState(int deviceType, int state) = 0;
};

// The page state after a connection check.
enum class PresencePage {
    NoInterface,          // nothing found: home page, tabs hidden
    WirelessWithoutModel, // only a wireless connection, and it matched no model: same as above
    Connected,            // tabs and the model's page shown; tasks 13 and 5 queued
};

// The last matched device event: kind 1 arrival (number = device type), 2 removal (number = mode).
struct HotplugNotice {
    int kind = 0;
    int number = 0;
};

class DevicePresence {
public:
    static constexpr int kTaskRescanArrival = 2;
    static constexpr int kTaskRescanRemoval = 3;
    static constexpr int kTaskApplyProfile = 5;
    static constexpr int kTaskFirmwareCheck = 13;
    static constexpr int kConnectedDeviceType = 201;

    using QueueTask = std::function<void(int task)>;

    // The mode list of config.xml, in file order.
    DevicePresence(const std::vector<DeviceEntry>& modes, QueueTask queueTask);

    // The computer woke up: every model seen counts as gone, and a rescan is queued.
    void OnResume();

    // True when the change matched a mode; its rescan is queued, or already waiting.
    bool OnDeviceChange(const HotplugEvent& change);
    HotplugNotice LastNotice() const;

    void Rescan(IPresenceHid& hid, IDeviceStateView& view);
    // Chooses the model to serve among the connected ones (the one the user picked while it
    // stays attached, else the first of device type 201, else the first in file order; 201
    // when a keyboard answered that matched no model) and makes the HID layer talk to it.
    PresencePage CheckConnection(IPresenceHid& hid);
    // The device type the last connection check or UseModel chose; 0 before any.
    int GetDeviceType() const;
    // The last connection check (or UseModel) served a model that had gone away since it was
    // last served.
    bool KeyboardReturned() const;
    // Serves this model from now on, also in later connection checks while it is attached;
    // returns the new connection mode.
    int UseModel(IPresenceHid& hid, int deviceType);

    bool InterfaceFound() const;
    bool ModelConnected() const;
    int GetConnectionMode() const;
    bool IsModeConnected(std::size_t index) const;

    // The vendor and product IDs of every configured mode, once each: the keyboards the key
    // filter takes over and the udev rules cover.
    std::vector<KeyboardId> Keyboards() const;

private:
    struct Mode {
        DeviceEntry entry;
        bool connected = false; // set by a rescan that found it, cleared by its removal
        bool found = false;     // the last rescan found it
        bool goneDuringScan = false; // removed while a rescan ran
    };
    // What the program knows of a model's state: whether it holds what was written into it.
    enum class Seen { Present, Away };

    // A mode's fragment occurs in the path; an empty fragment matches nothing.
    static bool Matches(const Mode& mode, const std::string& upperPath);
    int ChooseDeviceTypeLocked() const;
    // Marks an attached model as served; true when it had gone away.
    bool ServeLocked(int deviceType);
    bool AnyModeConnectedLocked(int deviceType) const;
    bool AnyModeFoundLocked(int deviceType) const;

    const QueueTask m_queueTask;
    mutable std::mutex m_mutex;
    std::vector<Mode> m_modes;    // guarded by m_mutex
    HotplugNotice m_notice;       // guarded by m_mutex
    bool m_interfaceFound = false; // guarded by m_mutex
    bool m_modelConnected = false; // guarded by m_mutex
    int m_connectionMode = -1;    // guarded by m_mutex
    int m_deviceType = 0;         // guarded by m_mutex
    int m_pickedType = 0;         // guarded by m_mutex; the user's choice
    bool m_returned = false;      // guarded by m_mutex
    bool m_rescanQueued = false;  // guarded by m_mutex; a rescan task waits for the worker
    bool m_scanning = false;      // guarded by m_mutex; a rescan is between its start and its result
    std::map<int, Seen> m_seen;   // guarded by m_mutex; by device type, models seen so far
};

} // namespace clavora
