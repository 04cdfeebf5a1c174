// SPDX-License-Identifier: MIT
// The texture and the quad that show the fire: the window and the bare benchmark make and draw
// exactly the same ones.
#pragma once

#include <FlameTexture.h>

#include <GL/gl.h>

#include <cstdint>

// Draws the bound texture's shown part over the whole viewport, or over its lower Top (0 to 1)
// with the texture coordinates cut at the same height, so every pixel drawn samples the texture
// where the whole quad would. Seen on the screen the vertices run clockwise, bottom-left first,
// on the near plane. No matrix is set, so they are device coordinates.
inline void DrawFlameQuad(float Top = 1.0f) {
    const float y = Top >= 1.0f ? 1.0f : -1.0f + 2.0f * Top;
    const float t = Top >= 1.0f ? FlameTexture::ShownTop : FlameTexture::ShownTop * Top;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.0f, -1.0f, -1.0f);
    glTexCoord2f(0.0f, t);
    glVertex3f(-1.0f, y, -1.0f);
    glTexCoord2f(1.0f, t);
    glVertex3f(1.0f, y, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, -1.0f);
    glEnd();
}

// A new texture of Width x Height BGRA pixels, bound, filtered linearly, repeated at its edges and
// modulated with the colour; Pixels fill it.
inline uint32_t CreateFlameTexture(int32_t Width, int32_t Height, const void* Pixels) {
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
