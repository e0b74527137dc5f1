#include "platform/PortalScreenCapture.h"

namespace clavora {

CaptureOpening PortalScreenCapture::Open(const std::string& busAddress, const TokenStore& tokens, const GiveUp& giveUp)
{
    auto cast = std::make_unique<PortalScreenCast>(busAddress);
    // No window of ours is named: a Wayland window has no identifier the portal takes from us.
    const PortalScreenCast::Outcome outcome = cast->Start({}, tokens.load ? tokens.load() : std::string(), giveUp);
    // Only a portal that was never asked is asked again on its own: another question could
    // show the user another dialog. A caller that gave up asks again when it wants the screen.
    if (outcome != PortalScreenCast::Outcome::Started && giveUp && giveUp())
        return {};
    if (outcome != PortalScreenCast::Outcome::Started)
        return { nullptr, outcome == PortalScreenCast::Outcome::Refused, outcome != PortalScreenCast::Outcome::NoPortal };
    // A token is good for one restore: each start gives the next one.
    if (!cast->RestoreToken().empty() && tokens.save)
        tokens.save(cast->RestoreToken());
    std::unique_ptr<PipeWireScreenCapture> stream
        = PipeWireScreenCapture::Open(cast->OpenPipeWireRemote(), cast->GetStream().node, giveUp);
    if (!stream)
        return { nullptr, false, true };
    return { std::unique_ptr<PortalScreenCapture>(new PortalScreenCapture(std::move(cast), std::move(stream))) };
}

PortalScreenCapture::PortalScreenCapture(std::unique_ptr<PortalScreenCast> cast, std::unique_ptr<PipeWireScreenCapture> stream)
    : m_cast(std::move(cast)), m_stream(std::move(stream))
{
}

bool PortalScreenCapture::Grab(ScreenPixels& out)
{
    if (m_stopped)
        return false;
    // A closed session or a vanished stream: the user or the desktop ended the sharing.
    if (!m_cast->IsOpen() || !m_stream->Grab(out)) {
        m_stopped = true;
        return false;
    }
    return true;
}

} // namespace clavora
