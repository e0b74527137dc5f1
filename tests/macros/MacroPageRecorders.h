/*
 * Test doubles for the macro page's three view interfaces. Each keeps plain public fields that a
 * test sets before a call and reads afterwards. EventListRecorder holds the event rows and a
 * selection index. FieldsRecorder returns whatever its fields hold. MacroHostRecorder counts or
 * stores each host call instead of showing anything. The three share no state, and a test wires in
 * only the ones it needs.
 */
#pragma once

// Recorders standing in for the macro page's event list, its fields and the window.

#include "macros/MacroPageViews.h"
#include "store/MacroRecord.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace clavora::test {

// Rows live in a plain vector. Clear and Remove reset the selection to -1, while Insert, Swap and
// SetDelay leave it as it was.
struct EventListRecorder : IEventListView {
    void Clear() override
    {
        rows.clear();
        selection = -1;
    }
    int Count() const override { return static_cast<int>(rows.size()); }
    std::vector<EventRow> Rows() const override { return rows; }
    void Insert(int index, const EventRow& row) override
    {
        // The index is clamped into 0..Count(), so an out-of-range index prepends or appends
        // instead of failing; Insert(9, row) on a two-row list puts the row at position 2.
        rows.insert(rows.begin() + std::clamp(index, 0, Count()), row);
    }
    void Remove(int index) override
    {
        // The index must name an existing row, since erase is given it unchecked; any removal also
        // clears the selection.
        rows.erase(rows.begin() + index);
        selection = -1;
    }
    void Swap(int a, int b) override { std::swap(rows.at(static_cast<size_t>(a)), rows.at(static_cast<size_t>(b))); }
    void SetDelay(int index, int delay) override { rows.at(static_cast<size_t>(index)).delay = delay; }
    int Selection() const override { return selection; }
    // Any index outside the rows, -1 included, leaves nothing selected; Select(3) on three rows
    // gives -1.
    void Select(int index) override { selection = index >= 0 && index < Count() ? index : -1; }

    // Gives the delay column in row order, so a test can compare a whole recording with one
    // vector.
    std::vector<int> Delays() const
    {
        std::vector<int> delays;
        for (const EventRow& row : rows)
            delays.push_back(row.delay);
        return delays;
    }

    std::vector<EventRow> rows;
    int selection = -1;
};

// Each getter returns its field as set. Only ResetEventKind changes eventKind, putting it back to
// kEventKindKey.
struct FieldsRecorder : IMacroFieldsView {
    int PlayCount() const override { return playCount; }
    void SetPlayCount(int count) override { playCount = count; }
    int DelayType() const override { return delayType; }
    void SetDelayType(int type) override { delayType = type; }
    int FixedDelay() const override { return fixedDelay; }
    void SetFixedDelay(int ms) override { fixedDelay = ms; }
    int EventKind() const override { return eventKind; }
    void ResetEventKind() override { eventKind = kEventKindKey; }
    int EventAction() const override { return eventAction; }
    int MouseButton() const override { return mouseButton; }
    std::string MouseButtonName() const override { return mouseButtonName; }
    int EventNumber() const override { return eventNumber; }
    void SetCapturedKeyName(const std::string& name) override { capturedKeyName = name; }

    // These are the values a test starts from unless it sets them: play once, recorded delays, a
    // 10 ms fixed delay and a key event.
    int playCount = 1;
    int delayType = kDelayRecorded;
    int fixedDelay = 10;
    int eventKind = kEventKindKey;
    int eventAction = 2;
    int mouseButton = 1;
    std::string mouseButtonName = "Left button";
    int eventNumber = 0;
    std::string capturedKeyName;
};

struct MacroHostRecorder : IMacroPageHost {
    void ShowMessage(int text, int title) override { messages.emplace_back(text, title); }
    void ArmKeyFilter() override { ++arms; }
    void RefreshKeyPage() override { ++keyPageRefreshes; }
    const std::vector<std::string>& BlockedWords() const override { return blocked; }
    void EnableEditing(bool enable) override { editing = enable; }
    void ShowRecording(bool on) override { recordingShown = on; }
    // Turning recording on fails when recorderWorks is false, and recording is left unchanged.
    // Turning it off always succeeds.
    bool SetRecording(bool on) override
    {
        if (on && !recorderWorks)
            return false;
        recording = on;
        return true;
    }
    void ShowPasteMenu() override { ++pasteMenus; }

    // This fixed list is what BlockedWords returns by reference; the reference stays valid as long
    // as the recorder lives.
    std::vector<std::string> blocked { "xi", "jin", "ping", "xjp", "gcd", "习", "近", "平", "中国", "傻", "笔", "sb", "逼",
        "党", "大大" };
    // Holds one (text, title) pair for each ShowMessage call, in call order.
    std::vector<std::pair<int, int>> messages;
    int arms = 0;
    int keyPageRefreshes = 0;
    bool editing = true;
    bool recordingShown = false;
    bool recording = false;
    // A test clears this to make SetRecording(true) fail.
    bool recorderWorks = true;
    int pasteMenus = 0;
};

} // namespace clavora::test
