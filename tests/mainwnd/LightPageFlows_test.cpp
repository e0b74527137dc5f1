// The light page in the whole window over the stand-in keyboard: modes chosen in the list,
// colours and sliders, keys painted on the picture, all read back from the stand-in's
// decoded state.

#include "MainWndRig.h"

#include "device/TaskCodes.h"
#include "lumoui/CColorButton.h"
#include "lumoui/DListBox.h"
#include "lumoui/Headless.h"
#include "lumoui/KeyboardCtrl.h"
#include "lumoui/MSlider.h"
#include "lumoui/MTabCtrl.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/WaitDlg.h"
#include "store/DataStore.h"

namespace clavora::test {

namespace {

constexpr int kLightTab = 3; // position of the light page's tab
constexpr int kStatic = 4;
// Mode whose selection puts the key picture into KBMODE_CUSTOM, so clicks on keys paint them.
constexpr int kPerKey = 8;
// Swatches are offsets from ctl::kSwatchFirst; this one reads back as 0x0000FF, red in the low
// byte.
constexpr int kRedSwatch = 1;
constexpr int kBlueSwatch = 3;

} // namespace

class LightPageFlowTest : public MainWndTest {
protected:
    void SetUp() override
    {
        MainWndTest::SetUp();
        Open();
        RunTasks();
        ASSERT_TRUE(m_dlg->IsInterfaceFound());
        // Selecting the tab only queues the page switch; the Pump lets it happen before visibility
        // and the current page are checked.
        dynamic_cast<lumo::MTabCtrl*>(Control(ctl::kTabBar))->SetSelectItem(kLightTab);
        Pump();
        ASSERT_TRUE(Control(ctl::kLightLayout)->IsVisible());
        ASSERT_EQ(m_dlg->GetCurrentPage(), kLightTab);
        // Clearing after start-up means frame counts and the last report come only from the test's
        // own actions.
        m_services->emulator->Clear();
    }

