#pragma once

// The key page's views and host for benchmarks that drive its model alone: they show nothing,
// and the key filter is armed by the benchmark itself.

#include "keys/KeyPageModel.h"

#include <string>

namespace clavora::bench {

struct NoKeyViews : IKeyPictureView, IKeyChooserView, IKeyPageHost {
    // `profile` is read whenever the model asks, so a benchmark may switch it.
    explicit NoKeyViews(const int& profile)
        : profile(profile)
    {
    }
    void SetKeyMark(int, bool) override { }
    void SetKeyTip(int, const std::string&, const std::string&) override { }
    void ClearSelection() override { }
    void ClearMarksAndTips() override { }
    void Redraw() override { }
    void CheckItem(int, int, int) override { }
    int CurrentProfile() const override { return profile; }
    void ShowMessage(int, int) override { }
    void ArmKeyFilter() override { }
    bool RunCustomKeyDialog(int, int, int) override { return false; }
    const int& profile;
};

} // namespace clavora::bench
