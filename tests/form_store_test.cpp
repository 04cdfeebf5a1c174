// SPDX-License-Identifier: MIT
// The settings file as the main window meets it: what a stored file gives the controls, the
// flame and the crackle at start, and what closing the window writes.
#include "FirstRunSettings.h"
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "SchemePalettes.h"
#include "TestHome.h"
#include "WindowWait.h"

#include <IniDocument.h>
#include <SessionProperties.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace {

// The created flame's width, which no slider position gives.
constexpr int kCreatedWidth = 254;

// The colour choice of the colour row named Control.
int colourOf(std::string_view Control) {
    // The index found here is what the settings hold in Color, so a test row can name its colour
    // by its control and does not depend on the order of the table.
    for (int i = 0; i < ColourCount(); ++i) {
        if (ColourRow(i).Control == Control) {
            return i;
        }
    }
    // The settings also hold -1 when no colour is checked, as in the "no colour" row below, so a
    // mistyped control name makes a row expect "no colour" rather than stopping the test.
    return -1;
}

// Whether Object is Owner or one of its children, however deep (a menu is a window of its own).
bool ownedBy(const QObject* Object, const QObject* Owner) {
    // The walk starts at Object itself, so the owner counts as its own. It ends at the first
    // object without a parent, and a null Object or a null Owner gives false.
    for (; Object != nullptr; Object = Object->parent()) {
        if (Object == Owner) {
            return true;
        }
    }
    return false;
}

// Settings with some of them changed.
template <typename TChange> TFireSettings with(TFireSettings Settings, TChange Change) {
    // Settings is a copy, so the design values that the rows share stay as they are. Change has to
    // take its argument by reference, or its edits would be lost.
    Change(Settings);
    return Settings;
}

// The text serves both ways: as a stored file that a window reads, and as the exact content that a
// first close has to write.
QString firstRun() {
    return QString::fromStdString(firstRunSettings());
}

} // namespace

// QTest passes column values as meta types, so the struct must be declared as one, outside any
// namespace and ahead of the first addColumn and QFETCH that use it.
Q_DECLARE_METATYPE(TFireSettings)

class FormStoreTest : public QObject {
    Q_OBJECT

private slots:
    // OpenAL Soft's null driver mixes without a sound card, so sources still play and report their
    // gain and state. It is set before any window exists, because the library reads the variable
    // when it starts up.
    void initTestCase() { qputenv("ALSOFT_DRIVERS", "null"); }
    void cleanupTestCase() { pinLoadedGLDrivers(); }

