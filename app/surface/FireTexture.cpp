// SPDX-License-Identifier: MIT
// The fire's texture: its pixel buffer and OpenGL texture, their update every frame, and the
// textured quad that draws it, or the picture the processor scales from it.
#include "FireSurface.h"

#include "Fire.h"
#include "OpenGLControl.h"

#include <FlameQuad.h>
#include <FlameScaler.h>
#include <FlameTexture.h>

#include <algorithm>

#include <GL/gl.h>

void TFireSurface::CreateTexture(int32_t Width, int32_t Height) {
    FTextureWidth = Width;
    FTextureHeight = Height;
    FPixels = std::make_unique_for_overwrite<TGLBGRA[]>(static_cast<size_t>(Width) *
                                                        static_cast<size_t>(Height));
    if (!OpenGLControl->DrawsWithCpu()) {
        FTextureId = CreateGLTexture(Width, Height, FPixels.get());
    }
}

// Only the pixel buffer: the OpenGL texture lives in the surface's context and goes with it when
// the surface's window is destroyed, so it needs no context made current at shutdown.
void TFireSurface::FreeTexture() {
    FPixels.reset();
}

void TFireSurface::UpdateTexture() {
    if (!FPixels) {
        CreateTexture(FlameTexture::Size, FlameTexture::Size);
    }
    // Premultiplied colours show over black as blended ones do, with no blending to pay for.
    const TFlame2D& flame = FFire.Flame();
    PremultiplyPalette(flame.FPalette, FShownPalette);
    FlameToPixels(flame, FShownPalette.data(), FPixels.get(), FTextureWidth, FTextureHeight);
    if (!OpenGLControl->DrawsWithCpu()) {
        UpdateGLTexture(FTextureId, FTextureWidth, FTextureHeight, FPixels.get());
    }
}

uint32_t TFireSurface::CreateGLTexture(int32_t Width, int32_t Height, const TGLBGRA* Pixels) {
    return CreateFlameTexture(Width, Height, Pixels);
}

// The palette entries are finished BGRA pixels, so the upload needs no conversion.
void TFireSurface::UpdateGLTexture(uint32_t TextureId, int32_t Width, int32_t Height,
                                   const TGLBGRA* Pixels) {
    glBindTexture(GL_TEXTURE_2D, TextureId);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, Height, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
}

// Only the rows the flame reaches are drawn; above them the cleared frame stays black.
void TFireSurface::Render() {
    const int32_t lit = FlameTexture::LitRows(FPixels.get());
    if (OpenGLControl->DrawsWithCpu()) {
        RenderPicture(lit);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, FTextureId);
    BlendGLRender(false);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int32_t rows = FlameTexture::PictureRowsReached(lit, viewport[3]);
    if (rows > 0) {
        DrawFlameQuad(static_cast<float>(rows) / static_cast<float>(viewport[3]));
    }
    if (FOverlay != nullptr) {
        DrawOverlay(viewport[2], viewport[3]);
    }
}

void TFireSurface::BlendGLRender(bool Enable) {
    if (Enable) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// The picture keeps the previous frame: the rows the flame reaches are scaled anew, the rows it
// has left since go black, and only those are presented. A presenter that scales the texture
// itself takes the texture instead, and presents the same rows.
void TFireSurface::RenderPicture(int32_t LitRows) {
    const bool scaled = OpenGLControl->ScalesTexture();
    const TRasterFrame frame =
        scaled ? OpenGLControl->TextureFrame(FPixels.get()) : OpenGLControl->RasterFrame();
    if (scaled ? frame.Height <= 0 : frame.Pixels == nullptr) {
        return;
    }
    if (frame.Fresh) {
        FPictureRows = 0;
    }
    const int32_t rows = FlameTexture::PictureRowsReached(LitRows, frame.Height);
    if (!scaled) {
        FScaler.Scale(FPixels.get(), frame.Pixels, frame.Stride, frame.Width, frame.Height, rows);
        for (int32_t y = frame.Height - FPictureRows; y < frame.Height - rows; ++y) {
            std::fill_n(frame.Pixels + std::ptrdiff_t{y} * frame.Stride, frame.Width, OpaqueBlack);
        }
    }
    int32_t top = frame.Fresh ? 0 : frame.Height - std::max(rows, FPictureRows);
    if (FOverlay != nullptr || FOverlayBottom > 0) {
        top = std::min(top, scaled ? HandOverlay(frame) : BlendOverlay(frame, frame.Height - rows));
    }
    OpenGLControl->SetChangedTop(top);
    FPictureRows = rows;
}
