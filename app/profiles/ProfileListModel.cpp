/*
 * Keeps the profile list control, the store and the window in step. Operations that change the
 * shown profile set the host's current profile and end in ShowCurrent, which reloads the key page
 * before re-arming the key filter. Rows carry profile ids as row data, so lookups go through RowOf
 * rather than remembered positions. Switch and ShowImported also mark the profile active in the
 * store, while Add, Delete and ShowProfile leave that flag unchanged.
 */
#include "profiles/ProfileListModel.h"

#include "mainwnd/DisplayNames.h"
#include "mainwnd/NameRules.h"
#include "startup/Language.h"
#include "store/DataStore.h"

#include <algorithm>

namespace clavora {

namespace {

constexpr int kTextProfileWord = 65;
constexpr int kTextTooManyProfiles = 295;
constexpr int kTextConfirmDelete = 290;
constexpr int kTitleConfirmDelete = 291;
constexpr int kTextNameRefused = 330;
constexpr int kTitleNameRefused = 33;
constexpr int kDefaultProfiles = 3;

std::string ProfileWord()
{
    return LoadLangString(kLangSection, kTextProfileWord);
}

std::string NumberedName(const std::string& word, int number)
{
    return word + " " + std::to_string(number);
}

} // namespace

ProfileListModel::ProfileListModel(DataStore& store, IProfileListView& list, IProfileHost& host)
    : m_store(store)
    , m_list(list)
    , m_host(host)
{
}

bool ProfileListModel::IsRefusedName(const std::string& name, const std::vector<std::string>& blocked)
{
    return name.empty() || ContainsBlockedWord(name, blocked);
}

std::string ProfileListModel::DisplayText(const std::string& stored)
{
    return ProfileDisplayName(stored, GetCurrentLanguage(), ProfileWord());
}

void ProfileListModel::Load()
{
    m_list.Clear();
    std::vector<ProfileRecord> profiles;
    // An empty store is seeded and listed again. If seeding stored nothing, the list stays empty
    // and Load returns before selecting anything.
    if (m_store.ListProfiles(profiles) == 0) {
        SeedProfiles();
        m_store.ListProfiles(profiles);
    }
    for (const ProfileRecord& profile : profiles)
        m_list.Add(DisplayText(profile.name), profile.profile);
    if (m_list.Count() == 0)
        return;

    int active = m_store.GetActiveProfile();
    // An active id of 0, or one that is no longer listed, falls back to the first row, and that
    // choice is written back to the store.
    if (active == 0 || RowOf(active) < 0) {
        active = m_list.RowData(0);
        m_store.SetActiveProfile(active);
    }
    m_list.Select(RowOf(active));
    m_host.EnableKeyPicture(true);
    m_host.SetCurrentProfile(active);
    ShowCurrent();
}

void ProfileListModel::SeedProfiles()
{
    const std::string word = ProfileWord();
    int first = 0;
    for (int number = 1; number <= kDefaultProfiles; ++number) {
        const int id = m_store.InsertProfile(NumberedName(word, number), std::string());
        // Only the first profile inserted triggers the default configuration rows, which the store
        // writes under profile 1.
        if (number == 1) {
            first = id;
            m_store.SeedDefaultConfig();
        }
    }
    if (first > 0)
        m_store.SetActiveProfile(first);
}

void ProfileListModel::Add()
{
    // The limit counts listed rows, so once 200 rows are listed, Add only shows the message.
    if (m_list.Count() >= kMaxProfiles) {
        m_host.ShowMessage(kTextTooManyProfiles, kTextProfileWord);
        return;
    }
    const std::string name = NewName();
    const int id = m_store.InsertProfile(name, std::string());
    if (id <= 0)
        return;
    m_list.Add(DisplayText(name), id);
    m_list.Select(m_list.Count() - 1);
    m_host.EnableKeyPicture(true);
    m_host.SetCurrentProfile(id);
    ShowCurrent();
}

std::string ProfileListModel::NewName() const
{
    return FirstFreeNumberedName(ProfileWord(), RowTexts(m_list));
}

void ProfileListModel::Delete()
{
    // At least two rows must exist, so the last profile cannot be deleted. The id is read before
    // the question because the list may change while the box is open.
    if (m_list.Count() < 2 || m_list.Selection() < 0)
        return;
    const int id = m_list.RowData(m_list.Selection());
    if (!m_host.Confirm(kTextConfirmDelete, kTitleConfirmDelete))
        return;
    // The list may have been loaded again while the question was open.
    const int row = RowOf(id);
    if (row < 0 || m_list.Count() < 2 || !m_store.DeleteProfile(id))
        return;
    m_list.Remove(row);
    // This selects the row above the deleted one. For example, deleting row 0 of 3 passes -1 here,
    // while max(row - 1, 0) makes the new first row's profile current.
    m_list.Select(row - 1);
    const int current = m_list.RowData(std::max(row - 1, 0));
    // The key filter performs the profile shown rather than the deleted one. The store's active
    // flag is left alone: the next list load makes the first profile active when the deleted
    // one was.
    m_host.SetCurrentProfile(current);
    ShowCurrent();
    // Runs after ShowCurrent, so it writes the newly current profile's assignments.
    m_host.WriteKeysToKeyboard();
}

void ProfileListModel::ShowImported(int profile, const std::string& name)
{
    m_list.Add(DisplayText(name), profile);
    m_list.Select(m_list.Count() - 1);
    m_host.EnableKeyPicture(true);
    m_host.SetCurrentProfile(profile);
    m_store.SetActiveProfile(profile);
    ShowCurrent();
}

void ProfileListModel::Rename()
{
    if (m_list.Selection() >= 0)
        m_list.OpenEditor();
}

void ProfileListModel::EndRename(int row)
{
    row = EditedRow(m_list, row);
    if (row < 0)
        return;
    const int id = m_list.RowData(row);
    const std::string name = m_list.RowText(row);
    if (IsRefusedName(name, m_host.BlockedWords())) {
        m_host.ShowMessage(kTextNameRefused, kTitleNameRefused);
    } else if (m_store.RenameProfile(id, name)) {
        m_list.SetRowText(row, DisplayText(name));
        return;
    }
    // A refused name or a failed store rename ends here: the edited text is replaced by the name
    // the store still holds.
    std::string stored;
    m_store.GetProfileName(id, stored);
    m_list.SetRowText(row, DisplayText(stored));
}

void ProfileListModel::Switch()
{
    const int row = m_list.Selection();
    // With no selection, the picture is disabled and the current profile stays as it was.
    if (row < 0) {
        m_host.EnableKeyPicture(false);
        return;
    }
    m_host.EnableKeyPicture(true);
    const int id = m_list.RowData(row);
    m_host.SetCurrentProfile(id);
    m_store.SetActiveProfile(id);
    ShowCurrent();
}

void ProfileListModel::ShowProfile(int profile)
{
    const int row = RowOf(profile);
    // Returning early when the profile is already current and selected keeps repeated calls from
    // reloading the key page.
    if (row < 0 || (profile == m_host.CurrentProfile() && m_list.Selection() == row))
        return;
    m_list.Select(row);
    m_host.EnableKeyPicture(true);
    m_host.SetCurrentProfile(profile);
    ShowCurrent();
}

int ProfileListModel::SelectedProfile() const
{
    const int row = m_list.Selection();
    return row < 0 ? 0 : m_list.RowData(row);
}

void ProfileListModel::ShowCurrent()
{
    m_host.LoadKeyPage();
    m_host.ArmKeyFilter();
}

int ProfileListModel::RowOf(int profile) const
{
    return RowOfData(m_list, profile);
}

} // namespace clavora
