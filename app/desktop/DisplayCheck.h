// SPDX-License-Identifier: MIT
// Opening the display: one line and a plain failure when there is none.
#pragma once

#include <QString>

// Qt ends a program it cannot find a window system for with an abort and a hint to reinstall it.
// Between Begin and End, that end becomes one line on stderr, "Program: cannot open a display:
// reason", and status 1; the warnings Qt gives meanwhile are held back, and passed on at End
// when the display did open.
namespace DisplayCheck {
void Begin(const QString& Program);
void End();
} // namespace DisplayCheck
