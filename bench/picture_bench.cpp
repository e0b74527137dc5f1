// The light page's keyboard picture while the music mode streams colours into it: one frame's
// picture update (the colours handed over, the window painted and shown), on the "Tessel 87"
// layout and picture, in a 1280 x 720 window drawn in memory.
//   BM_MusicFrame/ChangedKeys  a bar of a song: the keys of a few grid columns take new
//                              colours each frame, the rest stay black
//   BM_MusicFrame/AllKeys      every key takes a new colour each frame
//   BM_MusicFrameWholePicture  the same bar, with the whole picture drawn again each frame
//                              (the way colours were shown before only changed keys were)
// Counter "keys": keys whose colour changed per frame.

#include "description/DescriptionObserver.h"
#include "description/DeviceDescription.h"
#include "lumoui/Headless.h"
#include "lumoui/KeyboardCtrl.h"
#include "lumoui/MDialog.h"
#include "lumoui/MPanel.h"
#include "lumoui/WindowApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace lumo;

namespace {

constexpr int kTessel87 = 101;
constexpr UINT kPageId = 51;
constexpr UINT kPictureId = 67;
// Width in picture pixels of the band a bar lights per frame.
constexpr int kBarWidth = 60;

class PictureDialog : public MDialog, public clavora::DescriptionObserver {
public:
    void InitUI(CRect client) override
    {
        auto* page = dynamic_cast<MPanel*>(CreateControl("MTabLayout", kPageId, client));
        picture = page ? dynamic_cast<KeyboardCtrl*>(page->CreateControl("KeyboardCtrl", kPictureId, CRect()))
                       : nullptr;
        if (!picture) {
            return;
        }
        clavora::DeviceDescription description(this);
        description.LoadDeviceList();
        description.LoadDeviceDescription(kTessel87);
        picture->SetKeyboardCtrlMode(KBMODE_MUSIC);
        picture->ResetAllItemsColor(0);
    }
    void ClearItem(clavora::KeyPicture which) override
    {
        if (which == clavora::KeyPicture::LightPage) {
            picture->ClearItem();
        }
    }
    void SetRect(clavora::KeyPicture which, const CRect& rect) override
    {
        if (which == clavora::KeyPicture::LightPage) {
            picture->SetRect(rect);
        }
    }
    void SetKeyboardImage(clavora::KeyPicture which, const std::string& path) override
    {
        if (which == clavora::KeyPicture::LightPage) {
            picture->SetKeyboardImage(path);
        }
    }
    void SetWidthAndHeight(clavora::KeyPicture which, int width, int height) override
    {
        if (which == clavora::KeyPicture::LightPage) {
            picture->SetWidthAndHeight(width, height);
        }
    }
    void AddKeyItem(clavora::KeyPicture which, const std::string& name, const std::string& desc, int code,
        const CRect& rect, const std::string& icon) override
    {
        if (which == clavora::KeyPicture::LightPage) {
            picture->AddKeyItem(name, desc, static_cast<DWORD>(code), rect, icon);
        }
    }

    KeyboardCtrl* picture = nullptr;
};

PictureDialog& Scene()
{
    static std::unique_ptr<PictureDialog> scene = [] {
        headless::Enable();
        auto d = std::make_unique<PictureDialog>();
        d->Create(nullptr, "picture", WS_POPUP, 0, CRect(0, 0, 1280, 720));
        d->ShowWindow(SW_SHOW);
        UpdateWindow(d->GetSafeHwnd());
        return d;
    }();
    return *scene;
}

// Frame `frame` of a song: a bar over the keys whose left edge lies in a band that walks
// across the picture, in a colour that turns each frame; `all` lights every key instead.
std::vector<KeyboardCtrl::KeyColor> Frame(const std::vector<KEY_INFO*>& keys, int width, int frame, bool all)
{
    const int bar = (frame * 17) % std::max(1, width);
    const COLORREF lit = RGB((frame * 40) & 0xFF, 0xFF - ((frame * 40) & 0xFF), 0x80);
    std::vector<KeyboardCtrl::KeyColor> colours;
    colours.reserve(keys.size());
    for (const KEY_INFO* key : keys) {
        const bool on = all || (key->rect.left >= bar && key->rect.left < bar + kBarWidth);
        colours.push_back({ key->keyValue, on ? lit : 0 });
    }
    return colours;
}

int PictureWidth(const std::vector<KEY_INFO*>& keys)
{
    int width = 1;
    for (const KEY_INFO* key : keys) {
        width = std::max(width, static_cast<int>(key->rect.right));
    }
    return width;
}

void BM_MusicFrame(benchmark::State& state)
{
    PictureDialog& d = Scene();
    if (!d.picture || d.picture->GetKeyCount() == 0) {
        state.SkipWithError("no keyboard picture");
        return;
    }
    const bool all = state.range(0) != 0;
    const std::vector<KEY_INFO*> keys = d.picture->GetKeyItems();
    const int width = PictureWidth(keys);
    d.picture->ResetAllItemsColor(0);
    UpdateWindow(d.GetSafeHwnd());
    int frame = 0;
    int64_t changed = 0;
    for (auto _ : state) {
        changed += d.picture->SetKeyColors(Frame(keys, width, ++frame, all));
        UpdateWindow(d.GetSafeHwnd());
    }
    state.counters["keys"]
        = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MusicFrame)->ArgName("AllKeys")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MusicFrameWholePicture(benchmark::State& state)
{
    PictureDialog& d = Scene();
    if (!d.picture || d.picture->GetKeyCount() == 0) {
        state.SkipWithError("no keyboard picture");
        return;
    }
    const std::vector<KEY_INFO*> keys = d.picture->GetKeyItems();
    const int width = PictureWidth(keys);
    int frame = 0;
    int64_t changed = 0;
    for (auto _ : state) {
        for (const KeyboardCtrl::KeyColor& key : Frame(keys, width, ++frame, false)) {
            if (d.picture->GetKeyColor(key.keyValue) != key.colour) {
                d.picture->SetKeyColor(key.keyValue, key.colour);
                ++changed;
            }
        }
        d.picture->UpdateControl(true);
        UpdateWindow(d.GetSafeHwnd());
    }
    state.counters["keys"]
        = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MusicFrameWholePicture)->Unit(benchmark::kMicrosecond);

} // namespace
