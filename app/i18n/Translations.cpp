// SPDX-License-Identifier: MIT
// Loading the translations: the program's own are built into it, Qt's come with Qt.
#include "Translations.h"

#include <FireSettings.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// A translation for the locale's languages, found in Folder as Name_<language>.qm; owned by the
// application, so it goes when the application does.
void Install(const QString& Name, const QString& Folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), Name, QStringLiteral("_"), Folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace

void InstallTranslations() {
    // Qt's own texts (the command line's usage, a context menu's items) come first, so that the
    // program's own translation, installed last, is asked first.
    Install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Install(QStringLiteral("cindrova"), QStringLiteral(":/i18n"));
}

QString SettingText(std::string_view Text) {
    const size_t first = Text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
    }
    const size_t last = Text.find_last_not_of(' ');
    const std::string trimmed(Text.substr(first, last - first + 1));
    return QString(static_cast<qsizetype>(first), QLatin1Char(' ')) +
           QCoreApplication::translate(FireSettingTextContext.data(), trimmed.c_str()) +
           QString(static_cast<qsizetype>(Text.size() - last - 1), QLatin1Char(' '));
}
