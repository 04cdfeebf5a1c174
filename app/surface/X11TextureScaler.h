// SPDX-License-Identifier: MIT
// The fire's texture scaled onto an X window by the X server itself (the RENDER extension), for a
// server that shares no memory with the program: a whole picture every frame would cost 4 MB at
// 1280x800, what changed of the texture's shown rows costs at most 180 kB.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

// A picture drawn over the scaled texture: premultiplied ARGB32 pixels, Stride pixels a row apart,
// the same Key for the same pixels; placed at X, Y of the window at Opacity, 0 to 1.
struct TX11Overlay {
    const uint32_t* Pixels = nullptr;
    int32_t Stride = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int64_t Key = 0;
    int32_t X = 0;
    int32_t Y = 0;
    float Opacity = 0.0f;
};

class TX11TextureScaler final {
public:
    // Null where the server lacks RENDER 0.6 (transforms and filters) or a picture format for the
    // window's visual or for the texture.
    static std::unique_ptr<TX11TextureScaler> Make(xcb_connection_t* Connection,
                                                   xcb_window_t Window, xcb_visualid_t Visual);
    ~TX11TextureScaler();
    TX11TextureScaler(const TX11TextureScaler&) = delete;
    TX11TextureScaler& operator=(const TX11TextureScaler&) = delete;

    // The window's picture is Width x Height pixels: the texture's shown part is stretched over it.
    void SetSize(int32_t Width, int32_t Height);
    // Sends what changed of the texture where the window samples it. Texture:
    // FlameTexture::Size squared pixels of 4 bytes (blue, green, red, alpha premultiplied), row 0
    // at the picture's bottom.
    void Take(const void* Texture);
    // Drawn over the window's rows that each Present puts there, until one without Pixels; its
    // pixels are sent only when its Key changes. Not drawn where the server has no ARGB format.
    void SetOverlay(const TX11Overlay& Overlay);
    // Scales the texture, filtered bilinearly and repeated at its edges as OpenGL does, onto the
    // window's rows from Top down, and draws the overlay over them.
    void Present(int32_t Top);

private:
    TX11TextureScaler(xcb_connection_t* Connection, xcb_window_t Window, uint32_t WindowFormat,
                      uint32_t TextureFormat, uint32_t OverlayFormat);
    void FreeOverlay();

    xcb_connection_t* m_connection;
    xcb_pixmap_t m_pixmap;
    xcb_gcontext_t m_gc;
    uint32_t m_source;
    uint32_t m_target;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // What the server's copy holds, 0x00RRGGBB.
    std::vector<uint32_t> m_sent;
    xcb_window_t m_window;
    // The ARGB32 picture format (0 for none), and the overlay's pixmap and picture while one is
    // kept: the last overlay's size and key, its place and opacity (0 while none is drawn).
    uint32_t m_overlayFormat;
    xcb_pixmap_t m_overlayPixmap = 0;
    uint32_t m_overlayPicture = 0;
    TX11Overlay m_overlay;
};
