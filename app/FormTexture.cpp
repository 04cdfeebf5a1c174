// The fire's texture: its pixel buffer and OpenGL texture, their update every frame, and the
// textured quad that draws it.
#include "FSettings.h"

#include <FlameQuad.h>
#include <FlameTexture.h>

#include <GL/gl.h>

void TFormSettings::CreateTexture(int32_t Width, int32_t Height) {
    FTextureWidth = Width;
    FTextureHeight = Height;
    FPixels = std::make_unique_for_overwrite<TGLBGRA[]>(static_cast<size_t>(Width) *
                                                        static_cast<size_t>(Height));
    FTextureId = CreateGLTexture(Width, Height, FPixels.get());
}

// Only the pixel buffer: the OpenGL texture lives in the surface's context and goes with it when
// the surface is destroyed after FormDestroy, so it needs no context made current at shutdown.
void TFormSettings::FreeTexture() {
    FPixels.reset();
}

void TFormSettings::UpdateTexture() {
    if (!FPixels) {
        CreateTexture(FlameTexture::Size, FlameTexture::Size);
    }
    FlameToPixels(*FFlame, FPixels.get(), FTextureWidth, FTextureHeight);
    UpdateGLTexture(FTextureId, FTextureWidth, FTextureHeight, FPixels.get());
}

uint32_t TFormSettings::CreateGLTexture(int32_t Width, int32_t Height, const TGLBGRA* Pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, Width, Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
    return name;
}

// The palette entries are finished BGRA pixels, so the upload needs no conversion.
void TFormSettings::UpdateGLTexture(uint32_t TextureId, int32_t Width, int32_t Height,
                                    const TGLBGRA* Pixels) {
    glBindTexture(GL_TEXTURE_2D, TextureId);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, Height, GL_BGRA, GL_UNSIGNED_BYTE, Pixels);
}

void TFormSettings::Render() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, FTextureId);
    BlendGLRender();
    DrawFlameQuad();
}

void TFormSettings::BlendGLRender() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
