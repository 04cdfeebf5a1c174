// SPDX-License-Identifier: MIT
// The fire's texture kept in a pixmap of the X server, which scales it onto the window with the
// RENDER extension: a transform from window to texture and a bilinear filter.
#include "X11TextureScaler.h"

#include <FlameTexture.h>

#include <xcb/render.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t kTextureDepth = 24;
constexpr auto kSize = static_cast<uint16_t>(FlameTexture::Size);

xcb_render_fixed_t Fixed(double Value) {
    return static_cast<xcb_render_fixed_t>(std::lround(Value * 65536.0));
}

// Whether pixmaps of Depth hold 32-bit pixels, the texture's.
bool Has32BitPixmaps(xcb_connection_t* Connection, uint8_t Depth) {
    const xcb_setup_t* setup = xcb_get_setup(Connection);
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth == Depth && f.data->bits_per_pixel == 32) {
            return true;
        }
    }
    return false;
}

// The picture format of Visual, the one of 24-bit pixels with red, green and blue in the bytes the
// texture has them (its fourth byte ignored), and the one of 32-bit ARGB pixels (the overlay's);
// 0 for one not found.
void FindFormats(const xcb_render_query_pict_formats_reply_t* Formats, xcb_visualid_t Visual,
                 uint32_t& WindowFormat, uint32_t& TextureFormat, uint32_t& OverlayFormat) {
    for (auto s = xcb_render_query_pict_formats_screens_iterator(Formats); s.rem > 0;
         xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem > 0;
             xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem > 0;
                 xcb_render_pictvisual_next(&v)) {
                if (v.data->visual == Visual) {
                    WindowFormat = v.data->format;
                }
            }
        }
    }
    for (auto f = xcb_render_query_pict_formats_formats_iterator(Formats); f.rem > 0;
         xcb_render_pictforminfo_next(&f)) {
        const xcb_render_directformat_t& direct = f.data->direct;
        if (f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->depth == kTextureDepth &&
            direct.red_shift == 16 && direct.red_mask == 0xFF && direct.green_shift == 8 &&
            direct.green_mask == 0xFF && direct.blue_shift == 0 && direct.blue_mask == 0xFF &&
            direct.alpha_mask == 0) {
            TextureFormat = f.data->id;
        }
        if (f.data->type == XCB_RENDER_PICT_TYPE_DIRECT && f.data->depth == 32 &&
            direct.red_shift == 16 && direct.red_mask == 0xFF && direct.green_shift == 8 &&
            direct.green_mask == 0xFF && direct.blue_shift == 0 && direct.blue_mask == 0xFF &&
            direct.alpha_shift == 24 && direct.alpha_mask == 0xFF) {
            OverlayFormat = f.data->id;
        }
    }
}

} // namespace

std::unique_ptr<TX11TextureScaler>
TX11TextureScaler::Make(xcb_connection_t* Connection, xcb_window_t Window, xcb_visualid_t Visual) {
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(Connection, &xcb_render_id);
    if (render == nullptr || !render->present || !Has32BitPixmaps(Connection, kTextureDepth)) {
        return nullptr;
    }
    xcb_render_query_version_reply_t* version = xcb_render_query_version_reply(
        Connection, xcb_render_query_version(Connection, 0, 11), nullptr);
    const bool transforms =
        version != nullptr && (version->major_version > 0 || version->minor_version >= 6);
    std::free(version);
    xcb_render_query_pict_formats_reply_t* formats = nullptr;
    if (transforms) {
        formats = xcb_render_query_pict_formats_reply(
            Connection, xcb_render_query_pict_formats(Connection), nullptr);
    }
    uint32_t windowFormat = 0;
    uint32_t textureFormat = 0;
    uint32_t overlayFormat = 0;
    if (formats != nullptr) {
        FindFormats(formats, Visual, windowFormat, textureFormat, overlayFormat);
    }
    std::free(formats);
    if (windowFormat == 0 || textureFormat == 0) {
        return nullptr;
    }
    return std::unique_ptr<TX11TextureScaler>(
        new TX11TextureScaler(Connection, Window, windowFormat, textureFormat,
                              Has32BitPixmaps(Connection, 32) ? overlayFormat : 0));
}

