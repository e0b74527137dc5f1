#pragma once

// SleepWatcher - tells the program when the computer is about to sleep and when it woke up.
// Keyboards may lose what was written into them while the computer sleeps, so the program
// writes it again after a resume. The program runs on LogindSleepWatcher; tests use
// FakeSleepWatcher.

#include <functional>

namespace clavora {

class SleepWatcher {
public:
    // `sleeping` is true before the computer sleeps and false once it has woken up. Runs on
    // the watcher's own thread and must not block.
    using Handler = std::function<void(bool sleeping)>;

    virtual ~SleepWatcher() = default;

    // Starts reporting. False when nothing can report (no system bus): the program then
    // simply does not hear of sleeps.
    virtual bool Start(Handler handler) = 0;
    // Stops reporting; the handler is not called once this returns. Idempotent.
    virtual void Stop() = 0;
};

} // namespace clavora
