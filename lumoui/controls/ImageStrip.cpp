/*
 * Holds an image cut into equal horizontal slices, loaded through the paint manager. It draws one
 * slice at a point, centred in a box, stretched into a rect, or as a nine-grid frame. All drawing
 * goes through the strip helpers.
 */
#include "lumoui/ImageStrip.h"
#include "core/StripSlice.h"

#include "lumoui/MRender.h"
#include "lumoui/PaintManager.h"

#include <algorithm>

namespace lumo {

bool ImageStrip::Load(PaintManager* manager, const std::string& fileName, int count)
{
    // A null manager, a count below 1 or a zero-width slice fails and keeps whatever strip was
    // loaded before.
    ImgResInfo* info = (manager && count > 0) ? manager->AddImgResInfo(fileName, count) : nullptr;
    if (!info || info->sliceWidth <= 0) {
        return false;
    }
    m_image = info->image;
    m_slice = CSize(info->sliceWidth, info->sliceHeight);
    m_slices = strip::SliceCount(*info->image, info->sliceWidth);
    return true;
}

void ImageStrip::DrawAt(HDC dc, int index, CPoint at) const { DrawInto(dc, index, CRect(at, m_slice)); }

void ImageStrip::DrawCentred(HDC dc, int index, const CRect& box) const
{
    DrawAt(dc, index, MRender::GetOriginPoint(box, m_slice, DT_CENTER, DT_VCENTER));
}

void ImageStrip::DrawInto(HDC dc, int index, const CRect& dest) const
{
    strip::DrawSlice(dc, m_image.get(), m_slice, index, dest);
}

void ImageStrip::DrawFrame(HDC dc, int index, const CRect& dest, int edge) const
{
    strip::DrawSliceFrame(dc, m_image.get(), m_slice, index, dest, edge);
}

} // namespace lumo
