// The quad that shows the fire: the window and the bare benchmark draw exactly the same one.
#pragma once

#include <FlameTexture.h>

#include <GL/gl.h>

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