TX11TextureScaler::TX11TextureScaler(xcb_connection_t* Connection, xcb_window_t Window,
                                     uint32_t WindowFormat, uint32_t TextureFormat,
                                     uint32_t OverlayFormat)
    : m_connection(Connection), m_pixmap(xcb_generate_id(Connection)),
      m_gc(xcb_generate_id(Connection)), m_source(xcb_generate_id(Connection)),
      m_target(xcb_generate_id(Connection)), m_sent(static_cast<size_t>(kSize) * kSize, 0),
      m_window(Window), m_overlayFormat(OverlayFormat) {
    xcb_create_pixmap(m_connection, kTextureDepth, m_pixmap, Window, kSize, kSize);
    // Black to begin with, as the texture's rows are until the flame reaches them.
    const uint32_t gcValues[] = {0, 0};
    xcb_create_gc(m_connection, m_gc, m_pixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  gcValues);
    const xcb_rectangle_t whole{0, 0, kSize, kSize};
    xcb_poly_fill_rectangle(m_connection, m_pixmap, m_gc, 1, &whole);
    const uint32_t repeat = XCB_RENDER_REPEAT_NORMAL;
    xcb_render_create_picture(m_connection, m_source, m_pixmap, TextureFormat, XCB_RENDER_CP_REPEAT,
                              &repeat);
    static const char kBilinear[] = "bilinear";
    xcb_render_set_picture_filter(m_connection, m_source, sizeof kBilinear - 1, kBilinear, 0,
                                  nullptr);
    const uint32_t noExposures = 0;
    xcb_render_create_picture(m_connection, m_target, Window, WindowFormat,
                              XCB_RENDER_CP_GRAPHICS_EXPOSURE, &noExposures);
}

TX11TextureScaler::~TX11TextureScaler() {
    // The window's picture went with the window where another program destroyed it (a host
    // window's end): the error that freeing it then brings is dropped.
    xcb_discard_reply(m_connection,
                      xcb_render_free_picture_checked(m_connection, m_target).sequence);
    FreeOverlay();
    xcb_render_free_picture(m_connection, m_source);
    xcb_free_gc(m_connection, m_gc);
    xcb_free_pixmap(m_connection, m_pixmap);
}

// The quad samples the texture for a window pixel's centre (x + 0.5, y + 0.5) at the texel point
// (Size (x + 0.5) / Width, ShownTop Size (Height - y - 0.5) / Height). The pixmap holds the
// texture's rows in their order, row 0 on top, so going down the window goes up the pixmap.
void TX11TextureScaler::SetSize(int32_t Width, int32_t Height) {
    m_width = Width;
    m_height = Height;
    if (Width <= 0 || Height <= 0) {
        return;
    }
    const double shown = static_cast<double>(FlameTexture::ShownTop) * FlameTexture::Size;
    const xcb_render_transform_t transform{Fixed(static_cast<double>(FlameTexture::Size) / Width),
                                           0,
                                           0,
                                           0,
                                           Fixed(-shown / Height),
                                           Fixed(shown),
                                           0,
                                           0,
                                           Fixed(1.0)};
    xcb_render_set_picture_transform(m_connection, m_source, transform);
}

// The window samples the texture's rows up to the one above the shown part, and at its bottom edge
// the top row, which the texture repeats into; the rows between are never seen. Of each row, the
// run from its first to its last changed pixel is sent.
void TX11TextureScaler::Take(const void* Texture) {
    const auto* texels = static_cast<const uint8_t*>(Texture);
    const auto takeRow = [&](int32_t Row) {
        const uint8_t* line = texels + static_cast<size_t>(Row) * kSize * 4;
        uint32_t* sent = m_sent.data() + static_cast<size_t>(Row) * kSize;
        int32_t first = kSize;
        int32_t last = -1;
        for (int32_t x = 0; x < kSize; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, line + static_cast<size_t>(x) * 4, sizeof pixel);
            // The pixmap has no alpha: a change of alpha alone shows nothing.
            pixel &= 0xFFFFFFu;
            if (pixel != sent[x]) {
                first = std::min(first, x);
                last = x;
                sent[x] = pixel;
            }
        }
        if (last >= first) {
            const auto width = static_cast<uint32_t>(last - first + 1);
            xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap, m_gc,
                          static_cast<uint16_t>(width), 1, static_cast<int16_t>(first),
                          static_cast<int16_t>(Row), 0, kTextureDepth, width * 4,
                          line + static_cast<size_t>(first) * 4);
        }
    };
    for (int32_t row = 0; row <= FlameTexture::ShownRows; ++row) {
        takeRow(row);
    }
    takeRow(kSize - 1);
}

