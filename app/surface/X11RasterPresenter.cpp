// SPDX-License-Identifier: MIT
// Pictures put into an X window: from a shared memory segment the X server reads directly, or,
// where the server cannot share memory (a remote display), the fire's texture scaled by the server
// itself, or else whole pictures sent in plain requests.
#include "RasterPresenter.h"

#include "Log.h"
#include "X11Connection.h"
#include "X11TextureScaler.h"

#include <QImage>
#include <QWindow>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

// Frames of the texture on their way to the server before the next one waits.
constexpr size_t kTextureFramesUnread = 3;

// Whether the window takes 32-bit pixels with red, green and blue in the bytes a picture has them;
// its depth and visual.
bool TakesPictureBytes(xcb_connection_t* Connection, xcb_window_t Window, uint8_t& Depth,
                       xcb_visualid_t& Visual) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        Connection, xcb_get_window_attributes(Connection, Window), nullptr);
    bool fits = false;
    if (geometry != nullptr && attributes != nullptr) {
        Depth = geometry->depth;
        Visual = attributes->visual;
        const xcb_setup_t* setup = xcb_get_setup(Connection);
        bool bits32 = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
            bits32 |= f.data->depth == Depth && f.data->bits_per_pixel == 32;
        }
        bool masks = false;
        for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
            for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0;
                 xcb_depth_next(&d)) {
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0;
                     xcb_visualtype_next(&v)) {
                    masks |= v.data->visual_id == attributes->visual &&
                             v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u &&
                             v.data->blue_mask == 0xFFu;
                }
            }
        }
        fits = bits32 && masks && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
               (Depth == 24 || Depth == 32);
    }
    std::free(geometry);
    std::free(attributes);
    return fits;
}

// Rows Top up to Bottom of a picture Width pixels wide (32-bit pixels, rows packed) put into a
// drawable of Depth, as many whole rows per request as the server takes.
void PutImageRows(xcb_connection_t* Connection, xcb_drawable_t Drawable, xcb_gcontext_t Gc,
                  uint8_t Depth, const void* Pixels, int32_t Width, int32_t Top, int32_t Bottom) {
    const uint32_t rowBytes = static_cast<uint32_t>(Width) * 4;
    const uint32_t largest = xcb_get_maximum_request_length(Connection) * 4 - 64;
    const int32_t perRequest = std::max<int32_t>(1, static_cast<int32_t>(largest / rowBytes));
    const auto* bytes = static_cast<const uint8_t*>(Pixels);
    for (int32_t y = Top; y < Bottom; y += perRequest) {
        const int32_t rows = std::min(perRequest, Bottom - y);
        xcb_put_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Drawable, Gc,
                      static_cast<uint16_t>(Width), static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(y), 0, Depth, rowBytes * static_cast<uint32_t>(rows),
                      bytes + static_cast<size_t>(y) * rowBytes);
    }
}

// Whether the server attaches a segment of this program's: not one on another machine, nor where
// it cannot learn who the program runs as (a connection over TCP).
bool AttachesMemory(xcb_connection_t* Connection) {
    const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(Connection);
    xcb_generic_error_t* error = xcb_request_check(
        Connection, xcb_shm_attach_checked(Connection, segment, static_cast<uint32_t>(id), 1));
    shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {
        std::free(error);
        return false;
    }
    xcb_shm_detach(Connection, segment);
    return true;
}

class TX11RasterPresenter final : public TRasterPresenter {
public:
    TX11RasterPresenter(xcb_connection_t* Connection, xcb_window_t Window, uint8_t Depth,
                        xcb_visualid_t Visual)
        : m_connection(Connection), m_window(Window), m_depth(Depth),
          m_gc(xcb_generate_id(Connection)) {
        const uint32_t noExposures = 0;
        xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(m_connection, &xcb_shm_id);
        const bool hasShm = shm != nullptr && shm->present;
        m_canShare = hasShm && AttachesMemory(m_connection);
        if (!m_canShare) {
            m_scaler = TX11TextureScaler::Make(m_connection, m_window, Visual);
        }
        if (hasShm && !m_canShare) {
            qCWarning(CindrovaLog, "%s",
                      m_scaler ? "the X server shares no memory: it scales the fire itself"
                               : "the X server shares no memory: pictures go in plain requests");
        }
    }

    ~TX11RasterPresenter() override {
        Release();
        m_scaler.reset();
        xcb_free_gc(m_connection, m_gc);
        xcb_flush(m_connection);
    }

    TRasterFrame Frame(QSize Size) override {
        WaitForServer();
        bool fresh = false;
        if (Size != m_size) {
            Release();
            Allocate(Size);
            fresh = true;
        }
        return {m_pixels, m_size.width(), m_size.width(), m_size.height(), fresh};
    }

    bool ScalesTexture() override { return m_scaler != nullptr; }

