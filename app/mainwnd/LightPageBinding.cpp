/*
 * Links the light page's controls to the light model m_model. Each On... handler checks the
 * notification code and its control, reads the control's value and passes it to the model inside
 * Act, which decides afterwards whether to show the wait box. The model calls back through the
 * view and host methods defined here. Those methods write into the controls in LightPageControls
 * and the keyboard picture, or forward to KeyboardDlg. Handlers return 1 once they reached the
 * model and 0 when the notification is not theirs or its control is null.
 */
#include "mainwnd/LightPageBinding.h"

#include "device/TaskCodes.h"
#include "lumoui/CCheckButton.h"
#include "lumoui/CColorButton.h"
#include "lumoui/CRadioButton.h"
#include "lumoui/DListBox.h"
#include "lumoui/KeyboardCtrl.h"
#include "lumoui/MComboBox.h"
#include "lumoui/MEdit.h"
#include "lumoui/MSlider.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/KeyboardDef.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/LightPage.h"

namespace clavora {

namespace {

using lumo::COLORREF;
using lumo::LRESULT;
using lumo::UINT;

// Half-open range test: with first 10 and count 3, the IDs 10, 11 and 12 pass and 13 does not.
bool InRange(UINT id, UINT first, int count)
{
    return id >= first && id < first + static_cast<UINT>(count);
}

// The preset group (0-2) of a button ID, -1 for none.
int PresetGroup(UINT id)
{
    constexpr UINT kFirsts[3] { ctl::kPresetFirst1, ctl::kPresetFirst2, ctl::kPresetFirst3 };
    // Groups are tried in order and the first whose range holds the ID wins.
    for (int group = 0; group < 3; ++group) {
        if (InRange(id, kFirsts[group], ctl::kPresetCount))
            return group;
    }
    return -1;
}

UINT PresetFirst(int group)
{
    // The group must be 0-2, as PresetGroup returns it; the table has no other entries.
    constexpr UINT kFirsts[3] { ctl::kPresetFirst1, ctl::kPresetFirst2, ctl::kPresetFirst3 };
    return kFirsts[group];
}

} // namespace

LightPageBinding::LightPageBinding(KeyboardDlg& dlg, LightPageControls& controls, LightPage& page)
    : m_dlg(dlg)
    , m_c(controls)
    , m_page(page)
    , m_model(dlg.GetStore(), *this, *this, *this, *this)
{
}

template <class Action> LRESULT LightPageBinding::Act(Action action)
{
    // Cleared first so that only a request made during this action (RequestLightWrite or
    // QueueKeyColours) can open the box.
    m_waitBoxWanted = false;
    action();
    // The worker closes the box after the task; without a keyboard it drops the task and
    // nothing would close it.
    if (m_waitBoxWanted && m_dlg.IsInterfaceFound())
        m_dlg.ShowWaitBox();
    m_waitBoxWanted = false;
    // Every routed action counts as handled, even if the model changed nothing.
    return 1;
}

void LightPageBinding::Reload()
{
    m_model.BuildModeList(m_dlg.GetModel());
}

LRESULT LightPageBinding::OnModeList(UINT code, lumo::WPARAM wParam)
{
    if (code != lumo::NOTIFY_CLICK || !m_c.modes)
        return 0;
    // wParam is the clicked row, and its item data is the mode number that SetModeList stored with
    // AddString.
    const int mode = static_cast<int>(m_c.modes->GetItemData(static_cast<int>(wParam)));
    return Act([&] { m_model.SelectMode(mode); });
}

LRESULT LightPageBinding::OnPicture(UINT code)
{
    if (code != lumo::NOTIFY_CLICK && code != lumo::NOTIFY_RANGESELECT)
        return 0;
    return Act([&] { m_model.OnPictureClick(); });
}

LRESULT LightPageBinding::OnColourWheel(UINT code, lumo::LPARAM colour)
{
    if (code != lumo::NOTIFY_COLOR && code != lumo::NOTIFY_CLICK)
        return 0;
    // The last argument tells the model whether this was a click rather than a colour
    // notification.
    return Act([&] { m_model.OnWheel(static_cast<COLORREF>(colour), code == lumo::NOTIFY_CLICK); });
}

LRESULT LightPageBinding::OnRgbEdit(UINT id, UINT code)
{
    if (code != lumo::NOTIFY_TEXTCHANGED && code != lumo::NOTIFY_EDITEND)
        return 0;
    // The channel is the offset from the red edit, so it indexes rgbEdits as 0 red, 1 green, 2
    // blue.
    const int channel = static_cast<int>(id - ctl::kRedEdit);
    lumo::MEdit* edit = m_c.rgbEdits[static_cast<size_t>(channel)];
    if (!edit)
        return 0;
    // True only on NOTIFY_EDITEND, so the model can tell text still being typed from a finished
    // entry.
    return Act([&] { m_model.OnRgbField(channel, edit->GetEditText(), code == lumo::NOTIFY_EDITEND); });
}

LRESULT LightPageBinding::OnHexEdit(UINT code)
{
    if ((code != lumo::NOTIFY_TEXTCHANGED && code != lumo::NOTIFY_EDITEND) || !m_c.hexEdit)
        return 0;
    return Act([&] { m_model.OnHexField(m_c.hexEdit->GetEditText(), code == lumo::NOTIFY_EDITEND); });
}

LRESULT LightPageBinding::OnSliderReleased(UINT id)
{
    // A released slider is the point where values are committed; moving positions go through
    // OnSliderMoving instead.
    if (id == ctl::kBrightness && m_c.brightness)
        return Act([&] { m_model.OnBrightness(m_c.brightness->GetProgress()); });
    if (id == ctl::kSpeed && m_c.speed)
        return Act([&] { m_model.OnSpeed(m_c.speed->GetProgress()); });
    if (InRange(id, ctl::kRedSlider, 3)) {
        const int channel = static_cast<int>(id - ctl::kRedSlider);
        if (lumo::MSlider* slider = m_c.rgbSliders[static_cast<size_t>(channel)])
            return Act([&] { m_model.OnRgbSlider(channel, slider->GetProgress(), true); });
    }
    return 0;
}

LRESULT LightPageBinding::OnSliderMoving(UINT id, int position)
{
    // Only speed and the RGB sliders follow the drag; a moving brightness slider returns 0 and
    // waits for its release.
    if (id == ctl::kSpeed)
        return Act([&] { m_model.OnSpeedMoving(position); });
    if (InRange(id, ctl::kRedSlider, 3))
        return Act([&] { m_model.OnRgbSlider(static_cast<int>(id - ctl::kRedSlider), position, false); });
    return 0;
}

LRESULT LightPageBinding::OnDirection(UINT id)
{
    // Same order as the direction IDs from kDirectionLeft, so kDirectionLeft + 2 picks Up.
    constexpr LightDirection kDirections[4] { LightDirection::Left, LightDirection::Right, LightDirection::Up,
        LightDirection::Down };
    if (!InRange(id, ctl::kDirectionLeft, 4))
        return 0;
    return Act([&] { m_model.OnDirection(kDirections[id - ctl::kDirectionLeft]); });
}

LRESULT LightPageBinding::OnPreset(UINT id)
{
    const int group = PresetGroup(id);
    if (group < 0)
        return 0;
    // The button's place in its row: the second button of group 1 gives group 1, index 1.
    return Act([&] { m_model.OnPreset(group, static_cast<int>(id - PresetFirst(group))); });
}

LRESULT LightPageBinding::OnMulticolour()
{
    if (!m_c.multicolour)
        return 0;
    return Act([&] { m_model.OnMulticolour(m_c.multicolour->GetCheck()); });
}

LRESULT LightPageBinding::OnModeColour()
{
    return Act([&] { m_model.OnModeColour(); });
}

LRESULT LightPageBinding::OnSwatch(UINT id)
{
    if (!InRange(id, ctl::kSwatchFirst, ctl::kSwatchCount))
        return 0;
    lumo::CColorButton* swatch = m_c.swatches[id - ctl::kSwatchFirst];
    if (!swatch)
        return 0;
    return Act([&] { m_model.OnSwatch(swatch->GetColor()); });
}

LRESULT LightPageBinding::OnCustomSlots()
{
    if (!m_c.customSlots)
        return 0;
    return Act([&] { m_model.OnCustomSlot(m_c.customSlots->GetCurSel()); });
}

LRESULT LightPageBinding::OnAreaColour(UINT id)
{
    // Each row is its label followed by its seven buttons.
    const int offset = static_cast<int>(id - ctl::kAreaLabelFirst);
    // Rows are 8 IDs apart. Offset 9 gives row 1, index 0, the first button of the second row.
    // Offset 8 is that row's label, so index becomes -1 and the ID is rejected.
    const int row = offset / 8;
    const int index = offset % 8 - 1;
    // Negative offsets, meaning IDs below the first label, are rejected too.
    if (offset < 0 || index < 0)
        return 0;
    return Act([&] { m_model.OnAreaColour(row, index); });
}

// --- ILightControlsView ----------------------------------------------------------------------------

void LightPageBinding::SetModeList(const std::vector<ModeEntry>& entries)
{
    if (!m_c.modes)
        return;
    // The list is rebuilt from scratch; each item keeps its mode as data, which SelectModeEntry
    // and OnModeList rely on.
    m_c.modes->DeleteAllItems();
    for (const ModeEntry& entry : entries)
        m_c.modes->AddString(entry.text, entry.mode, 0);
}

void LightPageBinding::SelectModeEntry(int mode)
{
    if (m_c.modes)
        m_c.modes->SetCurData(mode);
}

void LightPageBinding::ShowControlsFor(int flags)
{
    // The device type goes along because ShowParameterControls shows the music controls only for
    // some device types.
    m_page.ShowParameterControls(flags, m_dlg.GetCurrentDeviceType());
}

void LightPageBinding::SetBrightness(int value)
{
    if (m_c.brightness)
        m_c.brightness->SetProgress(value);
}

void LightPageBinding::SetSpeed(int value)
{
    if (m_c.speed)
        m_c.speed->SetProgress(value);
}

void LightPageBinding::CheckDirection(LightDirection direction)
{
    // The direction's enum value indexes the radio buttons in the same order as kDirections.
    if (lumo::CRadioButton* button = m_c.directions[static_cast<size_t>(direction)])
        button->SetCheck(true);
}

void LightPageBinding::CheckPreset(int group, int index)
{
    auto& row = m_c.presets[static_cast<size_t>(group)];
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i])
            row[i]->SetCheck(static_cast<int>(i) == index);
    }
}

