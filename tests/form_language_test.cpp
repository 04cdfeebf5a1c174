// SPDX-License-Identifier: MIT
// The main window and the About box in the language the locale names (the test runs once per
// language shipped, LANGUAGE set by its CTest entry): every text a person reads is a translation of
// that language, every control has a name for a screen reader, and the About box's texts fit.
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "WindowWait.h"

#include <FAbout.h>
#include <OnScreenDisplay.h>
#include <Translations.h>

#include <QAccessible>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Each translation of the language's .ts file as a pattern, its placeholders standing for any text.
QList<QRegularExpression> TranslationsOf(const QString& Language) {
    QFile file(QStringLiteral(CINDROVA_TS_DIR "/cindrova_%1.ts").arg(Language));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QRegularExpression> result;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("translation")) {
            QString pattern = QRegularExpression::escape(
                xml.readElementText(QXmlStreamReader::IncludeChildElements));
            // escape() wrote each placeholder's % as \%.
            pattern.replace(QRegularExpression(QStringLiteral("\\\\%\\d")), QStringLiteral(".+"));
            result << QRegularExpression(QRegularExpression::anchoredPattern(pattern));
        }
    }
    return result;
}

QString AccessibleText(QObject* Object, QAccessible::Text Kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Object);
    return face != nullptr ? face->text(Kind) : QString();
}

} // namespace

class FormLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("ALSOFT_DRIVERS", "null");
        m_language = qEnvironmentVariable("LANGUAGE");
        QVERIFY2(!m_language.isEmpty(), "LANGUAGE names no language to test");
        m_translations = TranslationsOf(m_language);
        QVERIFY2(!m_translations.isEmpty(), qPrintable(m_language + " has no translations"));
        InstallTranslations();
        m_form = std::make_unique<TFormSettings>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kWindowWaitMs));
    }

    void cleanupTestCase() {
        m_form.reset();
        pinLoadedGLDrivers();
    }

    // Every menu's title and item, and every panel's caption.
    void menusAndPanelsAreTranslated() {
        for (QAction* menu : FormSettingsProbe::menuBar(*m_form)->actions()) {
            expectTranslated(menu->text(), "a menu");
            for (QAction* item : menu->menu()->actions()) {
                if (!item->isSeparator()) {
                    expectTranslated(item->text(), qPrintable(menu->text()));
                    if (item->menu() != nullptr) {
                        for (QAction* inner : item->menu()->actions()) {
                            expectTranslated(inner->text(), qPrintable(item->text()));
                        }
                    }
                }
            }
        }
        for (QGroupBox* panel : m_form->findChildren<QGroupBox*>()) {
            expectTranslated(panel->title().trimmed(), "a panel");
        }
    }

    // What a screen reader says of the menus' items, the panels, their sliders and the fire: each
    // has a name in the language, a panel's and its slider's without the caption's padding.
    void everyControlHasAName() {
        for (QMenu* menu : m_form->findChildren<QMenu*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
            QVERIFY(face != nullptr);
            for (int i = 0; i < face->childCount(); ++i) {
                QAccessibleInterface* item = face->child(i);
                if (item->role() != QAccessible::Separator) {
                    expectTranslated(item->text(QAccessible::Name), qPrintable(menu->title()));
                }
            }
        }
        const QList<QGroupBox*> panels = m_form->findChildren<QGroupBox*>();
        QVERIFY(!panels.isEmpty());
        for (QGroupBox* panel : panels) {
            const QString name = AccessibleText(panel, QAccessible::Name);
            QCOMPARE(name, panel->title().trimmed());
            expectTranslated(name, "a panel's name");
            auto* slider = panel->findChild<QSlider*>();
            QVERIFY(slider != nullptr);
            QCOMPARE(AccessibleText(slider, QAccessible::Name), name);
        }
        auto* fire = m_form->findChild<QWidget*>(QStringLiteral("OpenGLControlContainer"));
        QVERIFY(fire != nullptr);
        expectTranslated(AccessibleText(fire, QAccessible::Name), "the fire's name");
        expectTranslated(AccessibleText(fire, QAccessible::Description), "the fire's description");
    }

    // The line over the fire after a key says what changed in the language.
    void keysSayWhatChangedInTheLanguage() {
        for (const int key : {Qt::Key_M, Qt::Key_M, Qt::Key_Up, Qt::Key_Left, Qt::Key_C}) {
            QTest::keyClick(m_form.get(), static_cast<Qt::Key>(key));
            expectTranslated(FormSettingsProbe::onScreen(*m_form).Text(), "the line over the fire");
        }
    }

    // The box's title, notice and button are the language's, and the notice, the longest text,
    // is not cut off by its frame.
    void aboutBoxTextsFitTheirPlaces() {
        TAboutBox box(m_form.get());
        bool seen = false;
        QTimer::singleShot(0, &box, [&] {
            seen = true;
            expectTranslated(box.windowTitle(), "the About box's title");
            expectTranslated(box.Label3->text(), "the About box's notice");
            expectTranslated(box.ButtonOk->text(), "the About box's button");
            QVERIFY2(box.Label3->heightForWidth(box.Label3->width()) <= box.Label3->height(),
                     qPrintable(QStringLiteral("the notice needs %1 pixels, its place has %2")
                                    .arg(box.Label3->heightForWidth(box.Label3->width()))
                                    .arg(box.Label3->height())));
            box.accept();
        });
        box.Show(QStringLiteral("Cindrova"), QStringLiteral("1.0"),
                 FormSettingsProbe::glInfo(*m_form));
        QVERIFY(seen);
    }

private:
    void expectTranslated(const QString& Text, const char* Where) {
        bool found = false;
        for (const QRegularExpression& translation : m_translations) {
            found = found || translation.match(Text).hasMatch();
        }
        QVERIFY2(!Text.isEmpty(), qPrintable(QStringLiteral("%1 has no text").arg(Where)));
        QVERIFY2(found, qPrintable(QStringLiteral("\"%1\" (%2) is no %3 translation")
                                       .arg(Text, QString::fromUtf8(Where), m_language)));
    }

    QTemporaryDir m_home;
    QString m_language;
    QList<QRegularExpression> m_translations;
    std::unique_ptr<TFormSettings> m_form;
};

QTEST_MAIN(FormLanguageTest)
#include "form_language_test.moc"
