/*
 * Holds the editor's one current colour and pushes it to every part of the colour editor view.
 * Each On* input parses or clamps its value, then Take stores the colour and refreshes every part
 * except the one the input came from; Show refreshes them all. Fields and the hex box are
 * rewritten in normal form only when the caller says the edit has finished, so text still being
 * typed is left alone.
 */
#include "lighting/ColourEditor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace clavora {

namespace {

using lumo::COLORREF;

constexpr int kChannelMax = 255;
constexpr size_t kHexDigits = 6;
constexpr size_t kMaxDecimalDigits = 3;

int Channel(COLORREF colour, int channel)
{
    // Channel 0 is the lowest byte, so red, green and blue are bytes 0, 1 and 2 of the 0x00BBGGRR
    // value.
    return static_cast<int>((colour >> (8 * channel)) & 0xFF);
}

COLORREF WithChannel(COLORREF colour, int channel, int value)
{
    const int shift = 8 * channel;
    // The new value is held to 0-255 before its byte is replaced; the other two bytes are kept.
    return (colour & ~(0xFFu << shift)) | (static_cast<COLORREF>(std::clamp(value, 0, kChannelMax)) << shift);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Returns -1 for any character that is not a hexadecimal digit, in either case.
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool IsChannel(int channel)
{
    return channel >= ColourEditor::kRed && channel <= ColourEditor::kBlue;
}

} // namespace

ColourEditor::ColourEditor(IColourEditorView& view)
    : m_view(view)
{
}

std::string ColourEditor::FormatHex(COLORREF colour)
{
    // Six digits and the terminating zero fit in eight bytes.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", Channel(colour, kRed), Channel(colour, kGreen),
        Channel(colour, kBlue));
    return text;
}

std::optional<COLORREF> ColourEditor::ParseHex(const std::string& text)
{
    // Only exactly six digits parse: "FF8000" gives red 255, green 128, blue 0, while "FFF" or
    // "#FF8000" give nothing.
    if (text.size() != kHexDigits)
        return std::nullopt;
    int channels[3];
    for (size_t i = 0; i < 3; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[i] = high * 16 + low;
    }
    return lumo::RGB(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
        static_cast<uint8_t>(channels[2]));
}

std::optional<int> ColourEditor::ParseChannel(const std::string& text)
{
    if (text.empty() || text.size() > kMaxDecimalDigits
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // At most three digits, so stoi cannot overflow; "300" reads 255, "007" reads 7, and "-1" or
    // "1000" are rejected.
    return std::min(std::stoi(text), kChannelMax);
}

void ColourEditor::Show(COLORREF colour)
{
    // Bits above the 24 colour bits are dropped, so GetColour never carries them.
    m_colour = colour & 0xFFFFFF;
    m_view.ShowSliders(Channel(m_colour, kRed), Channel(m_colour, kGreen), Channel(m_colour, kBlue));
    for (int channel = kRed; channel <= kBlue; ++channel)
        m_view.ShowField(channel, std::to_string(Channel(m_colour, channel)));
    m_view.ShowHex(FormatHex(m_colour));
}

void ColourEditor::Take(COLORREF colour, Part source, int field)
{
    m_colour = colour & 0xFFFFFF;
    // The source part already shows this colour, so it is skipped; a field is skipped only when
    // the source is Field and the channel matches, so the other two fields still follow.
    if (source != Part::Sliders)
        m_view.ShowSliders(Channel(m_colour, kRed), Channel(m_colour, kGreen), Channel(m_colour, kBlue));
    for (int channel = kRed; channel <= kBlue; ++channel) {
        if (source != Part::Field || channel != field)
            m_view.ShowField(channel, std::to_string(Channel(m_colour, channel)));
    }
    if (source != Part::Hex)
        m_view.ShowHex(FormatHex(m_colour));
}

std::optional<COLORREF> ColourEditor::OnWheel(COLORREF colour)
{
    Take(colour, Part::Wheel);
    return m_colour;
}

std::optional<COLORREF> ColourEditor::OnSlider(int channel, int value)
{
    if (!IsChannel(channel))
        return std::nullopt;
    Take(WithChannel(m_colour, channel, value), Part::Sliders);
    return m_colour;
}

std::optional<COLORREF> ColourEditor::OnField(int channel, const std::string& text, bool finished)
{
    if (!IsChannel(channel))
        return std::nullopt;
    const std::optional<int> value = ParseChannel(text);
    // Unreadable text leaves the current colour unchanged.
    if (value)
        Take(WithChannel(m_colour, channel, *value), Part::Field, channel);
    if (finished)
        m_view.ShowField(channel, std::to_string(Channel(m_colour, channel)));
    // Unreadable text returns nothing even after the field is rewritten, so the caller chooses no
    // colour.
    if (!value)
        return std::nullopt;
    return m_colour;
}

std::optional<COLORREF> ColourEditor::OnHex(const std::string& text, bool finished)
{
    const std::optional<COLORREF> colour = ParseHex(text);
    if (colour)
        Take(*colour, Part::Hex);
    // A finished hex edit always shows the current colour in six upper-case digits, whether or not
    // the text parsed.
    if (finished)
        m_view.ShowHex(FormatHex(m_colour));
    return colour ? std::optional<COLORREF>(m_colour) : std::nullopt;
}

} // namespace clavora
