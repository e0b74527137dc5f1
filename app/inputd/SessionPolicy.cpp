/*
 * Implements the two session policies: one asks systemd-logind which user holds the active session
 * on each seat and watches its login monitor for changes, the other keeps one active flag for this
 * process's own user and signals changes through an eventfd.
 */
#include "inputd/SessionPolicy.h"

#include <sys/eventfd.h>
#include <systemd/sd-login.h>
#include <unistd.h>

#include <cstdlib>

namespace clavora {

namespace {

class LogindSessionPolicy : public ISessionPolicy {
public:
    LogindSessionPolicy()
    {
        // Every category: a seat's active session changes in the seat's records as well.
        if (sd_login_monitor_new(nullptr, &m_monitor) < 0)
            m_monitor = nullptr;
    }
    ~LogindSessionPolicy() override
    {
        if (m_monitor)
            sd_login_monitor_unref(m_monitor);
    }

    bool IsActive(uid_t uid) override
    {
        char** seats = nullptr;
        const int count = sd_get_seats(&seats);
        bool active = false;
        // Every seat's string is freed even after a match; a negative count from sd_get_seats
        // skips the loop and yields false.
        for (int i = 0; i < count; ++i) {
            uid_t activeUid = 0;
            if (!active && sd_seat_get_active(seats[i], nullptr, &activeUid) >= 0 && activeUid == uid)
                active = true;
            std::free(seats[i]);
        }
        std::free(seats);
        return active;
    }

    // A monitor that could not be made leaves ChangeFd at -1, so changes are not reported.
    int ChangeFd() override { return m_monitor ? sd_login_monitor_get_fd(m_monitor) : -1; }
    void Acknowledge() override
    {
        if (m_monitor)
            sd_login_monitor_flush(m_monitor);
    }

private:
    sd_login_monitor* m_monitor = nullptr;
};

} // namespace

std::unique_ptr<ISessionPolicy> CreateLogindSessionPolicy()
{
    return std::make_unique<LogindSessionPolicy>();
}

OwnUserSessionPolicy::OwnUserSessionPolicy()
    : m_uid(::getuid())
    , m_changeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

OwnUserSessionPolicy::~OwnUserSessionPolicy()
{
    if (m_changeFd >= 0)
        ::close(m_changeFd);
}

bool OwnUserSessionPolicy::IsActive(uid_t uid)
{
    return uid == m_uid && m_active.load();
}

void OwnUserSessionPolicy::Acknowledge()
{
    eventfd_t value = 0;
    // The eventfd is non-blocking, so reading with nothing pending returns at once; one read
    // clears several SetActive wakes.
    eventfd_read(m_changeFd, &value);
}

void OwnUserSessionPolicy::SetActive(bool active)
{
    m_active.store(active);
    eventfd_write(m_changeFd, 1);
}

} // namespace clavora
