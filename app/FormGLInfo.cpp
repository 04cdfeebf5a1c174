// The graphics report that the main window hands the About box.
#include "FSettings.h"

#include "OpenGLControl.h"

#include <GLInfo.h>

#include <GL/gl.h>

// Asked between frames, so the surface's context has to be made current again first.
QString TFormSettings::GetGLInfo() {
    OpenGLControl->MakeCurrent();
    return GLInfoText(reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}
