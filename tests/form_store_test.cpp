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

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>

namespace {

// The created flame's width, which no slider position gives.
constexpr int kCreatedWidth = 254;

QString firstRun() {
    return QString::fromStdString(firstRunSettings());
}

} // namespace

class FormStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("ALSOFT_DRIVERS", "null"); }
    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_file = UseAsHome(*m_home);
    }

    void cleanup() {
        m_form.reset();
        m_home.reset();
    }

    void storedFileSetsTheStart_data() {
        QTest::addColumn<QString>("stored");       // a null string: no file
        QTest::addColumn<QString>("colours");      // orange, red, yellow checked
        QTest::addColumn<QList<int>>("positions"); // rate, decay, width, volume
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("flameWidth"); // before the window is shown
        QTest::addColumn<int>("scheme");     // after it is shown
        QTest::addColumn<float>("gain");     // when the first frame starts the loop
        const QString head = QStringLiteral("[TApplication.FormSettings]\n");

        QTest::newRow("first run") << QString() << "010" << QList<int>{5, 2, 100, 100} << false
                                   << kCreatedWidth << 3 << 1.0f;
        QTest::newRow("design values stored") << firstRun() << "010" << QList<int>{5, 2, 100, 100}
                                              << false << kCreatedWidth << 3 << 1.0f;
        QTest::newRow("width 75") << head + "TrackBarFlameWidth_Position=75\n"
                                  << "010" << QList<int>{5, 2, 75, 100} << false << 170 << 3
                                  << 1.0f;
        QTest::newRow("muted") << head + "MenuMute_Checked=1\n"
                               << "010" << QList<int>{5, 2, 100, 100} << true << kCreatedWidth << 3
                               << 0.0f;
        QTest::newRow("orange and red: red")
            << head + "MenuOrange_Checked=1\nMenuRed_Checked=1\n"
            << "010" << QList<int>{5, 2, 100, 100} << false << kCreatedWidth << 3 << 1.0f;
        QTest::newRow("yellow over the red of design")
            << head + "MenuYellow_Checked=1\n"
            << "001" << QList<int>{5, 2, 100, 100} << false << kCreatedWidth << 5 << 1.0f;
        QTest::newRow("no colour")
            << head + "MenuOrange_Checked=0\nMenuRed_Checked=0\nMenuYellow_Checked=0\n"
            << "000" << QList<int>{5, 2, 100, 100} << false << kCreatedWidth << -1 << 1.0f;
        QTest::newRow("lower-case names")
            << "[tapplication.formsettings]\nmenuorange_checked=1\ntrackbarflamewidth_position="
               "60\ntrackbarsoundvolume_position=50\n"
            << "100" << QList<int>{5, 2, 60, 50} << false << 140 << 4 << 0.5f;
        QTest::newRow("blanks and CR LF")
            << "[TApplication.FormSettings]\r\n  TrackBarBurningRate_Position =  8 \r\n"
               "MenuMute_Checked= 2\r\n"
            << "010" << QList<int>{8, 2, 100, 100} << true << kCreatedWidth << 3 << 0.0f;
        QTest::newRow("out of range: clamped")
            << head + "TrackBarBurningRate_Position=-3\nTrackBarFlameDecay_Position=9\n"
                      "TrackBarFlameWidth_Position=20\nTrackBarSoundVolume_Position=0\n"
            << "010" << QList<int>{1, 5, 50, 1} << false << 120 << 3 << 0.01f;
        QTest::newRow("not numbers: the defaults; a long number clamped")
            << head + "MenuRed_Checked=yes\nTrackBarFlameDecay_Position=3.5\n"
                      "TrackBarFlameWidth_Position=wide\nTrackBarSoundVolume_Position=0x40\n"
                      "TrackBarBurningRate_Position=99999999999\n"
            << "010" << QList<int>{10, 2, 100, 100} << false << kCreatedWidth << 3 << 1.0f;
        QTest::newRow("other section only")
            << "[TApplication.FormOther]\nTrackBarFlameWidth_Position=75\n"
            << "010" << QList<int>{5, 2, 100, 100} << false << kCreatedWidth << 3 << 1.0f;
    }

    void storedFileSetsTheStart() {
        QFETCH(QString, stored);
        QFETCH(QString, colours);
        QFETCH(QList<int>, positions);
        QFETCH(bool, muted);
        QFETCH(int, flameWidth);
        QFETCH(int, scheme);
        QFETCH(float, gain);
        if (!stored.isNull()) {
            writeFile(stored.toUtf8());
        }
        createForm();
        QCOMPARE(checkedColours(), colours);
        QCOMPARE(sliderPositions(), positions);
        QCOMPARE(action("MenuMute")->isChecked(), muted);
        QCOMPARE(flame().FlameWidth(), flameWidth);
        QCOMPARE(flame().FDecay, positions[1]);
        TFlame2D rate;
        rate.SetBurningRate(positions[0]);
        QCOMPARE(flame().StepRate(), rate.StepRate());

        // The fire in another program's window has no controls, yet reads the file to the same
        // settings and the same flame.
        TCommandLine hackOptions;
        hackOptions.WindowId = 1;
        TFormSettings hack(nullptr, hackOptions);
        QVERIFY(hack.findChildren<QAction*>().isEmpty());
        QVERIFY(hack.findChildren<QSlider*>().isEmpty());
        QVERIFY(FormSettingsProbe::fire(hack) == FormSettingsProbe::fire(*m_form));
        TFlame2D& hackFlame = FormSettingsProbe::flame(hack);
        QCOMPARE(hackFlame.FlameWidth(), flameWidth);
        QCOMPARE(hackFlame.FDecay, positions[1]);
        QCOMPARE(hackFlame.StepRate(), rate.StepRate());
        hack.FormShow(&hack);
        QVERIFY(samePalette(hackFlame.FPalette, schemePalette(scheme)));

        float gainAtStart = -1.0f;
        ALint state = 0;
        FormSettingsProbe::watchFrames(*m_form, [&] {
            if (gainAtStart < 0.0f) {
                gainAtStart = FormSettingsProbe::gain(*m_form);
                alGetSourcei(FormSettingsProbe::sound(*m_form).Source, AL_SOURCE_STATE, &state);
            }
        });
        showForm();
        QTRY_VERIFY(gainAtStart >= 0.0f);
        QCOMPARE(state, AL_PLAYING);
        QCOMPARE(gainAtStart, gain);
        const TPalette expected = schemePalette(scheme);
        QVERIFY(samePalette(flame().FPalette, expected));

        // What closing writes is what the controls hold.
        m_form->close();
        const IniDocument saved = IniDocument::parse(readFile().toStdString());
        const std::map<std::string, int> states{{"MenuOrange_Checked", colours[0] == '1'},
                                                {"MenuRed_Checked", colours[1] == '1'},
                                                {"MenuYellow_Checked", colours[2] == '1'},
                                                {"TrackBarBurningRate_Position", positions[0]},
                                                {"TrackBarFlameDecay_Position", positions[1]},
                                                {"TrackBarFlameWidth_Position", positions[2]},
                                                {"TrackBarSoundVolume_Position", positions[3]},
                                                {"MenuMute_Checked", muted}};
        for (const TSessionProperty& property : FormSettingsSessionProperties) {
            QVERIFY2(saved.value(FormSettingsSection, property.key()), property.key().c_str());
        }
        for (const auto& [key, state] : states) {
            const auto value = saved.value(FormSettingsSection, key);
            QVERIFY2(value.has_value(), key.c_str());
            QCOMPARE(QString::fromStdString(*value), QString::number(state));
        }
        if (stored.isNull()) {
            QCOMPARE(readFile(), firstRun());
        }
    }

    // Each stored key carries the state of the control that its component name names, whichever
    // of the controls the user changed.
    void eachKeyCarriesItsControl_data() {
        QTest::addColumn<int>("changed"); // the row of the table whose control is changed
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
            slider->setValue(before == slider->minimum() ? slider->maximum() : slider->minimum());
        }
        QVERIFY(storedState(row) != before);

        m_form->close();
        const IniDocument saved = IniDocument::parse(readFile().toStdString());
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
        action("MenuYellow")->trigger();
        action("MenuMute")->trigger();
        action("MenuQuit")->trigger();
        QVERIFY(!m_form->isVisible());
        m_form.reset();

        createForm();
        QCOMPARE(checkedColours(), QStringLiteral("001"));
        QCOMPARE(sliderPositions(), (QList<int>{9, 4, 80, 25}));
        QVERIFY(action("MenuMute")->isChecked());
        QCOMPARE(flame().FlameWidth(), 180);
        showForm();
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.0f);
        action("MenuMute")->trigger();
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.25f);
    }

    // The file is written at the first close only, and not at all without one.
    void writtenOnceAtClose() {
        createForm();
        showForm();
        m_form.reset();
        QVERIFY(!QFile::exists(m_file));

        createForm();
        showForm();
        m_form->close();
        QCOMPARE(readFile(), firstRun());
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
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!m_form->isVisible());
        QVERIFY(readFile().contains(QStringLiteral("TrackBarFlameWidth_Position=90\n")));
    }

    // A file too large to be ours is neither read nor overwritten.
    void unreadableFileIsLeftAlone() {
        QByteArray big = "[TApplication.FormSettings]\nTrackBarFlameWidth_Position=75\n";
        big += QByteArray(1024 * 1024, ';');
        writeFile(big);
        createForm();
        QCOMPARE(sliderPositions(), (QList<int>{5, 2, 100, 100}));
        showForm();
        m_form->close();
        m_form.reset();
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == big);
    }

