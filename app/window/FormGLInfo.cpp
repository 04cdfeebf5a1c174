// SPDX-License-Identifier: MIT
// The graphics report that the main window hands the About box.
#include "FSettings.h"

#include "OpenGLControl.h"

#include <GLInfo.h>

#include <GL/gl.h>

// Asked between frames, so the surface's context has to be made current again first. A surface
// the processor draws has no context: the report names the renderer OpenGL would have used.
QString TFormSettings::GetGLInfo() {
    if (OpenGLControl->DrawsWithCpu()) {
        const TRendererChoice& gl = OpenGLControl->RendererChoice();
        const auto either = [](const QString& Value, const char* Otherwise) {
            return (Value.isEmpty() ? QString::fromLatin1(Otherwise) : Value).toUtf8();
        };
        const QByteArray renderer =
            gl.GLRenderer.isEmpty()
                ? QByteArray("drawn by the processor")
                : (gl.GLRenderer + QStringLiteral(" (not used: drawn by the processor)")).toUtf8();
        return GLInfoText(either(gl.GLVendor, "none").constData(), renderer.constData(),
                          either(gl.GLVersion, "not used").constData());
    }
    OpenGLControl->MakeCurrent();
    return GLInfoText(reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}
