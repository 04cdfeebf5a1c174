// Whether the X server shows a visible pointer.
#pragma once

// Whether the pointer the X server shows now has any pixel that is not fully transparent.
bool pointerVisible();
