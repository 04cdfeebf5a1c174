// SPDX-License-Identifier: MIT
// The program's logging category, defined once.
#include "Log.h"

// Warnings and above only: the program has nothing to say while all goes well.
Q_LOGGING_CATEGORY(CindrovaLog, "cindrova", QtWarningMsg)
