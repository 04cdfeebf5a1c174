// SPDX-License-Identifier: MIT
// The program's logging category, defined once.
#include "Log.h"

#include <IniPropStorage.h>

// Warnings and above only: the program has nothing to say while all goes well.
Q_LOGGING_CATEGORY(CindrovaLog, "cindrova", QtWarningMsg)

void WarnRestoreNotes(const TIniPropStorage& Store) {
    for (const std::string& Note : Store.RestoreNotes()) {
        qCWarning(CindrovaLog, "%s", Note.c_str());
    }
}
