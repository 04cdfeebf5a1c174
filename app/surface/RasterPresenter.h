// SPDX-License-Identifier: MIT
// Pictures drawn by the processor, put on the screen the cheapest way the platform has, or the
// fire's texture where the window system scales it itself.
#pragma once

#include <QPoint>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>

class QImage;
class QWindow;

// A picture in memory: 32-bit pixels 0xAARRGGBB, rows top to bottom, Stride pixels apart. Every
// pixel is opaque: a compositor shows what the alpha byte says, and shows a transparent pixel as
// nothing at all, whatever its colour.
struct TRasterFrame {
    uint32_t* Pixels = nullptr;
    std::ptrdiff_t Stride = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    // Made for this frame, all black: nothing of an earlier frame is in it.
    bool Fresh = false;
};

inline constexpr uint32_t OpaqueBlack = 0xff000000u;

// Puts one window's picture on the screen. The picture lives from frame to frame, so a frame
// needs to rewrite and present only the rows that changed.
class TRasterPresenter {
public:
    virtual ~TRasterPresenter() = default;
    // The picture for the next frame, Size pixels; ready to be written when this returns.
    virtual TRasterFrame Frame(QSize Size) = 0;
    // Whether the presenter scales the fire's texture to the picture itself (TextureFrame) rather
    // than being handed the picture (Frame): the X server can, where sending whole pictures over
    // a network would cost too much.
    virtual bool ScalesTexture() { return false; }
    // Takes the next frame's texture (FlameTexture::Size squared pixels of 4 bytes: blue, green,
    // red, alpha premultiplied; row 0 at the picture's bottom) for a picture of Size pixels;
    // answers that picture without pixels to write.
    virtual TRasterFrame TextureFrame(QSize /*Size*/, const void* /*Texture*/) { return {}; }
    // Where the presenter scales the texture, nobody writes its picture: Picture (premultiplied
    // ARGB32, device pixels) is drawn at At over what each Present puts on the screen, at Opacity,
    // until a null Picture takes it away.
    virtual void SetOverlay(const QImage* /*Picture*/, QPoint /*At*/, float /*Opacity*/) {}
    // Puts the picture's rows from Top down to its bottom on the screen.
    virtual void Present(int32_t Top) = 0;
    // Whether pictures reach the window at all: the toolkit has nothing to paint on for a window
    // of pixels it has no picture format for (8-bit colour).
    virtual bool CanPresent() { return true; }
};

// Straight to the X server where the window is an X window of 32-bit RGB pixels, else through the
// toolkit's backing store; an X window that needs the latter says so once.
std::unique_ptr<TRasterPresenter> NewRasterPresenter(QWindow* Window);
