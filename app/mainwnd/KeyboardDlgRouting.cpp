// Where each control's notifications go. Controls in the first table get every notification;
// all others only their clicks. A control found in no table gets 0.

#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/MusicBinding.h"

#include "mainwnd/ControlIds.h"
#include "mainwnd/MainWindowServices.h"

namespace clavora {

namespace {

using lumo::LPARAM;
using lumo::LRESULT;
using lumo::UINT;
using lumo::WPARAM;

// Routes control notifications by control id. OnMessage first tries RouteAnyCode, which owns
// controls for which several notification codes matter (lists, pictures, edits, slider drags and
// edit ends). Only when that declines is a click passed to RouteClick. RouteClick handles the
// window, profile, settings and macro-event buttons itself, then tries RouteLightClick and then
// RouteMacroClick; each reports through its routed flag whether the id was its own. Most ids are
// matched as contiguous ranges, and where checks overlap the earlier one wins. An id no table
// claims, and any non-click code for it, returns 0.
bool InRange(UINT id, UINT first, UINT last)
{
    return id >= first && id <= last;
}

bool IsPreset(UINT id)
{
    // Each of the three preset groups spans eight consecutive ids, from its first id up to first +
    // 7.
    return InRange(id, ctl::kPresetFirst1, ctl::kPresetFirst1 + 7) || InRange(id, ctl::kPresetFirst2, ctl::kPresetFirst2 + 7)
        || InRange(id, ctl::kPresetFirst3, ctl::kPresetFirst3 + 7);
}

} // namespace

LRESULT KeyboardDlg::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    bool routed = false;
    const LRESULT result = RouteAnyCode(id, code, wParam, lParam, routed);
    if (routed)
        return result;
    // Non-click codes from controls RouteAnyCode does not own are answered with 0.
    return code == lumo::NOTIFY_CLICK ? RouteClick(id) : 0;
}

LRESULT KeyboardDlg::RouteAnyCode(UINT id, UINT code, WPARAM wParam, LPARAM lParam, bool& routed)
{
    // routed is set up front and cleared only at the end, so every early return counts as routed.
    routed = true;
    // The tab bar is routed here only for clicks, and the device list only for presses. Other
    // codes from these ids go on to the checks below.
    if (id == ctl::kTabBar && code == lumo::NOTIFY_CLICK)
        return OnTabClick(static_cast<int>(wParam));
    if (id == ctl::kDeviceList && code == lumo::NOTIFY_PRESS)
        return OnChooseModel();
    switch (id) {
    case ctl::kProfileList:
        return m_profileList.OnList(code, wParam, lParam);
    case ctl::kProfileApp:
        return m_profileList.OnApplicationField(code);
    case ctl::kKeyPicture:
        return m_keyPage.OnPicture(code, wParam, lParam);
    case ctl::kLightPicture:
        return m_lightPage.OnPicture(code, wParam, lParam);
    case ctl::kColourWheel:
        return m_lightPage.OnColourWheel(code, wParam, lParam);
    // The red, green and blue edits are three consecutive ids, and the light page tells them apart
    // by id.
    case ctl::kRedEdit:
    case ctl::kRedEdit + 1:
    case ctl::kRedEdit + 2:
        return m_lightPage.OnRgbEdit(id, code);
    case ctl::kHexEdit:
        return m_lightPage.OnHexEdit(code);
    case ctl::kMacroList:
        return m_macroPage.OnMacroList(code, wParam, lParam);
    case ctl::kKeyChooser:
        return m_keyPage.OnChooser(code, wParam, lParam);
    case ctl::kModeList:
        return m_lightPage.OnModeList(code, wParam, lParam);
    case ctl::kKeyCapture:
        return m_macroPage.OnKeyCapture(code, wParam, lParam);
    default:
        break;
    }
    // Sliders being dragged: the light page follows them before they are let go.
    if (code == lumo::NOTIFY_POSITION && (id == ctl::kSpeed || InRange(id, ctl::kRedSlider, ctl::kRedSlider + 2)))
        return m_lightPage.OnSliderPosition(id, wParam);
    // The fixed delay is a play setting too: it is saved when its edit ends as well.
    if ((id == ctl::kPlayCount || id == ctl::kFixedDelay) && code == lumo::NOTIFY_EDITEND)
        return m_macroPage.OnPlayCountEditEnd();
    if (id == ctl::kEventList && code == lumo::NOTIFY_EDITEND)
        return m_macroPage.HasEventSelection() ? m_macroPage.OnEventListEditEnd() : 0;
    routed = false;
    return 0;
}