    // QTest calls this before each test and each data row, so every row starts with an empty home
    // directory and no settings file from the row before.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // This has to come before a window is created: the window takes its settings from the file
        // while it is being constructed, and the tests compare its controls straight afterwards.
        m_file = UseAsHome(*m_home);
    }

    // The window goes first, while the directory that holds its file still exists. This also runs
    // after a failed check, when the test itself has not got as far as closing the window.
    void cleanup() {
        m_form.reset();
        m_home.reset();
    }

    void storedFileSetsTheStart_data() {
        QTest::addColumn<QString>("stored");         // a null string: no file
        QTest::addColumn<TFireSettings>("settings"); // what the controls show
        QTest::addColumn<int>("flameWidth");         // before the window is shown
        QTest::addColumn<int>("scheme");             // after it is shown
        QTest::addColumn<float>("gain");             // when the first frame starts the loop
        const QString head = QStringLiteral("[TApplication.FormSettings]\n");
        const TFireSettings design = FirstRunFireSettings();
        const int red = colourOf("MenuRed");
        const int orange = colourOf("MenuOrange");
        const int yellow = colourOf("MenuYellow");

        QTest::newRow("first run") << QString() << design << kCreatedWidth << 3 << 1.0f;
        // This file stores a width position too, yet the flame keeps its created width: a position
        // equal to the design one does not resize it.
        QTest::newRow("design values stored") << firstRun() << design << kCreatedWidth << 3 << 1.0f;
        // In these rows a slider position p gives a flame 2p + 20 wide: 75 gives 170, 60 gives 140
        // and 50 gives 120.
        QTest::newRow("width 75") << head + "TrackBarFlameWidth_Position=75\n"
                                  << with(design, [](TFireSettings& s) { s.Width = 75; }) << 170
                                  << 3 << 1.0f;
        QTest::newRow("muted") << head + "MenuMute_Checked=1\n"
                               << with(design, [](TFireSettings& s) { s.Mute = true; })
                               << kCreatedWidth << 3 << 0.0f;
        // Both entries are stored as checked, but the colours exclude one another. Red alone has
        // to remain, and closing then writes orange as 0.
        QTest::newRow("orange and red: red")
            << head + "MenuOrange_Checked=1\nMenuRed_Checked=1\n"
            << with(design, [red](TFireSettings& s) { s.Color = red; }) << kCreatedWidth << 3
            << 1.0f;
        // The file says nothing about red, yet red must end up unchecked, since compareControls
        // looks at the control of each row and not only at those the file mentions.
        QTest::newRow("yellow over the red of design")
            << head + "MenuYellow_Checked=1\n"
            << with(design, [yellow](TFireSettings& s) { s.Color = yellow; }) << kCreatedWidth << 5
            << 1.0f;
        QTest::newRow("no colour")
            << head + "MenuOrange_Checked=0\nMenuRed_Checked=0\nMenuYellow_Checked=0\n"
            << with(design, [](TFireSettings& s) { s.Color = -1; }) << kCreatedWidth << -1 << 1.0f;
        // Neither the section nor the keys need the case the program writes them in. A volume of
        // 50 gives a gain of 50 / 100 = 0.5.
        QTest::newRow("lower-case names")
            << "[tapplication.formsettings]\nmenuorange_checked=1\ntrackbarflamewidth_position="
               "60\ntrackbarsoundvolume_position=50\n"
            << with(design,
                    [orange](TFireSettings& s) {
                        s.Color = orange;
                        s.Width = 60;
                        s.Volume = 50;
                    })
            << 140 << 4 << 0.5f;
        // Blanks around a key or value and the carriage returns are dropped. Any number but 0
        // would do for a check mark: the 2 here shows as checked, and closing writes it back as 1.
        QTest::newRow("blanks and CR LF")
            << "[TApplication.FormSettings]\r\n  TrackBarBurningRate_Position =  8 \r\n"
               "MenuMute_Checked= 2\r\n"
            << with(design,
                    [](TFireSettings& s) {
                        s.Rate = 8;
                        s.Mute = true;
                    })
            << kCreatedWidth << 3 << 0.0f;
        // Each number goes to the nearest end of its slider: rate -3 to 1, decay 9 to 5, width 20
        // to 50 and volume 0 to 1. The lowest volume is therefore still audible, at a gain of
        // 0.01.
        QTest::newRow("out of range: clamped")
            << head + "TrackBarBurningRate_Position=-3\nTrackBarFlameDecay_Position=9\n"
                      "TrackBarFlameWidth_Position=20\nTrackBarSoundVolume_Position=0\n"
            << with(design,
                    [](TFireSettings& s) {
                        s.Rate = 1;
                        s.Decay = 5;
                        s.Width = 50;
                        s.Volume = 1;
                    })
            << 120 << 3 << 0.01f;
        // A text that is not wholly a decimal integer (yes, 3.5, wide, 0x40) leaves the control at
        // its default. 99999999999 does not fit in 32 bits but is still a number, so it is clamped
        // to the top rate, 10, rather than dropped.
        QTest::newRow("not numbers: the defaults; a long number clamped")
            << head + "MenuRed_Checked=yes\nTrackBarFlameDecay_Position=3.5\n"
                      "TrackBarFlameWidth_Position=wide\nTrackBarSoundVolume_Position=0x40\n"
                      "TrackBarBurningRate_Position=99999999999\n"
            << with(design, [](TFireSettings& s) { s.Rate = 10; }) << kCreatedWidth << 3 << 1.0f;
        QTest::newRow("other section only")
            << "[TApplication.FormOther]\nTrackBarFlameWidth_Position=75\n"
            << design << kCreatedWidth << 3 << 1.0f;
    }

    void storedFileSetsTheStart() {
        QFETCH(QString, stored);
        QFETCH(TFireSettings, settings);
        QFETCH(int, flameWidth);
        QFETCH(int, scheme);
        QFETCH(float, gain);
        // Null and empty differ here: an empty string would write an empty file, a null one leaves
        // the home without any.
        if (!stored.isNull()) {
            writeFile(stored.toUtf8());
        }
        createForm();
        compareControls(settings);
        QVERIFY(FormSettingsProbe::fire(*m_form) == settings);
        QCOMPARE(flame().FlameWidth(), flameWidth);
        QCOMPARE(flame().FDecay, settings.Decay);
        // A separate flame set to the same rate supplies the expected step rate, so the test does
        // not repeat the formula behind it.
        TFlame2D rate;
        rate.SetBurningRate(settings.Rate);
        QCOMPARE(flame().StepRate(), rate.StepRate());

        // The fire in another program's window makes no window, menu or panel, yet reads the file
        // to the same settings and the same flame.
        TCommandLine hackOptions;
        hackOptions.WindowId = 1;
        THack hack(hackOptions);
        // allWidgets lists hidden widgets as well as visible ones. The window exists already, so
        // whatever does not lead back to it through its parents would have been made by the hack.
        for (const QWidget* widget : QApplication::allWidgets()) {
            QVERIFY(ownedBy(widget, m_form.get()));
        }
        QVERIFY(FormSettingsProbe::fire(hack) == FormSettingsProbe::fire(*m_form));
        TFlame2D& hackFlame = FormSettingsProbe::flame(hack);
        QCOMPARE(hackFlame.FlameWidth(), flameWidth);
        QCOMPARE(hackFlame.FDecay, settings.Decay);
        QCOMPARE(hackFlame.StepRate(), rate.StepRate());
        FormSettingsProbe::show(hack);
        QVERIFY(samePalette(hackFlame.FPalette, schemePalette(scheme)));

        // -1 stands for "no frame yet". 0 could not, because it is the gain expected in the muted
        // rows.
        float gainAtStart = -1.0f;
        ALint state = 0;
        // This watcher runs beside the counter set in createForm, which showForm still waits on.
        // It keeps the values of the first frame only, as later frames find gainAtStart no longer
        // negative.
        FormSettingsProbe::watchFrames(*m_form, [&] {
            if (gainAtStart < 0.0f) {
                gainAtStart = FormSettingsProbe::gain(*m_form);
                alGetSourcei(FormSettingsProbe::sound(*m_form).Source, AL_SOURCE_STATE, &state);
            }
        });
        showForm();
        QTRY_VERIFY(gainAtStart >= 0.0f);
        // This holds for the muted rows as well: mute sets the gain to 0 and leaves the source
        // playing.
        QCOMPARE(state, AL_PLAYING);
        QCOMPARE(gainAtStart, gain);
        const TPalette expected = schemePalette(scheme);
        QVERIFY(samePalette(flame().FPalette, expected));

        // What closing writes is what the controls hold.
        m_form->close();
        const IniDocument saved = IniDocument::parse(readFile().toStdString());
        // Closing writes the full set of keys, including those the stored file left out.
        for (const TSessionProperty& property : FormSettingsSessionProperties) {
            QVERIFY2(saved.value(FormSettingsSection, property.key()), property.key().c_str());
        }
        // The values are compared as text with what the controls held, not with what was stored: a
        // width stored as 20 comes back as 50.
        for (const TSettingRow& row : FireSettingRows) {
            const std::string key = std::string(row.Control) + "_" + std::string(row.Property);
            const auto value = saved.value(FormSettingsSection, key);
            QVERIFY2(value.has_value(), key.c_str());
            QCOMPARE(QString::fromStdString(*value), QString::number(SettingValue(row, settings)));
        }
        if (stored.isNull()) {
            QCOMPARE(readFile(), firstRun());
        }
    }

    // The command line's settings go over the file's, on the window's controls as on the fire in
    // another program's window, and the window's close keeps them.
    void commandLineGoesOverTheFile_data() {
        QTest::addColumn<QString>("stored"); // a null string: no file
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TFireSettings>("settings");
        const QString head = QStringLiteral("[TApplication.FormSettings]\n");
        const TFireSettings design = FirstRunFireSettings();
        QTest::newRow("width over the file's")
            << head + "TrackBarFlameWidth_Position=75\n"
            << QStringList{"--width", "60"} << with(design, [](TFireSettings& s) { s.Width = 60; });
        // Yellow has to give way altogether: the comparison of the controls fails if both colours
        // stay checked.
        QTest::newRow("a colour over the file's other one")
            << head + "MenuYellow_Checked=1\n"
            << QStringList{"--color", "orange"}
            << with(design, [](TFireSettings& s) { s.Color = colourOf("MenuOrange"); });
        QTest::newRow("a colour where the file has none")
            << head + "MenuOrange_Checked=0\nMenuRed_Checked=0\nMenuYellow_Checked=0\n"
            << QStringList{"--color", "yellow"}
            << with(design, [](TFireSettings& s) { s.Color = colourOf("MenuYellow"); });
        QTest::newRow("rate and decay on a first run")
            << QString() << QStringList{"--rate", "9", "--decay", "1"}
            << with(design, [](TFireSettings& s) {
                   s.Rate = 9;
                   s.Decay = 1;
               });
        // Decay is given in both places, and the 3 of the command line beats the 4 of the file.
        // Mute is in the file only and stays.
        QTest::newRow("what the command line leaves stays the file's")
            << head + "MenuMute_Checked=1\nTrackBarFlameDecay_Position=4\n"
            << QStringList{"--decay", "3"} << with(design, [](TFireSettings& s) {
                   s.Mute = true;
                   s.Decay = 3;
               });
    }

    void commandLineGoesOverTheFile() {
        QFETCH(QString, stored);
        QFETCH(QStringList, arguments);
        QFETCH(TFireSettings, settings);
        if (!stored.isNull()) {
            writeFile(stored.toUtf8());
        }
        // The list begins with the program's name, as argv does, so the options start at the
        // second entry.
        const auto parsed =
            ParseCommandLine(QStringList{QStringLiteral("cindrova")} + arguments, QString());
        // The parser can return something other than options, and std::get would throw on that, so
        // the kind is checked first. options refers into parsed, which has to live as long as it
        // does.
        QVERIFY(std::holds_alternative<TCommandLine>(parsed));
        const TCommandLine& options = std::get<TCommandLine>(parsed);
        // Built directly, because createForm passes no options. This window is never shown, so no
        // frame is counted, and its close still has to save.
        m_form = std::make_unique<TFormSettings>(nullptr, options);
        compareControls(settings);
        QVERIFY(FormSettingsProbe::fire(*m_form) == settings);

        // The hack takes the same options on a copy, with only the window id added, and reads the
        // same stored file. It has to be built before the close below rewrites that file.
        TCommandLine hackOptions = options;
        hackOptions.WindowId = 1;
        THack hack(hackOptions);
        QVERIFY(FormSettingsProbe::fire(hack) == settings);

        m_form->close();
        const IniDocument saved = IniDocument::parse(readFile().toStdString());
        for (const TSettingRow& row : FireSettingRows) {
            const std::string key = std::string(row.Control) + "_" + std::string(row.Property);
            const auto value = saved.value(FormSettingsSection, key);
            QVERIFY2(value.has_value(), key.c_str());
            QCOMPARE(QString::fromStdString(*value), QString::number(SettingValue(row, settings)));
        }
    }

    // Each stored key carries the state of the control that its component name names, whichever
    // of the controls the user changed.
    void eachKeyCarriesItsControl_data() {
        QTest::addColumn<int>("changed"); // the row of the table whose control is changed
        // A row for each entry of the table: a property added there is tested without a change
        // here.
        for (size_t i = 0; i < FormSettingsSessionProperties.size(); ++i) {
            QTest::newRow(FormSettingsSessionProperties[i].key().c_str()) << int(i);
        }
    }

    void eachKeyCarriesItsControl() {
        QFETCH(int, changed);
        createForm();
        showForm();
        const TSessionProperty& row = FormSettingsSessionProperties[size_t(changed)];
        const int before = storedState(row);
        if (row.Property == "Checked") {
            storedAction(row)->setChecked(before == 0);
        } else {
            QSlider* slider = storedSlider(row);
            // Going to the end of the range where the slider is not already changes the value
            // whatever the stored or default position was. A position in the middle goes to the
            // minimum.
            slider->setValue(before == slider->minimum() ? slider->maximum() : slider->minimum());
        }
        // Without a real change the comparison below could pass on default values alone.
        QVERIFY(storedState(row) != before);

        m_form->close();
        const IniDocument saved = IniDocument::parse(readFile().toStdString());
        // The file is compared with the controls as they are now, not with fixed values, since
        // checking one colour may uncheck another. The closed window still exists, so its controls
        // can be read.
        for (const TSessionProperty& property : FormSettingsSessionProperties) {
            const auto value = saved.value(FormSettingsSection, property.key());
            QVERIFY2(value.has_value(), property.key().c_str());
            QCOMPARE(QString::fromStdString(*value), QString::number(storedState(property)));
        }
    }

    // What the user changes survives a close and a new window.
    void settingsSurviveARestart() {
        createForm();
        showForm();
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarFlameWidth")->setValue(80);
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarFlameDecay")->setValue(4);
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarBurningRate")->setValue(9);
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarSoundVolume")->setValue(25);
        // The menu entries are triggered, as a user's click would do, rather than set. Mute starts
        // unchecked on a first run, so one trigger turns it on.
        action("MenuYellow")->trigger();
        action("MenuMute")->trigger();
        action("MenuQuit")->trigger();
        QVERIFY(!m_form->isVisible());
        // The first window must be gone before the second is made, so that the file is all that
        // links them.
        m_form.reset();

        createForm();
        // Settings this test does not touch keep their first-run values.
        const int32_t yellow = colourOf("MenuYellow");
        compareControls(with(FirstRunFireSettings(), [yellow](TFireSettings& s) {
            s.Color = yellow;
            s.Width = 80;
            s.Decay = 4;
            s.Rate = 9;
            s.Volume = 25;
            s.Mute = true;
        }));
        // 2 * 80 + 20 = 180, the width for the stored position, in place of the created one.
        QCOMPARE(flame().FlameWidth(), 180);
        showForm();
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.0f);
        // Mute hides the volume without losing it: switched off again, the gain is the stored 25 /
        // 100 = 0.25.
        action("MenuMute")->trigger();
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.25f);
    }

    // The file is written at the first close only, and not at all without one.
    void writtenOnceAtClose() {
        createForm();
        showForm();
        // Destroyed without a close: nothing may be written.
        m_form.reset();
        QVERIFY(!QFile::exists(m_file));

        createForm();
        showForm();
        m_form->close();
        QCOMPARE(readFile(), firstRun());
        // The foreign content is a marker. A second save would replace it, and the slider moved
        // below gives that save something new to write. Both the second close and the destruction
        // must leave it alone.
        writeFile("[Elsewhere]\n");
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarFlameWidth")->setValue(60);
        m_form->show();
        m_form->close();
        m_form.reset();
        QCOMPARE(readFile(), QStringLiteral("[Elsewhere]\n"));
    }

    // The system's Quit closes the main window, which saves.
    void systemQuitSaves() {
        createForm();
        showForm();
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarFlameWidth")->setValue(90);
        // Quit acts only on a running event loop.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        // A guard against hanging: if Quit does not end the loop within ten seconds, this does,
        // with a code of 1 that fails the comparison below.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!m_form->isVisible());
        // The line end belongs to the match, so that a longer number beginning with 90 does not
        // pass.
        QVERIFY(readFile().contains(QStringLiteral("TrackBarFlameWidth_Position=90\n")));
    }

    // A file too large to be ours is neither read nor overwritten.
    void unreadableFileIsLeftAlone() {
        // The beginning is a valid file with a width of its own, and the filler of semicolons
        // takes it past 1 MiB. Had it been read, the width slider would show 75 instead of its
        // first-run value.
        QByteArray big = "[TApplication.FormSettings]\nTrackBarFlameWidth_Position=75\n";
        big += QByteArray(1024 * 1024, ';');
        writeFile(big);
        createForm();
        compareControls(FirstRunFireSettings());
        showForm();
        m_form->close();
        m_form.reset();
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte after both the close and the destruction, either of which might
        // have written.
        QVERIFY(file.readAll() == big);
    }

