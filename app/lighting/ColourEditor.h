#pragma once

// ColourEditor - keeps the light page's colour editor in step: the wheel, the red, green and
// blue sliders, their decimal fields and the hexadecimal field all show one colour. An input
// in one part moves the others; the part being typed in is rewritten only when its edit ends
// (then normalised: a channel above 255 reads 255, text that names no colour goes back to the
// current colour). The wheel only reports: it has no way to show a colour it did not pick.
// Runs on the window thread.

#include "lighting/LightPageViews.h"
#include "lumoui/Types.h"

#include <optional>
#include <string>

namespace clavora {

class ColourEditor {
public:
    static constexpr int kRed = 0;
    static constexpr int kGreen = 1;
    static constexpr int kBlue = 2;

    explicit ColourEditor(IColourEditorView& view);

    lumo::COLORREF GetColour() const { return m_colour; }
    // Every part shows the colour.
    void Show(lumo::COLORREF colour);

    // Each input returns the colour it makes the editor show, or nothing when it names none.
    std::optional<lumo::COLORREF> OnWheel(lumo::COLORREF colour);
    std::optional<lumo::COLORREF> OnSlider(int channel, int value);
    // `finished`: the edit ended (the field is then rewritten in its normal form).
    std::optional<lumo::COLORREF> OnField(int channel, const std::string& text, bool finished);
    std::optional<lumo::COLORREF> OnHex(const std::string& text, bool finished);

    // Six upper-case hexadecimal digits, red first.
    static std::string FormatHex(lumo::COLORREF colour);
    static std::optional<lumo::COLORREF> ParseHex(const std::string& text);
    // One to three decimal digits; values above 255 are held at 255.
    static std::optional<int> ParseChannel(const std::string& text);

private:
    enum class Part { Wheel, Sliders, Field, Hex };
    // The colour becomes current; every part but `source` follows (and the one field typed in,
    // when `field` names it).
    void Take(lumo::COLORREF colour, Part source, int field = -1);

    IColourEditorView& m_view;
    lumo::COLORREF m_colour = 0;
};

} // namespace clavora
