/*
 * Loads an image file through gdk-pixbuf, shrinks it so neither side exceeds kTrayPixmapMaxSide,
 * and repacks its pixels into TrayPixmap's A, R, G, B byte order. The pixbuf is held by a
 * unique_ptr that unrefs it on every return path, including the early failures. Each failure
 * stores a reason through the optional error pointer and returns empty.
 */
#include "platform/TrayPixmap.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <memory>

namespace clavora {

namespace {

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Scaling keeps the aspect ratio in integer math: 1024x300 becomes 256x75 (300*256/1024).
// std::max(1, ...) keeps a thin picture such as 2000x3 from reaching height 0 (3*256/2000 is 0).
// The result is null when gdk_pixbuf_scale_simple fails, and the input is released on return
// either way.
PixbufPtr ScaledToFit(PixbufPtr pixbuf)
{
    int w = gdk_pixbuf_get_width(pixbuf.get());
    int h = gdk_pixbuf_get_height(pixbuf.get());
    int longest = std::max(w, h);
    if (longest <= kTrayPixmapMaxSide)
        return pixbuf;
    int sw = std::max(1, w * kTrayPixmapMaxSide / longest);
    int sh = std::max(1, h * kTrayPixmapMaxSide / longest);
    return PixbufPtr(gdk_pixbuf_scale_simple(pixbuf.get(), sw, sh, GDK_INTERP_BILINEAR));
}

} // namespace

std::optional<TrayPixmap> LoadTrayPixmap(const std::string& path, std::string* error)
{
    const auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (path.empty())
        return fail("no file named");
    GError* gerror = nullptr;
    PixbufPtr pixbuf(gdk_pixbuf_new_from_file(path.c_str(), &gerror));
    if (!pixbuf) {
        // The message is copied into a std::string before g_clear_error frees it.
        std::string why = gerror && gerror->message ? gerror->message : "cannot be decoded";
        g_clear_error(&gerror);
        return fail(std::move(why));
    }
    pixbuf = ScaledToFit(std::move(pixbuf));
    GdkPixbuf* p = pixbuf.get();
    if (!p)
        return fail("cannot be scaled down");
    // The loop below reads px[0..2] as R, G, B bytes and px[3] as alpha, which holds only for
    // 8-bit samples in RGB.
    if (gdk_pixbuf_get_bits_per_sample(p) != 8 || gdk_pixbuf_get_colorspace(p) != GDK_COLORSPACE_RGB)
        return fail("not 8-bit RGB");

    TrayPixmap out;
    out.width = gdk_pixbuf_get_width(p);
    out.height = gdk_pixbuf_get_height(p);
    const int channels = gdk_pixbuf_get_n_channels(p);
    const bool alpha = gdk_pixbuf_get_has_alpha(p);
    // Rows may be padded, so each row starts at y*stride, while channels (3 or 4) steps across a
    // row.
    const int stride = gdk_pixbuf_get_rowstride(p);
    const guint8* pixels = gdk_pixbuf_read_pixels(p);
    out.argb.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        const guint8* px = pixels + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < out.width; ++x, px += channels) {
            // Pictures without alpha come out fully opaque.
            out.argb.push_back(alpha ? px[3] : 0xFF);
            out.argb.push_back(px[0]);
            out.argb.push_back(px[1]);
            out.argb.push_back(px[2]);
        }
    }
    return out;
}

} // namespace clavora