void LightPageBinding::SetModeColour(COLORREF colour)
{
    if (m_c.modeColour)
        m_c.modeColour->SetColor(colour);
}

void LightPageBinding::SetMulticolour(bool checked)
{
    if (m_c.multicolour)
        m_c.multicolour->SetCheck(checked);
}

void LightPageBinding::CheckArea(int row, int index)
{
    // Only the given button is checked; no other button is unchecked here.
    if (lumo::CColorButton* button = m_c.areas[static_cast<size_t>(row)][static_cast<size_t>(index)])
        button->SetCheck(true);
}

void LightPageBinding::SelectCustomSlot(int index)
{
    if (m_c.customSlots)
        m_c.customSlots->SetCurSel(index);
}

void LightPageBinding::CheckSwatch(int index)
{
    if (lumo::CColorButton* swatch = m_c.swatches[static_cast<size_t>(index)])
        swatch->SetCheck(true);
}

// --- IColourEditorView -----------------------------------------------------------------------------

void LightPageBinding::ShowSliders(int red, int green, int blue)
{
    const int values[3] { red, green, blue };
    for (size_t i = 0; i < 3; ++i) {
        if (m_c.rgbSliders[i])
            m_c.rgbSliders[i]->SetProgress(values[i]);
    }
}

void LightPageBinding::ShowField(int channel, const std::string& text)
{
    if (lumo::MEdit* edit = m_c.rgbEdits[static_cast<size_t>(channel)])
        edit->SetTitle(text);
}

