// SPDX-License-Identifier: MIT
// The surface a fire is drawn on: its window (OpenGL or the processor), the texture or picture
// made from the fire's flame every frame, and the frame loop that runs whenever the event queue
// has nothing else to do. The main window and the fire in another program's window share it.
#pragma once

#include "CommandLine.h"

#include <FlameClasses.h>
#include <FlameScaler.h>

#include <QPointer>
#include <QSize>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class TFire;
class TOpenGLControl;
class TSurfaceOverlay;
struct TRasterFrame;

class TFireSurface final {
public:
    // Makes the surface's window, drawn with Renderer; the frames start with Start.
    TFireSurface(TFire& Fire, TRenderer Renderer);
    // The surface's window goes too, unless a container it was put into has taken it along.
    ~TFireSurface();
    TFireSurface(const TFireSurface&) = delete;
    TFireSurface& operator=(const TFireSurface&) = delete;

    TOpenGLControl* Control() const { return OpenGLControl; }
    // Whether the surface, shown, can draw the fire at all; the surface says why not on its own.
    bool CanDraw();

    // The frame loop runs from Start until Stop, resting while the surface cannot be seen.
    void Start();
    void Stop();
    // A fire out for good is drawn once more, dark, and then the frames rest.
    void SetFireOut(bool Out) { FFireOut = Out; }
    // Overlay is drawn over the top of the fire from the next frame until it has faded; it has to
    // live that long. Another overlay, or none, takes its place.
    void ShowOverlay(TSurfaceOverlay* Overlay);

    // After the flame has burnt each frame, with the seconds it burnt (the window's pointer
    // hides then).
    std::function<void(float Seconds)> OnAnimate;
    // When the surface comes into sight or leaves it.
    std::function<void()> OnSeenChange;

    // The texture and the pixels go, while the surface's context is still there.
    void FreeTexture();

private:
    friend class FormSettingsProbe;

    void OnAppIdle(QObject* Sender, bool& Done);
    void OpenGLControlPaint(QObject* Sender);
    void UpdateAnimation(float Seconds);

    void CreateTexture(int32_t Width, int32_t Height);
    void UpdateTexture();
    uint32_t CreateGLTexture(int32_t Width, int32_t Height, const TGLBGRA* Pixels);
    void UpdateGLTexture(uint32_t TextureId, int32_t Width, int32_t Height, const TGLBGRA* Pixels);
    void Render();
    void BlendGLRender(bool Enable);

    void ApplicationIdle();
    void OpenGLControlExposeChange(QObject* Sender);
    void RenderPicture(int32_t LitRows);
    // The overlay's opacity for this frame; a faded overlay is let go.
    float OverlayOpacity();
    void DrawOverlay(int32_t Width, int32_t Height);
    int32_t BlendOverlay(const TRasterFrame& Frame, int32_t FlameTop);
    int32_t HandOverlay(const TRasterFrame& Frame);

    TFire& FFire;
    QPointer<TOpenGLControl> OpenGLControl;
    // A zero-interval timer fires whenever the event queue has run empty: the idle hook. Between
    // frames it sleeps until the next one is due.
    QTimer FIdleTimer;
    bool FFireOut = false;

    uint32_t FTextureId = 0;
    std::unique_ptr<TGLBGRA[]> FPixels;
    int32_t FTextureWidth = 0;
    int32_t FTextureHeight = 0;
    // The flame's palette premultiplied by alpha, which the pixel buffer is mapped through.
    std::array<TGLBGRA, TFlame2D::PaletteSize> FShownPalette{};
    // Drawing with the processor: the scaler, and how many picture rows from the bottom the
    // previous frame drew.
    TFlameScaler FScaler;
    int32_t FPictureRows = 0;

    // The overlay drawn while it lasts; with OpenGL its texture (a size of powers of two) and the
    // picture it holds, with the processor the row below the last one it was blended into.
    TSurfaceOverlay* FOverlay = nullptr;
    uint32_t FOverlayTexture = 0;
    QSize FOverlayTextureSize;
    qint64 FOverlayKey = 0;
    int32_t FOverlayBottom = 0;
};
