#pragma once

// The desktop's own file chooser, reached through the desktop portal
// (org.freedesktop.portal.FileChooser on the session bus): OpenFile or SaveFile with the
// request's title, filters, suggested name and folder, then the Response signal of the request
// object it answers with.
//
// Run blocks the calling thread until the user has chosen or cancelled, so a window thread
// runs it on a thread of its own (FileChooser does). Finding out that no portal is there is
// quick: without a session bus, or with no portal running or startable on it, Run returns at
// once; a portal that does not answer is given up after kLookupTimeoutMs.

#include "platform/FileChoice.h"

#include <atomic>
#include <string>

namespace clavora {

class PortalFileChooser {
public:
    static constexpr int kLookupTimeoutMs = 1500;

    enum class Outcome {
        NoPortal, // nothing was shown: the caller shows its own chooser
        Chosen, // choice.path holds the file
        Cancelled, // the user cancelled, the portal failed after showing its chooser, or Cancel()
    };

    // busAddress empty: the user's session bus. Tests pass the address of a private bus.
    explicit PortalFileChooser(std::string busAddress = {});

    // `parentWindow` is the portal's window identifier of the owner ("x11:<hex id>"), or empty.
    Outcome Run(const FileChooserRequest& request, const std::string& parentWindow, FileChoice& choice);
    // Any thread: ends a Run that waits for the user, closing the portal's chooser.
    void Cancel() { m_cancelled.store(true); }

    // The local path of a "file://" URI with its %-escapes decoded; empty for any other URI.
    static std::string PathFromFileUri(const std::string& uri);

private:
    const std::string m_busAddress;
    std::atomic<bool> m_cancelled { false };
};

} // namespace clavora