void LightPageBinding::ShowHex(const std::string& text)
{
    if (m_c.hexEdit)
        m_c.hexEdit->SetTitle(text);
}

// --- ILightPictureView -----------------------------------------------------------------------------

std::vector<PictureKey> LightPageBinding::GetKeys() const
{
    std::vector<PictureKey> keys;
    // With no picture, the model gets an empty key list.
    if (!m_c.picture)
        return keys;
    for (const lumo::KEY_INFO* key : m_c.picture->GetKeyItems())
        keys.push_back({ static_cast<int>(key->keyValue), key->rect, key->colour.load(), key->checked });
    return keys;
}

void LightPageBinding::ShowPreview(const std::vector<uint8_t>& frames, int speed, bool multicolour, COLORREF colour)
{
    lumo::KeyboardCtrl* picture = m_c.picture;
    if (!picture)
        return;
    // Frame selection is turned off so the animated preview takes no key clicks; the mode is
    // switched last, after colour, frames and speed are set.
    picture->EnableFrameSelect(false);
    picture->SetLightModeColor(multicolour, colour);
    picture->SetLightModeData(frames.data(), static_cast<int>(frames.size()));
    picture->SetLightSpeed(speed);
    picture->SetKeyboardCtrlMode(lumo::KBMODE_LIGHT);
}

