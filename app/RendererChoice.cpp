// SPDX-License-Identifier: MIT
// Which way the fire is drawn, from what an OpenGL context says of itself.
#include "RendererChoice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <GL/gl.h>

bool IsSoftwareRenderer(const QString& Renderer) {
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software"};
    for (const char* name : kSoftware) {
        if (Renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// A software renderer fills every pixel on the processor too, only at far greater cost than a
// plain scaling of the texture: there the processor draws the picture itself.
TRendererChoice ChooseRenderer(TRenderer Renderer) {
    if (Renderer != TRenderer::Auto) {
        return {Renderer == TRenderer::Cpu, {}, {}, {}};
    }
    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    // Without a working OpenGL the processor is the one way left to draw.
    if (!context.create() || !context.makeCurrent(&surface)) {
        return {true, {}, {}, {}};
    }
    const auto text = [](GLenum Name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(Name));
        return QString::fromLatin1(value != nullptr ? value : "");
    };
    TRendererChoice choice{false, text(GL_RENDERER), text(GL_VENDOR), text(GL_VERSION)};
    choice.Cpu = IsSoftwareRenderer(choice.GLRenderer);
    context.doneCurrent();
    return choice;
}
