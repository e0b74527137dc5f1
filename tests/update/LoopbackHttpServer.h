#pragma once

// A small HTTP server on 127.0.0.1 (a port of its own) for the update tests: each path gets
// a reply of the test's making, every request head is kept, and a reply may stop halfway or
// never come until the test releases it. One connection at a time, closed after each reply.

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace clavora::test {

struct HttpReply {
    int status = 200;
    std::string body {};
    std::vector<std::string> headers {}; // extra header lines, e.g. "Location: /other"
    bool withLength = true;           // without, the body ends when the connection closes
    // Sends only this many body bytes, then waits until Release() before the rest.
    size_t holdAfter = std::string::npos;
    bool silent = false;              // answers nothing until Release(), then closes
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Paths without a reply get 404.
    void Serve(const std::string& path, const HttpReply& reply);
    std::string Url(const std::string& path) const;
    // Every request head received so far (request line and headers), in order.
    std::vector<std::string> Requests();
    // Lets held and silent replies go on.
    void Release();

private:
    void Run();
    void Answer(int connection);
    // Waits for Release() or the end of the server; false at the end.
    bool WaitForRelease();

    int m_listener = -1;
    int m_wake[2] { -1, -1 };
    int m_port = 0;
    std::thread m_thread;

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::string, HttpReply> m_replies; // guarded by m_lock
    std::vector<std::string> m_requests;        // guarded by m_lock
    bool m_released = false;                    // guarded by m_lock
    bool m_stopping = false;                    // guarded by m_lock
};

} // namespace clavora::test
