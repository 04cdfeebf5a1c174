// The pointer's image as the X server shows it, read through XFixes.
#include "PointerImage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

bool pointerVisible() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    bool visible = false;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        for (int i = 0; i < image->width * image->height; ++i) {
            visible = visible || (image->pixels[i] >> 24) != 0;
        }
        XFree(image);
    }
    XCloseDisplay(display);
    return visible;
}
