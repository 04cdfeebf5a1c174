// SPDX-License-Identifier: MIT
// The program's texts in the user's language: the translations chosen from the locale, and the
// settings table's texts as a person reads them.
#pragma once

#include <QString>

#include <string_view>

// Installs the program's translation and Qt's own for the first of the user's languages (LANGUAGE,
// then LC_ALL, LC_MESSAGES, LANG) that the program speaks; English, the source text, where none
// fits or English comes first, and then no translation of Qt's either, so that nothing is in a
// language the rest is not. Needs the application object, and lives as long as it.
void InstallTranslations();

// A text of the settings table (a caption, a panel's caption, an option's help) in the user's
// language; the spaces that pad it stay as they are.
QString SettingText(std::string_view Text);
