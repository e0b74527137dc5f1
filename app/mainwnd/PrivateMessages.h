#pragma once

// The main window's own messages: requests other threads hand to the window thread.

#include "lumoui/Messages.h"

namespace clavora::msg {

inline constexpr lumo::UINT kActivate = lumo::WM_APP + 1;          // a second start, or the tray
inline constexpr lumo::UINT kEnableWindow = lumo::WM_APP + 2;      // wParam: enable
inline constexpr lumo::UINT kCloseWaitBox = lumo::WM_APP + 3;
inline constexpr lumo::UINT kPresence = lumo::WM_APP + 4;          // wParam: page, lParam: mode
inline constexpr lumo::UINT kReloadMacroPage = lumo::WM_APP + 5;
inline constexpr lumo::UINT kReloadProfileList = lumo::WM_APP + 6;
inline constexpr lumo::UINT kArmKeyFilter = lumo::WM_APP + 7;
inline constexpr lumo::UINT kReloadLightPage = lumo::WM_APP + 8;
inline constexpr lumo::UINT kResetDeviceStates = lumo::WM_APP + 9;
inline constexpr lumo::UINT kSetDeviceState = lumo::WM_APP + 10;   // wParam: type, lParam: state
inline constexpr lumo::UINT kHotplug = lumo::WM_APP + 11;          // events wait in the window's list
inline constexpr lumo::UINT kTrayMenu = lumo::WM_APP + 12;         // lParam: the chosen command
inline constexpr lumo::UINT kStartAudioCapture = lumo::WM_APP + 13;
inline constexpr lumo::UINT kSelectModel = lumo::WM_APP + 14;      // wParam: device type
inline constexpr lumo::UINT kResumed = lumo::WM_APP + 15;          // the computer woke up
inline constexpr lumo::UINT kMusicPicture = lumo::WM_APP + 16;     // streamed colours wait
inline constexpr lumo::UINT kMusicLevelPicture = lumo::WM_APP + 17; // a level went to the keyboard
inline constexpr lumo::UINT kActiveWindow = lumo::WM_APP + 24;     // another window is in front
inline constexpr lumo::UINT kControlRequest = lumo::WM_APP + 18;   // a clavoractl request waits
// The update service's news for the settings page; wParam: the UpdateKind.
inline constexpr lumo::UINT kUpdateStatus = lumo::WM_APP + 30;     // lParam: the status
inline constexpr lumo::UINT kDownloadProgress = lumo::WM_APP + 31; // lParam: percent, or kDownloadEnded
inline constexpr lumo::UINT kUpdateMessage = lumo::WM_APP + 32;    // wParam: text (| shows << 16), lParam: title
inline constexpr lumo::LPARAM kDownloadEnded = -1;

} // namespace clavora::msg
