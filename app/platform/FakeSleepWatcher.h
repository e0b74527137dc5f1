#pragma once

// FakeSleepWatcher - a sleep watcher that reports what it is told to, on the caller's thread.

#include "platform/SleepWatcher.h"

namespace clavora {

class FakeSleepWatcher final : public SleepWatcher {
public:
    bool Start(Handler handler) override;
    void Stop() override;

    bool IsStarted() const { return static_cast<bool>(m_handler); }
    // Reports a sleep (true) or a resume (false) to the handler, when started.
    void Report(bool sleeping);

private:
    Handler m_handler;
};

} // namespace clavora