void LightPageBinding::SetPreviewSpeed(int speed)
{
    if (m_c.picture)
        m_c.picture->SetLightSpeed(speed);
}

void LightPageBinding::ShowKeyColours(const std::vector<KeyColour>& colours, bool paintable, COLORREF paint)
{
    lumo::KeyboardCtrl* picture = m_c.picture;
    if (!picture)
        return;
    // Animation frames are dropped first. Checks and colours are then cleared to 0, so any key
    // missing from the list shows colour 0.
    picture->SetLightModeData(nullptr, 0);
    picture->EnableFrameSelect(paintable);
    picture->ResetAllItemCheck(false);
    picture->ResetAllItemsColor(0);
    for (const KeyColour& key : colours)
        picture->SetKeyColor(static_cast<lumo::DWORD>(key.code), key.colour);
    // The paint colour is what a clicked key gets in the custom mode.
    picture->SetCustomColor(paint);
    // The music mode draws every key in its own colour without taking clicks.
    picture->SetKeyboardCtrlMode(paintable ? lumo::KBMODE_CUSTOM : lumo::KBMODE_MUSIC);
}

void LightPageBinding::SetPaintColour(COLORREF colour)
{
    if (m_c.picture)
        m_c.picture->SetCustomColor(colour);
}

void LightPageBinding::SetKeyColour(int code, COLORREF colour)
{
    if (m_c.picture)
        m_c.picture->SetKeyColor(static_cast<lumo::DWORD>(code), colour);
}

void LightPageBinding::ClearChecks()
{
    if (m_c.picture)
        m_c.picture->ResetAllItemCheck(false);
}

void LightPageBinding::Redraw()
{
    if (m_c.picture)
        m_c.picture->UpdateControl(true);
}

// --- ILightPageHost --------------------------------------------------------------------------------

int LightPageBinding::DeviceType() const
{
    return m_dlg.GetCurrentDeviceType();
}

int LightPageBinding::ConnectionMode() const
{
    return m_dlg.GetConnectionMode();
}

void LightPageBinding::SetLightState(int mode, int option)
{
    m_dlg.SetLightState(mode, option);
}

void LightPageBinding::RequestLightWrite(bool newMode, bool waitBox)
{
    // The box is wanted only when the dialog accepted the write and the caller asked for it.
    if (m_dlg.RequestLightWrite(newMode) && waitBox)
        m_waitBoxWanted = true;
}

void LightPageBinding::QueueKeyColours()
{
    m_dlg.QueueTask(task::kWriteKeyColours);
    // Queued key colours always ask for the box; Act still shows it only when a keyboard is found.
    m_waitBoxWanted = true;
}

void LightPageBinding::SendCustomLightSelection(const LightRecord& record, int slot)
{
    // The record and slot go straight to the dialog, with no wait box requested.
    m_dlg.SelectCustomLight(record, slot);
}

} // namespace clavora