    // Nothing the server still reads is written again here, so frames need not wait for the
    // one before: over a network's round trip of up to three frames the frame rate holds.
    TRasterFrame TextureFrame(QSize Size, const void* Texture) override {
        WaitForServer(kTextureFramesUnread);
        bool fresh = false;
        if (Size != m_size) {
            m_size = Size;
            m_scaler->SetSize(Size.width(), Size.height());
            fresh = true;
        }
        m_scaler->Take(Texture);
        return {nullptr, 0, m_size.width(), m_size.height(), fresh};
    }

    void SetOverlay(const QImage* Picture, QPoint At, float Opacity) override {
        if (Picture == nullptr || Picture->isNull()) {
            m_scaler->SetOverlay({});
            return;
        }
        m_scaler->SetOverlay({.Pixels = reinterpret_cast<const uint32_t*>(Picture->constBits()),
                              .Stride = static_cast<int32_t>(Picture->bytesPerLine() / 4),
                              .Width = Picture->width(),
                              .Height = Picture->height(),
                              .Key = Picture->cacheKey(),
                              .X = At.x(),
                              .Y = At.y(),
                              .Opacity = Opacity});
    }

    void Present(int32_t Top) override {
        if ((m_pixels == nullptr && !m_scaler) || Top >= m_size.height()) {
            return;
        }
        Top = std::max(Top, 0);
        const auto width = static_cast<uint16_t>(m_size.width());
        const auto rows = static_cast<uint16_t>(m_size.height() - Top);
        if (m_scaler) {
            m_scaler->Present(Top);
        } else if (m_segment != 0) {
            xcb_shm_put_image(m_connection, m_window, m_gc, width,
                              static_cast<uint16_t>(m_size.height()), 0, static_cast<uint16_t>(Top),
                              width, rows, 0, static_cast<int16_t>(Top), m_depth,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, 0);
        } else {
            PutImageRows(m_connection, m_window, m_gc, m_depth, m_pixels, m_size.width(), Top,
                         m_size.height());
        }
        // The reply to a request sent after the picture says the server has read the picture.
        m_reads.push_back(xcb_get_input_focus(m_connection));
        xcb_flush(m_connection);
    }

private:
    // Until at most Unread frames presented are still on their way to the server, or unread.
    void WaitForServer(size_t Unread = 0) {
        while (m_reads.size() > Unread) {
            std::free(xcb_get_input_focus_reply(m_connection, m_reads.front(), nullptr));
            m_reads.pop_front();
        }
    }

    void Allocate(QSize Size) {
        m_size = Size;
        const size_t bytes = static_cast<size_t>(Size.width()) * Size.height() * 4;
        if (bytes == 0) {
            return;
        }
        if (m_canShare) {
            const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            void* memory = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
            if (memory != reinterpret_cast<void*>(-1)) {
                const xcb_shm_seg_t segment = xcb_generate_id(m_connection);
                xcb_generic_error_t* error = xcb_request_check(
                    m_connection,
                    xcb_shm_attach_checked(m_connection, segment, static_cast<uint32_t>(id), 1));
                if (error == nullptr) {
                    m_segment = segment;
                    m_shared = memory;
                    m_pixels = static_cast<uint32_t*>(memory);
                } else {
                    std::free(error);
                    shmdt(memory);
                }
            }
            // Marked for removal now, it goes as soon as both sides have let go of it, also
            // when the program ends abruptly.
            if (id >= 0) {
                shmctl(id, IPC_RMID, nullptr);
            }
            if (m_segment == 0) {
                m_canShare = false;
                qCWarning(CindrovaLog,
                          "the X server shares no memory: pictures go in plain requests");
            }
        }
        if (m_segment == 0) {
            m_plain.assign(bytes / 4, OpaqueBlack);
            m_pixels = m_plain.data();
        } else {
            std::fill_n(m_pixels, bytes / 4, OpaqueBlack);
        }
    }

    void Release() {
        WaitForServer();
        if (m_segment != 0) {
            xcb_shm_detach(m_connection, m_segment);
            shmdt(m_shared);
            m_segment = 0;
            m_shared = nullptr;
        }
        m_plain = {};
        m_pixels = nullptr;
        m_size = {};
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    uint8_t m_depth;
    xcb_gcontext_t m_gc;
    bool m_canShare = false;
    QSize m_size;
    uint32_t* m_pixels = nullptr;
    xcb_shm_seg_t m_segment = 0;
    void* m_shared = nullptr;
    std::vector<uint32_t> m_plain;
    // Where the server shares no memory: it scales the texture itself, as far as it can.
    std::unique_ptr<TX11TextureScaler> m_scaler;
    std::deque<xcb_get_input_focus_cookie_t> m_reads;
};

} // namespace

std::unique_ptr<TRasterPresenter> NewX11RasterPresenter(QWindow* Window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return nullptr;
    }
    const auto window = static_cast<xcb_window_t>(Window->winId());
    uint8_t depth = 0;
    xcb_visualid_t visual = 0;
    if (!TakesPictureBytes(connection, window, depth, visual)) {
        return nullptr;
    }
    return std::make_unique<TX11RasterPresenter>(connection, window, depth, visual);
}
