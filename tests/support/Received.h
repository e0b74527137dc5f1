#pragma once

// Received - what a callback hands over on another thread, kept in order for a test that waits
// for it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace clavora::test {

template <class T>
class Received {
public:
    // A handler that records each value it is given; the object must outlive every call.
    std::function<void(T)> Handler()
    {
        return [this](T value) {
            std::lock_guard lock(m_lock);
            m_values.push_back(std::move(value));
            m_changed.notify_all();
        };
    }

    // Waits until `count` values came in all, or the deadline passed; every value so far.
    std::vector<T> WaitFor(size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, deadline, [&] { return m_values.size() >= count; });
        return m_values;
    }

    std::vector<T> Now()
    {
        std::lock_guard lock(m_lock);
        return m_values;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<T> m_values; // guarded by m_lock
};

} // namespace clavora::test