private:
    void createForm() {
        // The new window is constructed before the assignment destroys an old one. A test that
        // needs the old one gone first resets m_form itself.
        m_form = std::make_unique<TFormSettings>();
        m_frames = 0;
        FormSettingsProbe::watchFrames(*m_form, [this] { ++m_frames; });
    }
    // Shown means its first frame drawn, which also opens the sound: on a busy machine that can
    // come well after the window is exposed.
    void showForm() {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kWindowWaitMs));
        // m_frames counts from the creation of the window, not from this call, so on a window that
        // has drawn before this condition already holds.
        QTRY_VERIFY2_WITH_TIMEOUT(m_frames > 0, "no first frame was drawn", kWindowWaitMs);
    }

    TFlame2D& flame() { return FormSettingsProbe::flame(*m_form); }
    QAction* action(const char* name) { return FormSettingsProbe::control<QAction>(*m_form, name); }

    // A table row's control, found by its component name as the window's child.
    QAction* storedAction(const TSessionProperty& row) {
        // Component is a string view, which need not end in a null character. The copy supplies
        // one and lives until the call has returned.
        return FormSettingsProbe::control<QAction>(*m_form, std::string(row.Component).c_str());
    }
    QSlider* storedSlider(const TSessionProperty& row) {
        return FormSettingsProbe::control<QSlider>(*m_form, std::string(row.Component).c_str());
    }
    // Gives the state in the form the file holds it: 0 or 1 for a check mark, the position for a
    // slider.
    int storedState(const TSessionProperty& row) {
        if (row.Property == "Checked") {
            return storedAction(row)->isChecked() ? 1 : 0;
        }
        return storedSlider(row)->value();
    }

    // Every row's control shows what Expected holds for it.
    void compareControls(const TFireSettings& Expected) {
        // Going through the whole table also catches a control that changed though it should not
        // have. The row's name is the failure message, so it shows which control differs.
        for (const TSettingRow& row : FireSettingRows) {
            const int shown =
                row.Kind == TSettingKind::Slider
                    ? FormSettingsProbe::control<QSlider>(*m_form, row.Control.data())->value()
                    : int(action(row.Control.data())->isChecked());
            QVERIFY2(shown == SettingValue(row, Expected), row.Control.data());
        }
    }

    void writeFile(const QByteArray& bytes) {
        // The file is closed, and its content flushed, when this object goes out of scope, so a
        // window created next reads it complete.
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString readFile() {
        QFile file(m_file);
        // A missing file gives a null string, which parses to no values and compares equal to an
        // empty one. Where absence itself matters, the test asks QFile::exists.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared ahead of the window, the directory is also destroyed after it, as members go in
    // reverse order.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_file;
    std::unique_ptr<TFormSettings> m_form;
    int m_frames = 0;
};

QTEST_MAIN(FormStoreTest)
#include "form_store_test.moc"
