#pragma once

#include "TaskRig.h"

#include "mainwnd/CThreadBasic.h"

namespace clavora::test {

// The main window's use: its worker thread runs the device worker's cycle and sleeps while the
// worker is idle; the queues wake it.
class WorkerThread final : public CThreadBasic {
public:
    explicit WorkerThread(TaskRig& rig)
        : m_rig(rig)
    {
        m_rig.onAppend = [this] { Wake(); };
    }
    ~WorkerThread() override
    {
        Stop();
        m_rig.onAppend = nullptr;
    }

protected:
    void Run() override
    {
        m_rig.worker.RunCycle([this] { return IsRunning(); });
    }

    bool IsIdle() override { return m_rig.worker.IsIdle(); }

private:
    TaskRig& m_rig;
};

} // namespace clavora::test