LRESULT KeyboardDlg::RouteClick(UINT id)
{
    switch (id) {
    case ctl::kClose:
        return OnCloseButton();
    case ctl::kMinimize:
        OnMinimize();
        return 1;
    case ctl::kWebsite:
        // The website comes from the software description rather than a fixed address.
        m_services.OpenUrl(m_description.GetSoftwareInfo().websiteUrl);
        return 1;
    case ctl::kProfileAdd:
        return m_profileList.OnAdd();
    case ctl::kProfileDelete:
        return m_profileList.OnDelete();
    case ctl::kProfileRename:
        return m_profileList.OnRename();
    case ctl::kProfileImport:
        return m_profileList.OnImport();
    case ctl::kProfileExport:
        return m_profileList.OnExport();
    case ctl::kCustomSlotButton:
        return m_lightPage.OnCustomSlotApply();
    // Buttons that have nothing to do.
    case ctl::kEventTime:
        // The click is answered as handled with nothing done.
        return 1;
    case ctl::kInsertEvent:
        return m_macroPage.OnInsert();
    case ctl::kAutostart:
        return m_settingsPage.OnAutostart();
    case ctl::kLanguageList:
        return m_settingsPage.OnLanguage();
    case ctl::kRestoreDefaults:
        return m_settingsPage.OnRestoreDefaults();
    case ctl::kSoftwareUpdate:
        return m_settingsPage.OnSoftwareUpdate();
    case ctl::kFirmwareUpdate:
        return m_settingsPage.OnFirmwareUpdate();
    default:
        break;
    }
    // The light table is tried before the macro table, and an id neither claims returns 0.
    bool routed = false;
    LRESULT result = RouteLightClick(id, routed);
    if (routed)
        return result;
    result = RouteMacroClick(id, routed);
    return routed ? result : 0;
}

LRESULT KeyboardDlg::RouteLightClick(UINT id, bool& routed)
{
    routed = true;
    if (id == ctl::kBrightness || id == ctl::kSpeed)
        return m_lightPage.OnBrightnessOrSpeed(id);
    // The four direction buttons are consecutive ids from Left to Down.
    if (InRange(id, ctl::kDirectionLeft, ctl::kDirectionDown))
        return m_lightPage.OnDirection(id);
    if (IsPreset(id))
        return m_lightPage.OnPreset(id);
    if (id == ctl::kMulticolour)
        return m_lightPage.OnMulticolour();
    if (id == ctl::kModeColour)
        return m_lightPage.OnModeColour();
    if (InRange(id, ctl::kRedSlider, ctl::kRedSlider + 2))
        return m_lightPage.OnRgbSlider(id);
    // The swatch range covers kSwatchCount ids starting at kSwatchFirst.
    if (InRange(id, ctl::kSwatchFirst, ctl::kSwatchFirst + ctl::kSwatchCount - 1))
        return m_lightPage.OnSwatch(id);
    if (id == ctl::kCustomSlots)
        return m_lightPage.OnCustomSlots();
    if (id == ctl::kForeType || id == ctl::kGain || id == ctl::kBackType || id == ctl::kBackBrightness)
        return m_lightPage.OnVisualizerControl(id);
    if (id == ctl::kMusicMode) {
        // These four light-page handlers return no result, so this routing answers 1 for them.
        m_lightPage.OnMusicMode();
        return 1;
    }
    if (id == ctl::kLevelGain) {
        m_lightPage.OnLevelGain();
        return 1;
    }
    if (id == ctl::kCapturePeriod) {
        m_lightPage.OnCapturePeriod();
        return 1;
    }
    if (InRange(id, ctl::kMusicColourFirst, ctl::kMusicColourFirst + ctl::kMusicColourCount - 1)) {
        m_lightPage.OnMusicColour(id);
        return 1;
    }
    if (InRange(id, ctl::kAreaFirst, ctl::kAreaLast))
        return m_lightPage.OnAreaColour(id);
    routed = false;
    return 0;
}

LRESULT KeyboardDlg::RouteMacroClick(UINT id, bool& routed)
{
    routed = true;
    // The event-kind, list-button, delay-kind and event-button groups are each matched as one id
    // range and handed over whole, and the page tells the buttons apart by id.
    if (InRange(id, ctl::kEventKindKey, ctl::kEventKindDelay))
        return m_macroPage.OnEventKind(id);
    if (InRange(id, ctl::kMacroNew, ctl::kMacroRename))
        return m_macroPage.OnListButton(id);
    if (InRange(id, ctl::kDelayRecorded, ctl::kDelayFixed))
        return m_macroPage.OnDelayKind(id);
    if (id == ctl::kRecordStart)
        return m_macroPage.OnRecordStart();
    if (id == ctl::kRecordStop)
        return m_macroPage.OnRecordStop();
    if (InRange(id, ctl::kEventUp, ctl::kEventDelete))
        return m_macroPage.OnEventButton(id);
    if (id == ctl::kMacroSave)
        return m_macroPage.OnSave();
    routed = false;
    return 0;
}

void KeyboardDlg::OnTimer(UINT id)
{
    // The two timers are checked independently. While m_music is absent, both are ignored.
    if (id == kMusicCheckTimer && m_music)
        m_music->Update();
    if (id == kMusicPictureTimer && m_music)
        m_music->PaintPicture();
}

} // namespace clavora
