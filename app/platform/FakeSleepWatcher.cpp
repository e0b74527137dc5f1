#include "platform/FakeSleepWatcher.h"

namespace clavora {

bool FakeSleepWatcher::Start(Handler handler)
{
    m_handler = std::move(handler);
    return true;
}

void FakeSleepWatcher::Stop()
{
    m_handler = nullptr;
}

void FakeSleepWatcher::Report(bool sleeping)
{
    if (m_handler)
        m_handler(sleeping);
}

} // namespace clavora
