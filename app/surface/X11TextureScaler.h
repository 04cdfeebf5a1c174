// SPDX-License-Identifier: MIT
// The fire's texture scaled onto an X window by the X server itself (the RENDER extension), for a
// server that shares no memory with the program: a whole picture every frame would cost 4 MB at
// 1280x800, the changed rows of the texture cost at most 180 kB.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

// Rows Top up to Bottom of a picture Width pixels wide (32-bit pixels, rows packed) put into a
// drawable of Depth, in as few requests as the server takes.
void PutImageRows(xcb_connection_t* Connection, xcb_drawable_t Drawable, xcb_gcontext_t Gc,
                  uint8_t Depth, const void* Pixels, int32_t Width, int32_t Top, int32_t Bottom);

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
    // Sends the texture's rows that changed. Texture: FlameTexture::Size squared pixels of 4 bytes
    // (blue, green, red, alpha premultiplied), row 0 at the picture's bottom, without colour from
    // row LitRows up.
    void Take(const void* Texture, int32_t LitRows);
    // Scales the texture, filtered bilinearly and repeated at its edges as OpenGL does, onto the
    // window's rows from Top down.
    void Present(int32_t Top);

private:
    TX11TextureScaler(xcb_connection_t* Connection, xcb_window_t Window, uint32_t WindowFormat,
                      uint32_t TextureFormat);

    xcb_connection_t* m_connection;
    xcb_pixmap_t m_pixmap;
    xcb_gcontext_t m_gc;
    uint32_t m_source;
    uint32_t m_target;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // The rows of the server's copy that may hold colour: those lit in the last texture taken.
    int32_t m_litRows = 0;
};
