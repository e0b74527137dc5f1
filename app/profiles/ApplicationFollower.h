#pragma once

// ApplicationFollower - profiles tied to an application. While a window of that application
// is in front, its profile is current; when another window comes to the front, the profile
// the user chose (the store's active one) is current again. A switch is the one a click on
// the profile's row makes (list selection, key page, key filter), except that the user's
// choice stays in the store, so the program starts with it again. Window thread only.

#include "platform/ActiveWindowSource.h"

#include <string>

namespace clavora {

class DataStore;
class ProfileListModel;

class ApplicationFollower {
public:
    ApplicationFollower(DataStore& store, ProfileListModel& list);

    // Another window came to the front.
    void OnActiveWindow(const AppWindow& window);
    // Makes current the profile the window in front calls for: after the list was loaded.
    void Apply();
    // Ties a profile to an application (blanks around it are dropped; empty unties it) and
    // applies the change. False when the store refused it.
    bool Tie(int profile, const std::string& app);
    // The application a profile is tied to; empty for none.
    std::string TiedApplication(int profile);

    // Whether a window belongs to the application a profile is tied to: its window class,
    // its instance name or its process name, in any letter case.
    static bool IsTiedTo(const std::string& tied, const AppWindow& window);

private:
    // The first profile (in list order) tied to the window; 0 for none.
    int TiedProfile(const AppWindow& window);

    DataStore& m_store;
    ProfileListModel& m_list;
    AppWindow m_active;
};

} // namespace clavora