    lumo::HWND Window() const { return m_dlg->GetSafeHwnd(); }
    lumo::KeyboardCtrl* Picture() const { return dynamic_cast<lumo::KeyboardCtrl*>(Control(ctl::kLightPicture)); }
    // Runs `action` (a click that asks for a keyboard write) and the worker while the wait box
    // it opens shows; true when a box showed.
    bool WithWaitBox(const std::function<void()>& action)
    {
        bool shown = false;
        // Looks for the box on every trip through the queue until it shows or the tries run out.
        std::function<void(int)> poll = [&](int tries) {
            if (FindPopup(WaitDlg::kWindowTitle)) {
                shown = true;
                // The worker is not a thread here, so the queue is drained from inside the loop
                // the box runs, at most 50 cycles.
                for (int i = 0; i < 50 && !m_dlg->GetTaskQueue().IsEmpty(); ++i)
                    m_dlg->RunWorkerCycle();
            } else if (tries > 0) {
                // Delay 0 makes each try one trip through the queue, giving up after 200 trips
                // without a box.
                m_driver->Post([&poll, tries] { poll(tries - 1); }, 0);
            }
        };
        // Posted before `action` so it is already pending when the loop of a box opened by
        // `action` starts dispatching.
        m_driver->Post([&poll] { poll(200); }, 0);
        action();
        // Clicks that open no box still leave posted messages and queued tasks; these two calls
        // handle them before returning.
        Pump();
        RunTasks();
        return shown;
    }
    // The move comes first so the control under the point sees a hover before the click.
    void ClickAt(lumo::CPoint at)
    {
        lumo::headless::MouseMove(Window(), at.x, at.y);
        lumo::headless::Click(Window(), at.x, at.y);
    }
    void ClickMode(int mode)
    {
        auto* list = dynamic_cast<lumo::DListBox*>(Control(ctl::kModeList));
        ASSERT_NE(list, nullptr);
        const int row = list->FindItemData(mode);
        ASSERT_GE(row, 0);
        // Rows are taken as 32 pixels high and clicked 120 pixels in at their vertical centre: row
        // 2 is clicked at top + 80.
        ClickAt({ list->GetRect().left + 120, list->GetRect().top + 32 * row + 16 });
    }
    lumo::CPoint Centre(lumo::UINT id) const { return Control(id)->GetRect().CenterPoint(); }
    lumo::CPoint KeyCentre(int code) const
    {
        for (const lumo::KEY_INFO* key : Picture()->GetKeyItems()) {
            if (static_cast<int>(key->keyValue) == code) {
                // GetRealRect maps the key's rect into the picture's own coordinates; the offset
                // by the picture's origin makes it window coordinates.
                lumo::CRect r = Picture()->GetRealRect(key->rect);
                r.OffsetRect(Picture()->GetRect().left, Picture()->GetRect().top);
                return r.CenterPoint();
            }
        }
        // An unknown code fails the test but still returns a point, (0, 0), so the caller goes on.
        ADD_FAILURE() << "no key " << code;
        return {};
    }
    // The stand-in's colour of a key (red in the low byte), from its colour table.
    uint32_t StandInColour(int code) const
    {
        // at() throws when the code has no entry in the model's light index map.
        const int led = m_dlg->GetModel().lightIndexMap.at(code);
        const auto& table = m_services->emulator->State().key_colours;
        // Four bytes per LED, of which the first three are used: bytes FF 00 00 give 0x0000FF.
        return table[4 * led] | (table[4 * led + 1] << 8) | (table[4 * led + 2] << 16);
    }
    size_t LightFrames() const
    {
        size_t count = 0;
        for (const auto& report : m_services->emulator->FeatureReports())
            count += report.bytes.size() > 1 && report.bytes[1] == 0xF7 ? 1 : 0;
        return count;
    }
};

// A mode click and a brightness release each open a wait box, the swatch click does not, and each
// of the three sends one light frame.
TEST_F(LightPageFlowTest, StaticRedAtBrightnessThreeReachesTheKeyboard)
{
    EXPECT_TRUE(WithWaitBox([&] { ClickMode(kStatic); }));
    EXPECT_EQ(DataStore::GetInstance().GetActiveLightMode(1), kStatic);
    EXPECT_TRUE(Control(ctl::kColourWheel)->IsVisible());
    EXPECT_FALSE(Control(ctl::kSpeed)->IsVisible());

    // The editor's swatch sends at once, without a box.
    EXPECT_FALSE(WithWaitBox([&] { ClickAt(Centre(ctl::kSwatchFirst + kRedSwatch)); }));
    auto* brightness = dynamic_cast<lumo::MSlider*>(Control(ctl::kBrightness));
    // Setting the progress sends nothing by itself; the click notification that follows starts the
    // write.
    brightness->SetProgress(3);
    EXPECT_TRUE(WithWaitBox([&] { Notify(ctl::kBrightness, lumo::NOTIFY_CLICK); }));

    const FeatureLightState light = m_services->emulator->State().light;
    EXPECT_TRUE(light.set);
    EXPECT_EQ(light.mode, kStatic - 1);
    // Brightness 3 on the slider reaches the keyboard as 2.
    EXPECT_EQ(light.brightness, 2);
    EXPECT_EQ(light.color, 0x0000FFu);
    const auto reports = m_services->emulator->FeatureReports();
    ASSERT_FALSE(reports.empty());
    // 07 f7, m 3, colour index 0, red, green, brightness 2, blue.
    EXPECT_EQ(std::vector<uint8_t>(reports.back().bytes.begin(), reports.back().bytes.end()),
        (std::vector<uint8_t> { 0x07, 0xF7, 0x03, 0x00, 0xFF, 0x00, 0x02, 0x00 }));
    EXPECT_EQ(LightFrames(), 3u);
}

TEST_F(LightPageFlowTest, ADraggedSpeedSliderWritesOnceWhenLetGo)
{
    WithWaitBox([&] { ClickMode(1); });
    // Clears the frames of the mode click so only the slider's writes are counted.
    m_services->emulator->Clear();
    auto* speed = dynamic_cast<lumo::MSlider*>(Control(ctl::kSpeed));
    ASSERT_TRUE(speed->IsVisible());
    const lumo::CRect track = speed->GetRect();
    const int y = track.CenterPoint().y;
    lumo::headless::MouseMove(Window(), speed->GetThumbRect().CenterPoint().x, y);
    lumo::headless::MouseDown(Window(), speed->GetThumbRect().CenterPoint().x, y);
    // Drags from the right edge back to the left edge in 4-pixel steps, with the button still
    // held.
    for (int x = track.right; x >= track.left; x -= 4)
        lumo::headless::MouseMove(Window(), x, y);
    Pump();
    // Dragging moved the preview only.
    EXPECT_EQ(speed->GetProgress(), 0);
    EXPECT_EQ(Picture()->GetTicksPerFrame(), 5);
    // No write is queued while the thumb is held.
    EXPECT_TRUE(m_dlg->GetTaskQueue().IsEmpty());
    EXPECT_TRUE(WithWaitBox([&] { lumo::headless::MouseUp(Window(), track.left, y); }));
    EXPECT_EQ(LightFrames(), 1u);
    EXPECT_EQ(m_services->emulator->State().light.speed, 0);
    LightRecord wave;
    // Speed 0 is also stored for mode 1.
    ASSERT_TRUE(DataStore::GetInstance().GetLight(1, 1, wave));
    EXPECT_EQ(wave.speed, 0);
}

TEST_F(LightPageFlowTest, PaintedKeysAreStoredAndWrittenToTheKeyboard)
{
    WithWaitBox([&] { ClickMode(kPerKey); });
    ASSERT_EQ(Picture()->GetKeyboardCtrlMode(), lumo::KBMODE_CUSTOM);
    ClickAt(Centre(ctl::kSwatchFirst + kBlueSwatch));
    Pump();
    // Each key click opens its own wait box, checked per code.
    const int keys[] { 0x29, 0x04, 0x05, 0x06, 0x07 };
    for (int code : keys)
        EXPECT_TRUE(WithWaitBox([&] { ClickAt(KeyCentre(code)); })) << code;

    std::vector<KeyLight> stored;
    EXPECT_EQ(DataStore::GetInstance().ListKeyLights(128, stored), Picture()->GetKeyCount());
    for (const KeyLight& light : stored) {
        const bool painted = std::find(std::begin(keys), std::end(keys), light.key_code) != std::end(keys);
        EXPECT_EQ(light.key_rgb, painted ? 0xFF0000 : 0) << light.key_code;
        EXPECT_EQ(StandInColour(light.key_code), painted ? 0xFF0000u : 0u) << light.key_code;
    }
}

TEST_F(LightPageFlowTest, ARubberBandPaintsTheKeysItCovers)
{
    WithWaitBox([&] { ClickMode(kPerKey); });
    const lumo::CPoint from = KeyCentre(0x14); // Q
    const lumo::CPoint to = KeyCentre(0x16);   // S
    // The whole drag from Q to S opens a single wait box for the band.
    EXPECT_TRUE(WithWaitBox([&] {
        lumo::headless::MouseMove(Window(), from.x, from.y);
        lumo::headless::MouseDown(Window(), from.x, from.y);
        // The middle move is at the target row's height, so the band spans both rows.
        lumo::headless::MouseMove(Window(), (from.x + to.x) / 2, to.y);
        lumo::headless::MouseMove(Window(), to.x, to.y);
        lumo::headless::MouseUp(Window(), to.x, to.y);
    }));
    // Q, W and the keys below them, A and S, take the paint colour (red at first).
    for (int code : { 0x14, 0x1A, 0x04, 0x16 })
        EXPECT_EQ(StandInColour(code), 0x0000FFu) << code;
    // A key outside the band keeps no colour.
    EXPECT_EQ(StandInColour(0x08), 0u);
    // No key is left checked once the band is painted.
    EXPECT_EQ(Picture()->GetCheckItemCount(), 0);
}

} // namespace clavora::test
