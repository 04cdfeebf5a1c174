// The graphics report that the main window hands the About box.
#include "FSettings.h"

#include "OpenGLControl.h"

#include <GLInfo.h>

#include <GL/gl.h>

// Asked between frames, so the surface's context has to be made current again first. A surface
// the processor draws has no context: the report names the renderer OpenGL would have used.
QString TFormSettings::GetGLInfo() {
    if (OpenGLControl->DrawsWithCpu()) {
        const QString renderer =
            QStringLiteral("Drawn by the processor (OpenGL: %1)")
                .arg(OpenGLControl->GLRendererName().isEmpty() ? QStringLiteral("not used")
                                                               : OpenGLControl->GLRendererName());
        return GLInfoText(nullptr, renderer.toUtf8().constData(), nullptr);
    }
    OpenGLControl->MakeCurrent();
    return GLInfoText(reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}
