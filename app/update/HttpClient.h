#pragma once

// HttpClient - IHttpClient on libcurl. Every request names itself as the keyboard software
// always has (user agent "IIC2.0/PC 5.5.0000", "Accept: */*") and asks caches not to answer
// for the server. Only http and https are spoken, also after a redirect, and redirects are
// followed a few times at most. An answer with an error status is a failure, not a body.
//
// A server cannot hold the worker for ever: connecting has a deadline, a transfer that moves
// no byte for a while fails, and a text must arrive whole within a deadline. A text or a
// download far larger than an update can be fails too.

#include "update/IHttpClient.h"

#include <atomic>
#include <cstdint>

namespace clavora {

struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long stallSeconds = 30;        // a transfer that receives nothing for this long fails
    long textTimeoutMs = 30'000;   // a text arrives whole within this
    long maxRedirects = 5;
    size_t maxTextBytes = 64 * 1024;
    int64_t maxDownloadBytes = int64_t { 1 } << 30;
};

class HttpClient final : public IHttpClient {
public:
    static constexpr const char* kUserAgent = "IIC2.0/PC 5.5.0000";

    explicit HttpClient(const HttpLimits& limits = {});

    HttpResult GetText(const std::string& url, std::string& text) override;
    HttpResult Download(const std::string& url, const std::string& path, const Progress& progress) override;
    void Cancel() override { m_running.store(false); }

private:
    struct Transfer;
    HttpResult Run(const std::string& url, Transfer& transfer, bool text);

    HttpLimits m_limits;
    std::atomic<bool> m_running { true };
};

} // namespace clavora
