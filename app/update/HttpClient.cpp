/*
 * Fetches HTTP(S) resources with libcurl, either into a string capped at maxTextBytes or into a
 * newly created file capped at maxDownloadBytes. GetText and Download each build a Transfer on the
 * stack and hand it to Run. Run configures a curl easy handle whose header, body and tick
 * callbacks all receive that Transfer as their context. The shared m_running flag is checked
 * before the transfer, in the body and tick callbacks, and after curl returns, so clearing it
 * cancels. Download progress flows through DownloadProgress, with body bytes counted in 10240-byte
 * blocks.
 */
#include "update/HttpClient.h"

#include "update/DownloadProgress.h"

#include <cerrno>
#include <curl/curl.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace clavora {

namespace {

// Equals the progress block size, so curl's buffer and the per-block reports agree. Callbacks may
// still bring fewer bytes, which pendingBlockBytes collects.
constexpr long kBufferBytes = DownloadProgress::kBlockBytes;
constexpr long kHttpOkFirst = 200;
constexpr long kHttpOkLast = 299;

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Loops because write may accept fewer bytes than asked. A zero return counts as failure so the
// loop cannot spin.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void InitialiseCurlOnce()
{
    static std::once_flag once;
    // call_once runs the global init once, however many clients are constructed and from whichever
    // threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// What one transfer writes to and reports; the callbacks' context.
struct HttpClient::Transfer {
    Transfer(const HttpLimits& limits, const std::atomic<bool>& running)
        : limits(limits)
        , running(running)
    {
    }

    // References into the owning HttpClient, so a Transfer must not outlive it. It lives only
    // inside GetText or Download.
    const HttpLimits& limits;
    const std::atomic<bool>& running;
    CURL* curl = nullptr;
    // Non-null selects text mode in Take; otherwise the body goes to fd.
    std::string* text = nullptr;
    int fd = -1;
    int64_t written = 0;
    DownloadProgress progress;
    const Progress* report = nullptr;
    // Bytes received since the last reported block. Download reports a leftover below 10240 once,
    // after the transfer.
    int64_t pendingBlockBytes = 0;

    void Report(std::optional<int> percent) const
    {
        // Does nothing when there is no percentage, no report target (as in GetText) or an empty
        // target.
        if (percent && report && *report)
            (*report)(*percent);
    }

    // The header block of an answer ended; the first successful one opens the address.
    void HeadersEnded()
    {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // With redirects followed, each intermediate answer also ends a header block. A 302 is
        // skipped here, and only a 2xx answer reports AddressOpen and the size.
        if (status < kHttpOkFirst || status > kHttpOkLast)
            return;
        Report(progress.AddressOpen());
        curl_off_t length = -1;
        // Stays -1 when the answer gives no length. SizeKnown ignores that, and no per-block
        // percentages follow.
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        Report(progress.SizeKnown(length));
    }

    bool Take(const char* data, size_t size)
    {
        if (text) {
            // The cap is checked before appending, so the text never exceeds maxTextBytes. A false
            // return makes OnBody return 0, which aborts the transfer.
            if (text->size() + size > limits.maxTextBytes)
                return false;
            text->append(data, size);
        } else {
            // Counted before the check, so the first byte past maxDownloadBytes aborts, even when
            // curl's own size limit was not triggered because no length was announced.
            written += static_cast<int64_t>(size);
            if (written > limits.maxDownloadBytes || !WriteAll(fd, data, size))
                return false;
            // A 25000-byte callback with nothing pending reports two blocks and leaves 4520 bytes
            // pending.
            for (pendingBlockBytes += static_cast<int64_t>(size); pendingBlockBytes >= kBufferBytes;
                 pendingBlockBytes -= kBufferBytes)
                Report(progress.BlockRead());
        }
        // Cancelling ends the transfer after the block in hand.
        return running.load();
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* context)
    {
        const size_t bytes = size * count;
        // A header block ends with a blank line, "\r\n" or "\n": at most two bytes, starting with
        // CR or LF.
        if (bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n'))
            static_cast<Transfer*>(context)->HeadersEnded();
        // Returning anything other than the full count makes curl abort.
        return bytes;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* context)
    {
        const size_t bytes = size * count;
        // Returning 0 instead of bytes makes curl stop with a write error.
        return static_cast<Transfer*>(context)->Take(data, bytes) ? bytes : 0;
    }

    // Also called while nothing arrives, so a cancel is noticed during a stall.
    static int OnTick(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A non-zero return aborts the transfer.
        return static_cast<Transfer*>(context)->running.load() ? 0 : 1;
    }
};

HttpClient::HttpClient(const HttpLimits& limits)
    : m_limits(limits)
{
    InitialiseCurlOnce();
}

HttpResult HttpClient::GetText(const std::string& url, std::string& text)
{
    text.clear();
    Transfer transfer(m_limits, m_running);
    transfer.text = &text;
    const HttpResult result = Run(url, transfer, true);
    // Cleared so that a failed or cancelled call never hands back part of a body.
    if (result != HttpResult::Complete)
        text.clear();
    return result;
}

HttpResult HttpClient::Download(const std::string& url, const std::string& path, const Progress& progress)
{
    Transfer transfer(m_limits, m_running);
    transfer.report = &progress;
    transfer.Report(transfer.progress.Start());
    // Removes any existing file first, because O_EXCL would otherwise make the open fail.
    unlink(path.c_str());
    // Created anew and never through a link someone left in its place.
    transfer.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (transfer.fd < 0)
        return HttpResult::Failed;
    HttpResult result = Run(url, transfer, false);
    // A failing close can mean written data did not reach the file, so it turns a completed
    // download into a failure.
    if (close(transfer.fd) != 0 && result == HttpResult::Complete)
        result = HttpResult::Failed;
    if (result != HttpResult::Complete) {
        // Any result other than Complete, cancel included, removes the partial file.
        unlink(path.c_str());
        return result;
    }
    // A 25000-byte file reports 55 and 100 during the transfer, then 145 here for its last 4520
    // bytes, before End reports 100.
    if (transfer.pendingBlockBytes > 0)
        transfer.Report(transfer.progress.BlockRead());
    transfer.Report(transfer.progress.End());
    return result;
}

HttpResult HttpClient::Run(const std::string& url, Transfer& transfer, bool text)
{
    // A cancel already in force creates no handle and reports nothing.
    if (!m_running.load())
        return HttpResult::Cancelled;
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        return HttpResult::NoHandle;
    transfer.curl = curl.get();
    transfer.Report(transfer.progress.HandleOpen());

    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const char* header : { "Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache" }) {
        curl_slist* list = curl_slist_append(headers.get(), header);
        if (!list)
            return HttpResult::NoHandle;
        // curl_slist_append returns the head, which after the first append is the pointer already
        // held. Resetting without releasing would free the list still in use. On failure, headers
        // still owns the old list.
        headers.release();
        headers.reset(list);
    }

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    // The list must outlive curl_easy_perform, and headers keeps it until Run returns.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Both the first URL and every redirect target are limited to http and https.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, m_limits.maxRedirects);
    // Makes a status of 400 or above an error instead of a body passed to OnBody.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Timeouts then work without signals, which matters when transfers run off the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, m_limits.connectTimeoutMs);
    // Aborts when fewer than 1 byte per second arrives for stallSeconds.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, m_limits.stallSeconds);
    if (text) {
        // Only text fetches get a total time limit; downloads are bounded by the stall limit
        // alone.
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, m_limits.textTimeoutMs);
        // Rejects an announced length above the cap before any body arrives; Take still enforces
        // the cap when no length is announced.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxTextBytes));
    } else {
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxDownloadBytes));
    }
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // Must be 0, or curl never calls OnTick and a cancel during a stall goes unnoticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::OnTick);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(c);
    // Checked before the curl code, because a cancel surfaces as a curl abort and would otherwise
    // be reported as Failed.
    if (!m_running.load())
        return HttpResult::Cancelled;
    if (code != CURLE_OK)
        return HttpResult::Failed;
    // A redirect that was not followed is no body either.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return status >= kHttpOkFirst && status <= kHttpOkLast ? HttpResult::Complete : HttpResult::Failed;
}

} // namespace clavora
