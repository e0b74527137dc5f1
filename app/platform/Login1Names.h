#pragma once

// The login manager's bus names that the sleep watcher listens to and its stand-in speaks.

namespace clavora::login1 {

inline constexpr const char* kName = "org.freedesktop.login1";
inline constexpr const char* kPath = "/org/freedesktop/login1";
inline constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
inline constexpr const char* kPrepareForSleep = "PrepareForSleep";

} // namespace clavora::login1
