#pragma once

// IHttpClient - the two transfers the update service makes: a short text (a version, a
// digest) and an archive into a file. The program runs them on libcurl (HttpClient); tests
// hand in their own.
//
// Both run on the calling thread until the transfer ends. Cancel may come from any thread:
// it clears the running flag, the transfer in progress stops after its current block, and
// later transfers end at once as cancelled.

#include <functional>
#include <string>

namespace clavora {

enum class HttpResult : int {
    NoHandle = 0,   // no transfer could be set up at all
    Complete = 1,
    Failed = -1,    // the address could not be opened, it answered with an error, or a read failed
    Cancelled = -2, // the running flag was cleared
};

class IHttpClient {
public:
    // A percentage of the download (DownloadProgress), on the transferring thread.
    using Progress = std::function<void(int percent)>;

    virtual ~IHttpClient() = default;

    // The body of `url` as text. `text` is left empty unless the result is Complete.
    virtual HttpResult GetText(const std::string& url, std::string& text) = 0;
    // The body of `url` into a new file at `path` (an old one is deleted first). Unless the
    // result is Complete, no file is left at `path`.
    virtual HttpResult Download(const std::string& url, const std::string& path, const Progress& progress) = 0;
    virtual void Cancel() = 0;
};

} // namespace clavora
