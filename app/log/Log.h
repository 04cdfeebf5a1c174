// SPDX-License-Identifier: MIT
// The program's logging category, and the settings file's notes said through it.
#pragma once

#include <QLoggingCategory>

// "cindrova": a part of the program that cannot do its work (no sound device, no OpenGL, a
// settings file not saved, signals not caught) says so once, as a warning of this category, and
// the fire goes on without it.
Q_DECLARE_LOGGING_CATEGORY(CindrovaLog)

class TIniPropStorage;

// Says what a restore found amiss in the settings file (a stored text that is no number, replaced
// by its default), one warning each.
void WarnRestoreNotes(const TIniPropStorage& Store);
