// SPDX-License-Identifier: MIT
// The graphics report the About box shows.
#pragma once

#include <QString>

// The About box's graphics report from the three strings that glGetString answers for
// GL_VENDOR, GL_RENDERER and GL_VERSION: always three lines joined by CR LF, with no break at
// the end. A null string (no context current) counts as empty.
QString GLInfoText(const char* vendor, const char* renderer, const char* version);
