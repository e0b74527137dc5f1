/*
 * Decides which profile is shown from the window in front. OnActiveWindow records the window, and
 * Apply picks the first profile tied to it, falls back to the store's active profile, and hands
 * the result to the list model. Tie writes a trimmed name to the store and applies again, so a new
 * or removed tie takes effect at once.
 */
#include "profiles/ApplicationFollower.h"

#include "profiles/ProfileListModel.h"
#include "store/DataStore.h"

#include <algorithm>
#include <cctype>

namespace clavora {

namespace {

bool IsBlank(unsigned char c)
{
    return std::isspace(c) != 0;
}

std::string Trimmed(const std::string& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    // An all-blank text leaves first at the end and last at the beginning, so it trims to empty. "
    // Foo " gives "Foo".
    return first < last ? std::string(first, last) : std::string();
}

// Class names are ASCII in practice; other characters compare as they are.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

ApplicationFollower::ApplicationFollower(DataStore& store, ProfileListModel& list)
    : m_store(store)
    , m_list(list)
{
}

bool ApplicationFollower::IsTiedTo(const std::string& tied, const AppWindow& window)
{
    const std::string name = Trimmed(tied);
    // An empty tie never matches, so a window with an empty class, instance or process does not
    // match every untied profile.
    if (name.empty())
        return false;
    for (const std::string* part : { &window.windowClass, &window.instance, &window.process }) {
        if (SameIgnoringCase(name, *part))
            return true;
    }
    return false;
}

void ApplicationFollower::OnActiveWindow(const AppWindow& window)
{
    m_active = window;
    Apply();
}

void ApplicationFollower::Apply()
{
    int profile = TiedProfile(m_active);
    if (profile == 0)
        profile = m_store.GetActiveProfile();
    // A result of 0 or less leaves the list as it is.
    if (profile > 0)
        m_list.ShowProfile(profile);
}

bool ApplicationFollower::Tie(int profile, const std::string& app)
{
    if (profile <= 0 || !m_store.SetProfileApp(profile, Trimmed(app)))
        return false;
    Apply();
    return true;
}

std::string ApplicationFollower::TiedApplication(int profile)
{
    std::vector<ProfileRecord> profiles;
    m_store.ListProfiles(profiles);
    for (const ProfileRecord& record : profiles) {
        if (record.profile == profile)
            return record.app;
    }
    return {};
}

int ApplicationFollower::TiedProfile(const AppWindow& window)
{
    std::vector<ProfileRecord> profiles;
    m_store.ListProfiles(profiles);
    for (const ProfileRecord& record : profiles) {
        if (IsTiedTo(record.app, window))
            return record.profile;
    }
    return 0;
}

} // namespace clavora
