/*
 * Drives the light page. It builds the mode list from the stored light records and shows one
 * mode's record in the controls, colour editor and picture. Each control change becomes a store
 * update followed by a request to the host to write the light settings to the keyboard. A
 * successful ShowMode is needed before any change is taken, since m_shown gates ReadCurrent;
 * parameter edits go through Change, which rereads the stored record, edits it and re-shows the
 * stored mode when the update is refused. Colour inputs pass through the ColourEditor and reach
 * ChooseColour only when finished, and per-key modes hand the picture to the CustomLightModel.
 */
#include "lighting/LightPageModel.h"

#include "description/KeyboardModel.h"
#include "platform/Settings.h"
#include "lighting/AreaColours.h"
#include "lighting/LightFlags.h"
#include "lighting/LightPreview.h"
#include "startup/Language.h"
#include "store/DataStore.h"

#include <algorithm>

namespace clavora {

namespace {

using lumo::COLORREF;
using namespace light;

constexpr int kPresetGroups = 3;
constexpr int kPresetButtons = 8;
constexpr int kPresetFlags[kPresetGroups] { kPresets1, kPresets2, kPresets3 };
constexpr int kSeedColour = 0x0000FF;
constexpr int kWirelessModes[] { 1, 2 };

bool IsWireless(int connectionMode)
{
    return std::find(std::begin(kWirelessModes), std::end(kWirelessModes), connectionMode) != std::end(kWirelessModes);
}

// One record per light mode of the keyboard model, with the model's default brightness and speed,
// direction 0, multicolour on, index 0 and the seed colour; config_func takes the mode's attribute
// flags.
std::vector<LightRecord> SeedRecords(const KeyboardModel& model)
{
    std::vector<LightRecord> records;
    for (const LightModeInfo& info : model.lightModes) {
        LightRecord record;
        record.profile = kLightProfile;
        record.name = info.name;
        record.mode = info.mode;
        record.brightness = model.defaultBrightness;
        record.speed = model.defaultSpeed;
        record.direction = 0;
        record.colorful = 1;
        record.colorindex = 0;
        record.color_value = kSeedColour;
        record.config_func = info.attribute;
        records.push_back(record);
    }
    return records;
}

} // namespace

LightPageModel::LightPageModel(DataStore& store, ILightControlsView& controls, IColourEditorView& editor,
    ILightPictureView& picture, ILightPageHost& host)
    : m_store(store)
    , m_controls(controls)
    , m_picture(picture)
    , m_host(host)
    , m_editor(editor)
    , m_custom(store, picture, host)
{
}

// --- Modes -------------------------------------------------------------------------------------

void LightPageModel::BuildModeList(const KeyboardModel& model)
{
    // Only a profile with no records is seeded, so stored records keep the user's settings.
    if (m_store.CountLights(kLightProfile) == 0)
        m_store.SeedLights(SeedRecords(model), model.defaultMode);
    std::vector<LightRecord> records;
    m_store.ListLights(kLightProfile, records);
    const bool wireless = IsWireless(m_host.ConnectionMode());
    std::vector<ModeEntry> entries;
    for (const LightRecord& record : records) {
        // The music visualizer needs a wired keyboard.
        if (wireless && record.config_func == kMusic)
            continue;
        // The stored name is a decimal text number looked up in the language strings.
        entries.push_back({ LoadLangString(kLangSection, DecimalToInt(record.name)), record.mode });
    }
    m_controls.SetModeList(entries);
    const int active = m_store.GetActiveLightMode(kLightProfile);
    const bool listed = std::any_of(entries.begin(), entries.end(), [active](const ModeEntry& e) { return e.mode == active; });
    // The active mode is shown when listed, otherwise the first entry; an empty list or an
    // unreadable record falls through to no controls and an empty preview.
    if (!entries.empty() && ShowMode(listed ? active : entries.front().mode))
        return;
    // With m_shown false, ReadCurrent fails and every parameter and colour change is ignored until
    // a mode is shown.
    m_shown = false;
    m_controls.ShowControlsFor(0);
    m_picture.ShowPreview({}, 0, true, kSeedColour);
}

bool LightPageModel::ShowMode(int mode)
{
    LightRecord record;
    if (!m_store.GetLight(kLightProfile, mode, record))
        return false;
    // Showing a mode also makes it the stored active mode.
    m_store.SetActiveLightMode(kLightProfile, mode);
    m_record = record;
    m_shown = true;
    const int flags = record.config_func;
    m_host.SetLightState(mode, Option());
    m_controls.SelectModeEntry(mode);
    // Controls first: a colour button only unchecks the shown buttons of its group.
    m_controls.ShowControlsFor(flags);
    m_controls.SetBrightness(record.brightness);
    m_controls.SetSpeed(record.speed);
    if (flags & (kDirectionLeftRight | kDirectionUpDown))
        m_controls.CheckDirection(ShownDirection(record.direction, flags, m_host.DeviceType()));
    m_controls.SetModeColour(static_cast<COLORREF>(record.color_value));
    m_controls.SetMulticolour(record.colorful == 1);
    // A multicolour mode shows kMulticolourEditorColour in the editor instead of its stored
    // colour, except a per-key mode, whose stored colour is the paint.
    const bool multicolourEditor = record.colorful == 1 && !(flags & kCustomColours);
    m_editor.Show(multicolourEditor ? kMulticolourEditorColour : static_cast<COLORREF>(record.color_value));
    for (int group = 0; group < kPresetGroups; ++group) {
        if (flags & kPresetFlags[group])
            m_controls.CheckPreset(group, record.colorindex);
    }
    if (flags & kAreas) {
        for (int row = 0; row < areas::kRows; ++row)
            m_controls.CheckArea(row, areas::ShownButton(record, row));
    }
    ShowPicture();
    return true;
}

bool LightPageModel::SelectMode(int mode)
{
    if (!ShowMode(mode))
        return false;
    // The visualizer and the screen light run on their own; a per-key mode is still selected.
    if (Has(kCustomColours) || !Has(kMusic | kScreen))
        m_host.RequestLightWrite(true, true);
    return true;
}

int LightPageModel::Option() const
{
    // The per-key slot is reported to the host only for per-key modes; every other mode reports 0.
    return Has(kCustomColours) ? m_custom.GetSlot() : 0;
}

void LightPageModel::ShowPicture()
{
    // When a mode has several of these flags, per-key colours win over areas, areas over music and
    // screen, and the animated preview is the fallback.
    if (Has(kCustomColours))
        m_custom.Show(static_cast<COLORREF>(m_record.color_value));
    else if (Has(kAreas))
        ShowAreas();
    else if (Has(kMusic | kScreen))
        ShowLivePicture();
    else
        ShowPreview();
}

void LightPageModel::ShowLivePicture()
{
    // Keyboards that light the music effect themselves show it in one colour; the streamed
    // effects start black and take each frame's colours as they come.
    const int type = m_host.DeviceType();
    // Only device types 200-299 get the level colour, and only for music; screen modes and other
    // keyboards start black.
    const bool ownMusic = Has(kMusic) && type >= 200 && type <= 299;
    const COLORREF colour = ownMusic ? kMusicLevelColour : 0;
    std::vector<KeyColour> colours;
    for (const PictureKey& key : m_picture.GetKeys())
        colours.push_back({ key.code, colour });
    m_picture.ShowKeyColours(colours, false, 0);
}

void LightPageModel::ShowPreview()
{
    std::vector<lumo::CRect> rects;
    for (const PictureKey& key : m_picture.GetKeys())
        rects.push_back(key.rect);
    const int flags = m_record.config_func;
    // The preview's shape depends on the mode's flags and on the direction button the stored value
    // shows.
    const PreviewShape shape = PreviewShapeOf(flags, ShownDirection(m_record.direction, flags, m_host.DeviceType()));
    m_picture.ShowPreview(BuildPreviewFrames(rects, shape), m_record.speed, m_record.colorful == 1,
        static_cast<COLORREF>(m_record.color_value));
}

void LightPageModel::ShowAreas()
{
    const std::vector<PictureKey> keys = m_picture.GetKeys();
    // With no keys there is no span to divide, so an empty colour list is shown.
    if (keys.empty()) {
        m_picture.ShowKeyColours({}, false, 0);
        return;
    }
    lumo::CRect span = keys.front().rect;
    // The span is the union of every key rectangle, so the areas split the whole picture width
    // into six equal bands.
    for (const PictureKey& key : keys)
        span.UnionRect(span, key.rect);
    std::vector<KeyColour> colours;
    for (const PictureKey& key : keys) {
        // Example: keys spanning x 0-600 put a key centred at 450 in area 4, coloured by row 4's
        // stored button.
        const int area = areas::AreaOfKey(key.rect.CenterPoint().x, span.left, span.right);
        colours.push_back({ key.code, areas::RowColour(m_record, area) });
    }
    m_picture.ShowKeyColours(colours, false, 0);
}

// --- Parameters --------------------------------------------------------------------------------

bool LightPageModel::ReadCurrent(LightRecord& record)
{
    // The record is read from the store again, not copied from m_record, so each edit starts from
    // what is stored.
    return m_shown && m_store.GetLight(kLightProfile, m_record.mode, record);
}

template <class Edit> bool LightPageModel::Change(Edit edit, bool waitBox)
{
    LightRecord record;
    if (!ReadCurrent(record))
        return false;
    edit(record);
    // On a refused update ShowMode reloads the stored record, putting every control back to the
    // value still stored.
    if (!m_store.UpdateLight(record)) {
        ShowMode(m_record.mode);
        return false;
    }
    m_record = record;
    // m_record follows only a stored change; waitBox is passed on with the write request.
    m_host.RequestLightWrite(false, waitBox);
    return true;
}

void LightPageModel::OnBrightness(int value)
{
    if (Has(kBrightness))
        Change([value](LightRecord& r) { r.brightness = value; }, true);
}

void LightPageModel::OnSpeed(int value)
{
    // The preview speed follows only once the new speed is stored.
    if (Has(kSpeed) && Change([value](LightRecord& r) { r.speed = value; }, true))
        m_picture.SetPreviewSpeed(value);
}

void LightPageModel::OnSpeedMoving(int value)
{
    // While the slider moves only the preview changes; nothing is stored or written.
    if (Has(kSpeed))
        m_picture.SetPreviewSpeed(value);
}

void LightPageModel::OnDirection(LightDirection direction)
{
    const bool leftRight = direction == LightDirection::Left || direction == LightDirection::Right;
    // The buttons a mode shows: left/right, or up/down only without them.
    if (!(leftRight ? Has(kDirectionLeftRight) : (Has(kDirectionUpDown) && !Has(kDirectionLeftRight))))
        return;
    // The same button stores 0 or 1 on most device types and 1 or 2 on types 200-299.
    const int value = EncodeDirection(direction, m_host.DeviceType());
    // The picture is rebuilt because the preview's shape follows the direction.
    if (Change([value](LightRecord& r) { r.direction = value; }, true))
        ShowPicture();
}

void LightPageModel::OnPreset(int group, int index)
{
    // Only groups 0-2 and buttons 0-7, and only a group the mode offers; every group writes the
    // same colorindex.
    if (group < 0 || group >= kPresetGroups || index < 0 || index >= kPresetButtons || !Has(kPresetFlags[group]))
        return;
    Change([index](LightRecord& r) { r.colorindex = index; }, true);
}

void LightPageModel::OnMulticolour(bool checked)
{
    // Needs the colour button flag; multicolour changes request the write with waitBox false.
    if (!Has(kColourButton) || !Change([checked](LightRecord& r) { r.colorful = checked ? 1 : 0; }, false))
        return;
    // Turning multicolour off shows the stored single colour in the editor again.
    m_editor.Show(checked ? kMulticolourEditorColour : static_cast<COLORREF>(m_record.color_value));
    ShowPicture();
}

void LightPageModel::OnModeColour()
{
    if (!m_shown)
        return;
    // Re-choosing the stored colour does nothing unless the mode is multicolour, where it turns
    // multicolour off and keeps that colour.
    const COLORREF colour = static_cast<COLORREF>(m_record.color_value);
    m_editor.Show(colour);
    ChooseColour(colour);
}

void LightPageModel::OnAreaColour(int row, int index)
{
    if (row < 0 || row >= areas::kRows || index < 0 || index >= areas::kButtons || !Has(kAreas))
        return;
    if (Change([row, index](LightRecord& r) { areas::SetIndex(r, row, index); }, true))
        ShowAreas();
}

// --- Colour editor -----------------------------------------------------------------------------

void LightPageModel::ChooseColour(COLORREF colour)
{
    // A colour the mode already has changes nothing and needs no write.
    if (!m_shown || (colour == static_cast<COLORREF>(m_record.color_value) && (m_record.colorful == 0 || Has(kCustomColours))))
        return;
    // A per-key mode keeps the colour only as the paint for later strokes, so no light write is
    // requested and multicolour is left as it is.
    if (Has(kCustomColours)) {
        // A paint colour: kept with the mode, nothing for the keyboard until keys are painted.
        LightRecord record;
        if (!ReadCurrent(record))
            return;
        record.color_value = static_cast<int>(colour);
        if (!m_store.UpdateLight(record)) {
            ShowMode(m_record.mode);
            return;
        }
        m_record = record;
        m_controls.SetModeColour(colour);
        m_custom.SetPaintColour(colour);
        return;
    }
    // Other modes take a colour only when they offer the colour editor or the colour button.
    if (!Has(kColourEditor | kColourButton))
        return;
    const bool changed = Change(
        [colour](LightRecord& r) {
            r.color_value = static_cast<int>(colour);
            // Choosing a single colour always turns multicolour off.
            r.colorful = 0;
        },
        false);
    if (!changed)
        return;
    m_controls.SetModeColour(colour);
    m_controls.SetMulticolour(false);
    ShowPicture();
}

void LightPageModel::OnWheel(COLORREF colour, bool finished)
{
    // A moving wheel only updates the other editor parts; the colour is chosen once the input is
    // finished.
    const std::optional<COLORREF> shown = m_editor.OnWheel(colour);
    if (shown && finished)
        ChooseColour(*shown);
}

void LightPageModel::OnRgbSlider(int channel, int value, bool finished)
{
    const std::optional<COLORREF> shown = m_editor.OnSlider(channel, value);
    if (shown && finished)
        ChooseColour(*shown);
}

void LightPageModel::OnRgbField(int channel, const std::string& text, bool finished)
{
    // Unreadable field text returns nothing, so even a finished edit then chooses no colour.
    const std::optional<COLORREF> shown = m_editor.OnField(channel, text, finished);
    if (shown && finished)
        ChooseColour(*shown);
}

void LightPageModel::OnHexField(const std::string& text, bool finished)
{
    const std::optional<COLORREF> shown = m_editor.OnHex(text, finished);
    if (shown && finished)
        ChooseColour(*shown);
}

void LightPageModel::OnSwatch(COLORREF colour)
{
    // A swatch is a finished choice, so the editor and the mode take it at once.
    m_editor.Show(colour);
    ChooseColour(colour);
}

// --- Per-key colours and slots -----------------------------------------------------------------

void LightPageModel::OnPictureClick()
{
    // Picture clicks paint only in per-key modes, and FinishPaint itself refuses every slot but 0.
    if (Has(kCustomColours))
        m_custom.FinishPaint();
}

void LightPageModel::OnCustomSlot(int slot)
{
    // An out-of-range slot, or a mode without per-key colours, changes nothing.
    if (!Has(kCustomColours) || !m_custom.SetSlot(slot))
        return;
    LightRecord record;
    if (!ReadCurrent(record))
        return;
    m_host.SetLightState(record.mode, Option());
    const int deviceType = m_host.DeviceType();
    // How the slot reaches the keyboard depends on the device type: below 200 the selection is
    // sent directly, 200-299 rewrite the light mode, and 300 or more send nothing.
    if (deviceType < 200)
        m_host.SendCustomLightSelection(record, slot);
    else if (deviceType < 300)
        // The light mode carries the chosen scheme on these keyboards.
        m_host.RequestLightWrite(false, true);
    // The picture then shows the chosen slot's set, paintable only for slot 0.
    m_custom.Show(static_cast<COLORREF>(record.color_value));
}

// --- Restoring the defaults --------------------------------------------------------------------

void LightPageModel::ResetCustomSlot()
{
    // The slot and its list return to 0 in every mode, so a later switch to a per-key mode starts
    // on the editable set.
    m_custom.SetSlot(0);
    m_controls.SelectCustomSlot(0);
    if (!Has(kCustomColours))
        return;
    // Only a per-key mode tells the host about the slot and repaints the picture.
    m_host.SetLightState(m_record.mode, Option());
    m_custom.Show(static_cast<COLORREF>(m_record.color_value));
}

void LightPageModel::CheckDefaultSwatch()
{
    m_controls.CheckSwatch(kDefaultSwatch);
}

} // namespace clavora
