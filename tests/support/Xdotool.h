// SPDX-License-Identifier: MIT
// xdotool, run as a user's input would come: real key and mouse events on the X server.
#pragma once

#include <QStringList>

// Runs xdotool with the arguments, its output dropped and its errors shown; true when it ended
// with status 0 within timeoutMs (a run that takes longer is stopped).
bool xdotool(const QStringList& arguments, int timeoutMs = 30000);
