#pragma once

// Who may use the input service: only the user whose session is the active one on a seat, so
// after a switch to another user the keyboard no longer flows through the first user's program.

#include <sys/types.h>

#include <atomic>
#include <memory>

namespace clavora {

class ISessionPolicy {
public:
    virtual ~ISessionPolicy() = default;
    // The user owns the active session of a seat.
    virtual bool IsActive(uid_t uid) = 0;
    // A descriptor that becomes readable when sessions change, -1 when changes are not
    // reported; after it was readable, Acknowledge before asking again.
    virtual int ChangeFd() = 0;
    virtual void Acknowledge() = 0;
};

// The active sessions as systemd-logind knows them.
std::unique_ptr<ISessionPolicy> CreateLogindSessionPolicy();

// For runs without logind (tests, the stand-in service): only this process's own user, active
// until told otherwise.
class OwnUserSessionPolicy : public ISessionPolicy {
public:
    OwnUserSessionPolicy();
    ~OwnUserSessionPolicy() override;
    bool IsActive(uid_t uid) override;
    int ChangeFd() override { return m_changeFd; }
    void Acknowledge() override;
    // Simulates a switch away from the session and back; wakes ChangeFd.
    void SetActive(bool active);

private:
    uid_t m_uid;
    int m_changeFd = -1; // an eventfd
    std::atomic<bool> m_active{true};
};

} // namespace clavora
