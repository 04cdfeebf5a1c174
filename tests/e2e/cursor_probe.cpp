// SPDX-License-Identifier: MIT
// Prints "visible" or "hidden" for the pointer image the X server shows right now, for the
// end-to-end scripts; exits with 2 when there is no display or no image.
#include <PointerImage.h>

#include <cstdio>

int main() {
    switch (pointerImage()) {
    case PointerImage::Visible:
        std::puts("visible");
        return 0;
    case PointerImage::Hidden:
        std::puts("hidden");
        return 0;
    case PointerImage::Unknown:
        break;
    }
    std::fputs("no display or no pointer image\n", stderr);
    return 2;
}
