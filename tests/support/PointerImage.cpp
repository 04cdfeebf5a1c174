// SPDX-License-Identifier: MIT
// The pointer's image as the X server shows it, read through XFixes.
#include "PointerImage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

// Connects to the display anew on each call and scans the cursor image only until the first pixel
// with a non-zero alpha, so an image without pixels counts as hidden.
PointerImage pointerImage() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return PointerImage::Unknown;
    }
    PointerImage result = PointerImage::Unknown;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        result = PointerImage::Hidden;
        const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
        for (unsigned long i = 0; i < count && result == PointerImage::Hidden; ++i) {
            // Alpha is the top byte of an ARGB pixel: 0x01000000 ends the scan, 0x00FFFFFF does
            // not.
            if ((image->pixels[i] >> 24) != 0) {
                result = PointerImage::Visible;
            }
        }
        XFree(image);
    }
    XCloseDisplay(display);
    return result;
}
