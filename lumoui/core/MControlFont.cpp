/*
 * Control base carrying a title, font settings, alignment and a strip image. The SetImage
 * overloads look the picture up through the manager, and AdoptImage copies its image pointer and
 * slice size. DrawSlice, DrawSliceAt and DrawTitle paint one slice or the title with those
 * settings, and setters that change what is shown repaint when the control is visible.
 */
#include "lumoui/MControlFont.h"
#include "core/StripSlice.h"
#include "lumoui/MRender.h"
#include "lumoui/Manager.h"
#include "lumoui/PaintManager.h"

#include <algorithm>

namespace lumo {

MControlFont::MControlFont(MObject* parent, UINT id, CRect rect, bool visible, bool enabled)
    : MControl(parent, id, rect, visible, enabled, true)
    , m_fontFamily(Manager::GetFontName())
    , m_fontSize(Manager::GetFontWidth())
{
}

MControlFont::~MControlFont() = default;

void MControlFont::SetTextFont(const std::string& family) { m_fontFamily = family; }
void MControlFont::SetTextColor(ARGB color) { m_textColor = color; }

bool MControlFont::SetImage(UINT resourceID, const std::string& type, int count)
{
    // False without a manager or when the lookup finds nothing.
    return m_manager && AdoptImage(m_manager->AddImgResInfo(resourceID, type, count), count);
}

bool MControlFont::SetImage(const std::string& fileName, int count)
{
    return m_manager && AdoptImage(m_manager->AddImgResInfo(fileName, count), count);
}

bool MControlFont::AdoptImage(const ImgResInfo* info, int count)
{
    if (!info) {
        return false;
    }
    m_image = info->image;
    m_sliceWidth = info->sliceWidth;
    m_sliceHeight = info->sliceHeight;
    // The slice count comes from the caller, not from the resource info.
    m_sliceCount = count;
    m_imageFile = info->fileName;
    if (IsVisible()) {
        UpdateControl(true);
    }
    return true;
}

// Stores the title only; SetTitle also repaints.
void MControlFont::SetControlTitle(const std::string& title) { m_title = title; }
std::string MControlFont::GetControlTitle() { return m_title; }

void MControlFont::SetTitle(const std::string& title)
{
    SetControlTitle(title);
    if (IsVisible()) {
        UpdateControl(true);
    }
}

void MControlFont::SetAlignment(UINT h) { SetAlignment(h, m_vAlign); }
void MControlFont::SetVAlignment(UINT v) { SetAlignment(m_hAlign, v); }

void MControlFont::SetAlignment(UINT h, UINT v)
{
    // Unchanged alignment returns without a repaint.
    if (h == m_hAlign && v == m_vAlign) {
        return;
    }
    m_hAlign = h;
    m_vAlign = v;
    if (IsVisible()) {
        UpdateControl(true);
    }
}

void MControlFont::GetAlignment(UINT& h, UINT& v) const
{
    h = m_hAlign;
    v = m_vAlign;
}

void MControlFont::SetFont(const std::string& family, int size, int style)
{
    // Nothing repaints here; the values apply from the next paint.
    m_fontFamily = family;
    m_fontSize = size;
    m_fontStyle = style;
}

// The family always comes from Manager::GetFontName(); only size and style come from this control.
MFont MControlFont::GetGDIFont() const { return MFont { Manager::GetFontName(), m_fontSize, m_fontStyle }; }

const std::string* MControlFont::GetFontFamily(const std::string& name) const
{
    return m_manager ? m_manager->FindTempFont(name) : nullptr;
}

void MControlFont::DrawSlice(HDC hdc, int index, const CRect& dest, int edge) const
{
    // Both helpers draw the index-th slice of the strip, each slice sized by GetImageSize();
    // DrawSlice fits it to dest with the given edge, DrawSliceAt draws it at its own size.
    strip::DrawSliceFrame(hdc, m_image.get(), GetImageSize(), index, dest, edge);
}

void MControlFont::DrawSliceAt(HDC hdc, int index, CPoint at) const
{
    strip::DrawSlice(hdc, m_image.get(), GetImageSize(), index, CRect(at, GetImageSize()));
}

void MControlFont::DrawTitle(HDC hdc, const CRect& rect, ARGB color) const
{
    // The title never wraps, and trailing spaces count when it is measured and aligned.
    MRender::DrawTextW(hdc, m_title, GetFont(), rect, color,
        StringFormat::FromDT(m_hAlign, m_vAlign, StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces));
}

} // namespace lumo
