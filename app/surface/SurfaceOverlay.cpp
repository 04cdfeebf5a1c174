// SPDX-License-Identifier: MIT
// The overlay over the top of the fire: a blended quad of its own texture with OpenGL, or blended
// into the processor's picture before it is presented.
#include "FireSurface.h"

#include "OpenGLControl.h"
#include "SurfaceOverlay.h"

#include <QImage>

#include <algorithm>
#include <bit>
#include <cmath>

#include <GL/gl.h>

namespace {

// Where the picture goes on a surface Width pixels wide: centred, half its height down.
QPoint OverlayOrigin(const QImage& Picture, int32_t Width) {
    return {(Width - Picture.width()) / 2, Picture.height() / 2};
}

// Blends one premultiplied pixel, scaled by Alpha (0 to 256), over Under; Under's alpha byte is
// kept as the picture holds it.
uint32_t BlendPixel(uint32_t Over, uint32_t Under, uint32_t Alpha) {
    const uint32_t over = ((Over >> 24) * Alpha) >> 8;
    const uint32_t keep = 256 - (over + (over >> 7));
    uint32_t result = Under & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t top = (((Over >> shift) & 0xffu) * Alpha) >> 8;
        const uint32_t below = (((Under >> shift) & 0xffu) * keep) >> 8;
        result |= std::min(top + below, 255u) << shift;
    }
    return result;
}

} // namespace

void TFireSurface::ShowOverlay(TSurfaceOverlay* Overlay) {
    FOverlay = Overlay;
}

// Asked once per frame; a faded overlay is let go here, with its texture where it had one (the
// surface's context is current during the paint).
float TFireSurface::OverlayOpacity() {
    if (FOverlay == nullptr) {
        return 0.0f;
    }
    const float opacity = FOverlay->Opacity();
    if (opacity <= 0.0f) {
        FOverlay = nullptr;
        if (FOverlayTexture != 0) {
            const GLuint name = FOverlayTexture;
            glDeleteTextures(1, &name);
            FOverlayTexture = 0;
            FOverlayKey = 0;
        }
    }
    return opacity;
}

// The picture is uploaded once into a texture of powers of two (OpenGL 1.x has no others) and
// drawn pixel for pixel, so its text stays sharp.
void TFireSurface::DrawOverlay(int32_t Width, int32_t Height) {
    const float opacity = OverlayOpacity();
    if (opacity <= 0.0f) {
        return;
    }
    const QImage& picture =
        FOverlay->Picture(QSize(Width, Height), OpenGLControl->devicePixelRatio());
    if (picture.isNull()) {
        return;
    }
    if (picture.cacheKey() != FOverlayKey) {
        const int32_t w =
            static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(picture.width())));
        const int32_t h =
            static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(picture.height())));
        if (FOverlayTexture == 0 || w > FOverlayTextureSize.width() ||
            h > FOverlayTextureSize.height()) {
            if (FOverlayTexture != 0) {
                const GLuint old = FOverlayTexture;
                glDeleteTextures(1, &old);
            }
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, 4, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            FOverlayTexture = name;
            FOverlayTextureSize = QSize(w, h);
        }
        glBindTexture(GL_TEXTURE_2D, FOverlayTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width(), picture.height(), GL_BGRA,
                        GL_UNSIGNED_BYTE, picture.constBits());
        FOverlayKey = picture.cacheKey();
    }
    glBindTexture(GL_TEXTURE_2D, FOverlayTexture);
    // Premultiplied: the texture's colour and alpha both scale with the opacity.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(opacity, opacity, opacity, opacity);
    const QPoint at = OverlayOrigin(picture, Width);
    const auto x = [Width](int32_t X) { return -1.0f + 2.0f * static_cast<float>(X) / Width; };
    const auto y = [Height](int32_t Y) { return 1.0f - 2.0f * static_cast<float>(Y) / Height; };
    const float s = static_cast<float>(picture.width()) / FOverlayTextureSize.width();
    const float t = static_cast<float>(picture.height()) / FOverlayTextureSize.height();
    const float left = x(at.x());
    const float right = x(at.x() + picture.width());
    const float top = y(at.y());
    const float bottom = y(at.y() + picture.height());
    // Clockwise on the screen, as the flame's quad, which the culling lets through.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, t);
    glVertex3f(left, bottom, -1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(left, top, -1.0f);
    glTexCoord2f(s, 0.0f);
    glVertex3f(right, top, -1.0f);
    glTexCoord2f(s, t);
    glVertex3f(right, bottom, -1.0f);
    glEnd();
    // The flame's texture is modulated with the colour too.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
}

// A presenter that scales the texture draws the overlay itself over the rows it presents: those
// from the overlay's top down are presented while it shows, and all of them once more when it has
// gone. Returns the top row changed, Frame.Height for none.
int32_t TFireSurface::HandOverlay(const TRasterFrame& Frame) {
    int32_t changed = Frame.Height;
    if (FOverlayBottom > 0) {
        changed = 0;
        FOverlayBottom = 0;
    }
    const float opacity = OverlayOpacity();
    const QImage* picture = opacity > 0.0f ? &FOverlay->Picture(QSize(Frame.Width, Frame.Height),
                                                                OpenGLControl->devicePixelRatio())
                                           : nullptr;
    if (picture == nullptr || picture->isNull()) {
        OpenGLControl->SetOverlay(nullptr, {}, 0.0f);
        return changed;
    }
    const QPoint at = OverlayOrigin(*picture, Frame.Width);
    OpenGLControl->SetOverlay(picture, at, opacity);
    FOverlayBottom = std::min(at.y() + picture->height(), Frame.Height);
    return std::min(changed, std::max(at.y(), 0));
}

// The picture keeps what was blended into it, so the rows the overlay covered and the flame does
// not reach (FlameTop down) go black first; then the overlay is blended in anew. Returns the
// top row changed, Frame.Height for none.
int32_t TFireSurface::BlendOverlay(const TRasterFrame& Frame, int32_t FlameTop) {
    int32_t changed = Frame.Height;
    const int32_t covered = std::min(FOverlayBottom, FlameTop);
    for (int32_t y = 0; y < covered; ++y) {
        std::fill_n(Frame.Pixels + std::ptrdiff_t{y} * Frame.Stride, Frame.Width, OpaqueBlack);
    }
    if (FOverlayBottom > 0) {
        changed = 0;
        FOverlayBottom = 0;
    }
    const float opacity = OverlayOpacity();
    if (opacity <= 0.0f) {
        return changed;
    }
    const QImage& picture =
        FOverlay->Picture(QSize(Frame.Width, Frame.Height), OpenGLControl->devicePixelRatio());
    if (picture.isNull()) {
        return changed;
    }
    const auto alpha = static_cast<uint32_t>(std::lround(opacity * 256.0f));
    const QPoint at = OverlayOrigin(picture, Frame.Width);
    const int32_t left = std::max(at.x(), 0);
    const int32_t right = std::min(at.x() + picture.width(), Frame.Width);
    const int32_t bottom = std::min(at.y() + picture.height(), Frame.Height);
    for (int32_t y = at.y(); y < bottom; ++y) {
        const auto* over = reinterpret_cast<const uint32_t*>(picture.constScanLine(y - at.y()));
        uint32_t* under = Frame.Pixels + std::ptrdiff_t{y} * Frame.Stride;
        for (int32_t x = left; x < right; ++x) {
            under[x] = BlendPixel(over[x - at.x()], under[x], alpha);
        }
    }
    FOverlayBottom = bottom;
    return std::min(changed, at.y());
}
