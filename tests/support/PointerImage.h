// SPDX-License-Identifier: MIT
// Whether the X server shows a visible pointer.
#pragma once

enum class PointerImage { Visible, Hidden, Unknown };

// Visible when the pointer the X server shows now has any pixel that is not fully transparent,
// Hidden when every pixel is (a blank cursor), Unknown when there is no display or no image.
PointerImage pointerImage();
