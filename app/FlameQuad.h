// The quad that shows the fire: the window and the bare benchmark draw exactly the same one.
#pragma once

#include <FlameTexture.h>

#include <GL/gl.h>

// Draws the bound texture's shown part over the whole viewport. Seen on the screen the vertices
// run clockwise, bottom-left first, on the near plane. No matrix is set, so they are device
// coordinates.
inline void DrawFlameQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.0f, -1.0f, -1.0f);
    glTexCoord2f(0.0f, FlameTexture::ShownTop);
    glVertex3f(-1.0f, 1.0f, -1.0f);
    glTexCoord2f(1.0f, FlameTexture::ShownTop);
    glVertex3f(1.0f, 1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, -1.0f);
    glEnd();
}