void TX11TextureScaler::FreeOverlay() {
    if (m_overlayPicture != 0) {
        xcb_render_free_picture(m_connection, m_overlayPicture);
        xcb_free_pixmap(m_connection, m_overlayPixmap);
        m_overlayPicture = 0;
        m_overlayPixmap = 0;
    }
}

// The overlay's pixmap lives while overlays come; a new picture of the same size is sent into it.
void TX11TextureScaler::SetOverlay(const TX11Overlay& Overlay) {
    if (Overlay.Pixels == nullptr || m_overlayFormat == 0 || Overlay.Width <= 0 ||
        Overlay.Height <= 0) {
        FreeOverlay();
        m_overlay = {};
        return;
    }
    const bool sameSize = m_overlayPicture != 0 && Overlay.Width == m_overlay.Width &&
                          Overlay.Height == m_overlay.Height;
    if (!sameSize) {
        FreeOverlay();
        m_overlayPixmap = xcb_generate_id(m_connection);
        m_overlayPicture = xcb_generate_id(m_connection);
        xcb_create_pixmap(m_connection, 32, m_overlayPixmap, m_window,
                          static_cast<uint16_t>(Overlay.Width),
                          static_cast<uint16_t>(Overlay.Height));
        xcb_render_create_picture(m_connection, m_overlayPicture, m_overlayPixmap, m_overlayFormat,
                                  0, nullptr);
    }
    if (!sameSize || Overlay.Key != m_overlay.Key) {
        // A GC for the pixmap's depth, and as many whole rows a request as the server takes.
        const xcb_gcontext_t gc = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, gc, m_overlayPixmap, 0, nullptr);
        const auto rowBytes = static_cast<uint32_t>(Overlay.Width) * 4;
        const uint32_t largest = xcb_get_maximum_request_length(m_connection) * 4 - 64;
        const int32_t perRequest = std::max<int32_t>(1, static_cast<int32_t>(largest / rowBytes));
        std::vector<uint32_t> rows;
        for (int32_t y = 0; y < Overlay.Height; y += perRequest) {
            const int32_t count = std::min(perRequest, Overlay.Height - y);
            rows.clear();
            for (int32_t r = y; r < y + count; ++r) {
                const uint32_t* line = Overlay.Pixels + std::ptrdiff_t{r} * Overlay.Stride;
                rows.insert(rows.end(), line, line + Overlay.Width);
            }
            xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_overlayPixmap, gc,
                          static_cast<uint16_t>(Overlay.Width), static_cast<uint16_t>(count), 0,
                          static_cast<int16_t>(y), 0, 32, rowBytes * static_cast<uint32_t>(count),
                          reinterpret_cast<const uint8_t*>(rows.data()));
        }
        xcb_free_gc(m_connection, gc);
    }
    m_overlay = Overlay;
    m_overlay.Pixels = nullptr;
}

void TX11TextureScaler::Present(int32_t Top) {
    Top = std::max(Top, 0);
    if (Top >= m_height || m_width <= 0) {
        return;
    }
    xcb_render_composite(m_connection, XCB_RENDER_PICT_OP_SRC, m_source, XCB_RENDER_PICTURE_NONE,
                         m_target, 0, static_cast<int16_t>(Top), 0, 0, 0, static_cast<int16_t>(Top),
                         static_cast<uint16_t>(m_width), static_cast<uint16_t>(m_height - Top));
    if (m_overlayPicture == 0 || m_overlay.Opacity <= 0.0f) {
        return;
    }
    // The overlay's opacity as a mask of one solid colour, premultiplied as the overlay is.
    const auto alpha =
        static_cast<uint16_t>(std::lround(std::clamp(m_overlay.Opacity, 0.0f, 1.0f) * 0xFFFF));
    const uint32_t mask = xcb_generate_id(m_connection);
    xcb_render_create_solid_fill(m_connection, mask, {alpha, alpha, alpha, alpha});
    xcb_render_composite(m_connection, XCB_RENDER_PICT_OP_OVER, m_overlayPicture, mask, m_target, 0,
                         0, 0, 0, static_cast<int16_t>(m_overlay.X),
                         static_cast<int16_t>(m_overlay.Y), static_cast<uint16_t>(m_overlay.Width),
                         static_cast<uint16_t>(m_overlay.Height));
    xcb_render_free_picture(m_connection, mask);
}
