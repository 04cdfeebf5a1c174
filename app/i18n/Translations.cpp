// SPDX-License-Identifier: MIT
// Loading the translations: the program's own are built into it, Qt's come with Qt.
#include "Translations.h"

#include <FireSettings.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The translation Folder/Name_<language>.qm, or a shorter one (Name_de for de_AT), loaded but not
// installed; owned by the application, so it goes when the application does.
QTranslator* Load(const QString& Name, const QString& Language, const QString& Folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(Name + QLatin1Char('_') + Language, Folder, QStringLiteral("_"))) {
        return translator;
    }
    delete translator;
    return nullptr;
}

} // namespace

void InstallTranslations() {
    // The user's languages in the order of preference: English, the source text, ends the search
    // as a language the program speaks does, so "en:fr" is English.
    for (QString language : QLocale().uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (QLocale(language).language() == QLocale::English || language == QLatin1String("C")) {
            return;
        }
        if (QTranslator* own =
                Load(QStringLiteral("cindrova"), language, QStringLiteral(":/i18n"))) {
            // Qt's own texts (the command line's usage, a context menu's items) in the same
            // language, never in one the program does not speak; installed first, so that the
            // program's own, installed last, is asked first.
            if (QTranslator* qt = Load(QStringLiteral("qtbase"), language,
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(qt);
            }
            QCoreApplication::installTranslator(own);
            return;
        }
    }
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
