/*
 * Carries out the key page's edits of layer-0 key assignments for the current profile. SelectKey
 * sets the key that Choose, RestoreDefaultKey, DisableKey and AssignCustom act on, each guarded by
 * CanAssign. The first three build a record and pass it to Save, which writes it, reads the row
 * back and repaints that one key. AssignCustom leaves the writing to the custom key dialog and
 * repaints everything through Refresh, which also resets the selection and chooser tick before
 * marking every stored row.
 */
#include "keys/KeyPageModel.h"

#include "keys/KeyFunctions.h"
#include "startup/Language.h"
#include "store/DataStore.h"

#include <vector>

namespace clavora {

namespace {

constexpr int kLayer = 0;
constexpr int kDisabledValue = 1;
constexpr int kModeMacro = 3;
constexpr int kModeShortcut = 7;
constexpr int kTextSaveFailed = 934;
constexpr int kTitleSaveFailed = 51;

std::string Text(int number)
{
    // Text number 0 means no text and is never looked up.
    return number ? LoadLangString(kLangSection, number) : std::string();
}

bool IsChooserType(int type)
{
    // TickChooser ticks both of these function types, while SelectKey ticks only kKeyFunctionKey
    // rows.
    return type == kKeyFunctionKey || type == kKeyFunctionKeyHigh;
}

} // namespace

KeyPageModel::KeyPageModel(DataStore& store, IKeyPictureView& picture, IKeyChooserView& chooser, IKeyPageHost& host)
    : m_store(store)
    , m_picture(picture)
    , m_chooser(chooser)
    , m_host(host)
{
}

bool KeyPageModel::SelectKey(int key)
{
    // Values below 1 come from clicks beside every key and leave the selection unchanged.
    if (key < 1)
        return false;
    if (key == kFnKey) {
        // The Fn key is never selected: the key selected before it stays the selected key.
        m_host.ShowMessage(kTextFnRefused, kTitleFnRefused);
        m_picture.ClearSelection();
        return false;
    }
    m_selectedKey = key;
    KeyAssignment row;
    // The chooser shows a key's chooser function; for any other the tick stays as it was.
    if (m_store.GetKeyAssignment(m_host.CurrentProfile(), kLayer, key, row) && row.macro_type == kKeyFunctionKey)
        m_chooser.CheckItem(row.macro_value, row.macro_value2, row.macro_value3);
    return true;
}

bool KeyPageModel::CanAssign()
{
    if (m_selectedKey == kFnKey) {
        m_host.ShowMessage(kTextFnRefused, kTitleFnRefused);
        return false;
    }
    // 0, after Refresh or a restore, means no key is selected, so nothing is assigned.
    return m_selectedKey > 0;
}

void KeyPageModel::Choose(const ChooserItem& item)
{
    if (!CanAssign())
        return;
    KeyAssignment record;
    // The function type is derived from the item's code; the code, both extra values and the label
    // are stored as the chooser reported them.
    record.macro_type = ChooserFunctionType(item.code);
    record.macro_value = item.code;
    record.macro_value2 = item.value2;
    record.macro_value3 = item.value3;
    record.macro_desc = item.label;
    Save(std::move(record));
}

void KeyPageModel::RestoreDefaultKey()
{
    if (CanAssign())
        Save(KeyAssignment {});
}

void KeyPageModel::DisableKey()
{
    if (!CanAssign())
        return;
    KeyAssignment record;
    record.macro_type = kKeyFunctionDisabled;
    // The non-zero value makes Save expect the record to be stored.
    record.macro_value = kDisabledValue;
    Save(std::move(record));
}

void KeyPageModel::AssignCustom(int mode)
{
    if (!CanAssign())
        return;
    if (!m_host.RunCustomKeyDialog(mode, m_host.CurrentProfile(), m_selectedKey))
        return;
    Refresh();
    m_host.ArmKeyFilter();
}

bool KeyPageModel::OnMenuCommand(int command)
{
    switch (command) {
    case kMenuRestoreDefault:
        RestoreDefaultKey();
        return true;
    case kMenuDisable:
        DisableKey();
        return true;
    case kMenuAssignMacro:
        AssignCustom(kModeMacro);
        return true;
    case kMenuAssignShortcut:
        AssignCustom(kModeShortcut);
        return true;
    default:
        return false;
    }
}

void KeyPageModel::Save(KeyAssignment record)
{
    record.profile = m_host.CurrentProfile();
    record.fn_layer = kLayer;
    record.key_code = m_selectedKey;
    const int key = m_selectedKey;
    // A record with macro_value or macro_value2 set is meant to be stored; one with both zero is
    // meant to leave no row.
    const bool wanted = record.macro_value != 0 || record.macro_value2 != 0;
    const bool inserted = m_store.SaveKeyAssignment(record) != 0;
    KeyAssignment stored;
    const bool hasRow = m_store.GetKeyAssignment(record.profile, kLayer, key, stored);
    // Failure is judged by reading the row back: a wanted record that was not inserted, or an
    // unwanted one whose row is still there. Example: restoring a key whose row the store keeps
    // gives wanted false and hasRow true, so the stored row is shown again with the message.
    if (wanted ? !inserted : hasRow) {
        // The store kept the key's previous function, and so does the picture.
        ShowStored(key, hasRow ? &stored : nullptr);
        m_picture.Redraw();
        m_host.ShowMessage(kTextSaveFailed, kTitleSaveFailed);
        return;
    }
    if (!inserted) {
        // Nothing stored: the key does its own job, whatever the record asked for.
        ShowStored(key, nullptr);
        // After a restore the selection is cleared, so the next menu or chooser action needs a new
        // click.
        ClearSelection();
    } else {
        ShowStored(key, &record);
    }
    m_picture.Redraw();
    // Re-arming after each successful save lets the key's new function take effect without a
    // reload.
    m_host.ArmKeyFilter();
}

void KeyPageModel::ShowStored(int key, const KeyAssignment* row)
{
    if (row) {
        m_picture.SetKeyMark(key, true);
        ShowTip(*row);
    } else {
        m_picture.SetKeyTip(key, std::string(), std::string());
        m_picture.SetKeyMark(key, false);
    }
    TickChooser(row);
}

void KeyPageModel::Refresh()
{
    // The tick and every mark and tip are cleared before listing, so keys whose rows are gone come
    // back plain; the selection resets too.
    m_chooser.CheckItem(0, 0, 0);
    m_picture.ClearMarksAndTips();
    m_selectedKey = 0;
    std::vector<KeyAssignment> rows;
    m_store.ListKeyAssignments(m_host.CurrentProfile(), kLayer, rows);
    for (const KeyAssignment& row : rows) {
        m_picture.SetKeyMark(row.key_code, true);
        ShowTip(row);
    }
    m_picture.Redraw();
}

void KeyPageModel::ShowTip(const KeyAssignment& row)
{
    const int label = TypeLabelText(row.macro_type);
    // A type with no label text gets no tip at all, though the key stays marked.
    if (!label)
        return;
    std::string text;
    // Macro tips are built from the description for the current language; a disabled key shows
    // only its label; other types show the stored description.
    if (row.macro_type == kKeyFunctionMacro)
        text = MacroTipText(row.macro_desc, GetCurrentLanguage(), Text(kTextMacroWord));
    else if (row.macro_type != kKeyFunctionDisabled)
        text = row.macro_desc;
    m_picture.SetKeyTip(row.key_code, Text(label), text);
}

void KeyPageModel::TickChooser(const KeyAssignment* row)
{
    // The chooser ticks the selected key's chooser function, and nothing for any other.
    if (row && IsChooserType(row->macro_type))
        m_chooser.CheckItem(row->macro_value, row->macro_value2, row->macro_value3);
    else
        m_chooser.CheckItem(0, 0, 0);
}

void KeyPageModel::ClearSelection()
{
    m_picture.ClearSelection();
    m_selectedKey = 0;
}

} // namespace clavora
