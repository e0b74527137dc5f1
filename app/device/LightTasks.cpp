/*
 * Turns stored lighting records into protocol commands and writes them to the keyboard, choosing
 * the command and the transport from the model's protocol family and the connection mode.
 * WriteLight and WriteKeyColours read the store and do nothing for a model whose family is None.
 * The caller's modeApplied flag is shared across WriteLight calls, so the first report-protocol
 * write after a mode change selects the mode and later ones send parameters. ColourStreamer keeps
 * its own started flag, so one StartStreaming report opens a run of frames, while
 * SendCustomLightSelection and SendMusicLevel write without touching the store.
 */
#include "device/LightTasks.h"

#include "device/CommandSender.h"
#include "device/DeviceTaskHost.h"
#include "device/KeyboardHid.h"
#include "device/ProtocolFamily.h"
#include "device/protocol/FeatureCommands.h"
#include "device/protocol/KeyTables.h"
#include "device/protocol/PayloadCommands.h"
#include "device/protocol/ReportCommands.h"
#include "store/DataStore.h"

#include <algorithm>

namespace clavora {

namespace {

// Colour values below this count as dark: a frame of only such keys is not streamed.
constexpr uint32_t kLitColour = 2;
constexpr int kWiredConnection = 0;

} // namespace

// Copies field by field; color_value is the only field converted, to the protocol's unsigned
// 32-bit colour.
protocol::LightSettings ToLightSettings(const LightRecord& record)
{
    protocol::LightSettings light;
    light.mode = record.mode;
    light.brightness = record.brightness;
    light.speed = record.speed;
    light.direction = record.direction;
    light.colorful = record.colorful;
    light.colorindex = record.colorindex;
    light.color_value = static_cast<uint32_t>(record.color_value);
    light.config_func = record.config_func;
    return light;
}

void WriteLight(KeyboardHid& hid, DataStore& store, const DeviceTaskContext& context, int connectionMode,
    std::atomic<bool>& modeApplied)
{
    const ProtocolFamily family = FamilyOf(context.deviceType);
    if (family == ProtocolFamily::None)
        return;
    LightRecord record;
    if (!store.GetLight(context.lightProfile, context.lightMode, record))
        return;
    const protocol::LightSettings light = ToLightSettings(record);
    // Set for every family, so that the light page can tell a pending mode write from a
    // pending parameter write whatever the keyboard.
    const bool applied = modeApplied.exchange(true);
    if (family == ProtocolFamily::Report) {
        // The first write after a mode change selects the mode; later ones send the parameters.
        if (applied)
            hid.WriteReport(protocol::SetLightParams(light));
        else
            hid.WriteReport(protocol::SetLightModeNumber(record.mode));
        return;
    }
    // Feature protocol: connection mode 0 (wired) sends a feature report, any other mode sends the
    // same settings as a payload.
    if (connectionMode == kWiredConnection)
        hid.SendFeature(protocol::SetLightMode(light, context.lightOption));
    else
        hid.WritePayload(protocol::SetLightModeWireless(light, context.lightOption));
}

void WriteKeyColours(KeyboardHid& hid, DataStore& store, const DeviceTaskContext& context)
{
    if (FamilyOf(context.deviceType) == ProtocolFamily::None)
        return;
    std::vector<KeyLight> lights;
    store.ListKeyLights(kCustomKeyLightSet, lights);
    std::vector<protocol::KeyColour> colours;
    colours.reserve(lights.size());
    // Each stored key light becomes a code and colour pair; BuildColourTable places them through
    // the model's light index map before the upload.
    for (const KeyLight& light : lights)
        colours.push_back({ light.key_code, static_cast<uint32_t>(light.key_rgb) });
    CommandSender(hid).Send(protocol::UploadKeyColours(protocol::BuildColourTable(context.lightIndexMap, colours)));
}

bool SendCustomLightSelection(KeyboardHid& hid, const LightRecord& record, int slot)
{
    return hid.SendFeature(protocol::SelectCustomLight(ToLightSettings(record), slot));
}

bool ColourStreamer::SendFrame(KeyboardHid& hid, const protocol::KeyIndexMap& lightIndexMap,
    const std::vector<protocol::KeyColour>& colours, int connectionMode)
{
    // For example colours of 0, 1 and 1 give lit false: nothing is sent and m_started stays false.
    const bool lit = std::any_of(colours.begin(), colours.end(),
        [](const protocol::KeyColour& key) { return key.colour >= kLitColour; });
    if (!lit || connectionMode != kWiredConnection)
        return false;
    // Only the first lit wired frame of this streamer sends StartStreaming; the result reports the
    // frame send alone, not the start report.
    if (!m_started) {
        hid.WriteReport(protocol::StartStreaming());
        m_started = true;
    }
    return CommandSender(hid).Send(protocol::StreamFrame(protocol::BuildStreamTable(lightIndexMap, colours)));
}

bool SendMusicLevel(KeyboardHid& hid, int effect, int colour, int sample, double sensitivity)
{
    return hid.SendFeatureImmediate(protocol::SetMusicLevel(effect, colour, protocol::MusicLevel(sample, sensitivity)));
}

} // namespace clavora