private:
    void createForm() {
        m_form = std::make_unique<TFormSettings>();
        m_frames = 0;
        FormSettingsProbe::watchFrames(*m_form, [this] { ++m_frames; });
    }
    // Shown means its first frame drawn, which also opens the sound: on a busy machine that can
    // come well after the window is exposed.
    void showForm() {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kWindowWaitMs));
        QTRY_VERIFY2_WITH_TIMEOUT(m_frames > 0, "no first frame was drawn", kWindowWaitMs);
    }

    TFlame2D& flame() { return FormSettingsProbe::flame(*m_form); }
    QAction* action(const char* name) { return FormSettingsProbe::control<QAction>(*m_form, name); }

    // A table row's control, found by its component name as the window's child.
    QAction* storedAction(const TSessionProperty& row) {
        return FormSettingsProbe::control<QAction>(*m_form, std::string(row.Component).c_str());
    }
    QSlider* storedSlider(const TSessionProperty& row) {
        return FormSettingsProbe::control<QSlider>(*m_form, std::string(row.Component).c_str());
    }
    int storedState(const TSessionProperty& row) {
        if (row.Property == "Checked") {
            return storedAction(row)->isChecked() ? 1 : 0;
        }
        return storedSlider(row)->value();
    }

    QString checkedColours() {
        QString result;
        for (const char* name : {"MenuOrange", "MenuRed", "MenuYellow"}) {
            result += action(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        }
        return result;
    }

    QList<int> sliderPositions() {
        QList<int> result;
        for (const char* name : {"TrackBarBurningRate", "TrackBarFlameDecay", "TrackBarFlameWidth",
                                 "TrackBarSoundVolume"}) {
            result << FormSettingsProbe::control<QSlider>(*m_form, name)->value();
        }
        return result;
    }

    void writeFile(const QByteArray& bytes) {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString readFile() {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_file;
    std::unique_ptr<TFormSettings> m_form;
    int m_frames = 0;
};

QTEST_MAIN(FormStoreTest)
#include "form_store_test.moc"
