// SPDX-License-Identifier: MIT
// The burn-out timer in the main window, on a clock the test moves: the fire and its sound die
// down while the controls keep the user's values, Off brings the fire back at once, and at the end
// the window closes as Quit does and saves those values.
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "TestHome.h"
#include "WindowWait.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// Runs the main window through burn-out timers without waiting for them: the window reads its time
// from m_now, and a case adds minutes to that and polls until the window has noticed. For each
// test function init() writes a settings file into a fresh home directory, shows a window and
// records its gain, and cleanup() discards both. The cases trigger menu actions and compare
// strength, gain, title and saved file with the user's settings. m_now carries over between cases,
// so a timer counts from wherever the clock stands when chosen.
class FormBurnOutTest : public QObject {
    Q_OBJECT

private slots:
    // Set before a window exists, so that OpenAL Soft opens its null backend and no sound hardware
    // is needed.
    void initTestCase() { qputenv("ALSOFT_DRIVERS", "null"); }
    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_file = UseAsHome(*m_home);
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kUserSettings);
        file.close();
        m_form = std::make_unique<TFormSettings>();
        // Installed before show() and before a timer is chosen; the lambda reads m_now at each
        // call, so changing the member is enough to move time.
        FormSettingsProbe::burnOutClock(*m_form) = [this] { return m_now; };
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kWindowWaitMs));
        // The sound opens with the first frame, which a busy machine may draw seconds later.
        QTRY_VERIFY2_WITH_TIMEOUT(FormSettingsProbe::gain(*m_form) > 0.0f,
                                  "no first frame, so no sound opened", kWindowWaitMs);
        m_userGain = FormSettingsProbe::gain(*m_form);
    }

    void cleanup() {
        // The window goes first, while the directory with its settings file still exists.
        m_form.reset();
        m_home.reset();
    }

    void dyingFireKeepsTheControlsAndOffBringsItBack() {
        choose("MenuBurnOut15");
        QCOMPARE(menu()->title(), QStringLiteral("Burn Out (15:00 left)"));
        QCOMPARE(FormSettingsProbe::fireStrength(*m_form), 1.0f);

        // Halfway down: 10 minutes in the dying starts, 5 seconds before the end it is dark.
        m_now += 12min + 27s + 500ms;
        // Dying runs from 10:00 to 14:55, which is 295 seconds, so 12:27.5 is its midpoint and the
        // strength there is 0.5. The clock stands still while this polls, so the value settles and
        // the lower bound can be checked once.
        QTRY_VERIFY(FormSettingsProbe::fireStrength(*m_form) < 0.51f);
        QVERIFY(FormSettingsProbe::fireStrength(*m_form) > 0.49f);
        QCOMPARE(FormSettingsProbe::flame(*m_form).Strength(),
                 FormSettingsProbe::fireStrength(*m_form));
        // The sound falls faster than the fire: at half strength less than 30% of the gain may be
        // left.
        QVERIFY(FormSettingsProbe::gain(*m_form) < m_userGain * 0.3f);
        // 2:32.5 remain, and the title rounds that up to a whole second.
        QCOMPARE(menu()->title(), QStringLiteral("Burn Out (2:33 left)"));
        checkUserControls();

        choose("MenuBurnOutOff");
        QCOMPARE(FormSettingsProbe::fireStrength(*m_form), 1.0f);
        QCOMPARE(FormSettingsProbe::flame(*m_form).Strength(), 1.0f);
        QCOMPARE(FormSettingsProbe::gain(*m_form), m_userGain);
        QCOMPARE(menu()->title(), QStringLiteral("Burn Out"));
        // Off stays off however late it gets.
        m_now += 24h;
        // Gives the window's own events real time to run with the clock a day on; a timer still
        // alive would close it.
        QTest::qWait(1200);
        QVERIFY(m_form->isVisible());
    }

    void anotherTimerInTheDarkBringsTheFireBack() {
        choose("MenuBurnOut15");
        // 14:58 is past the dark point at 14:55 but 2 seconds short of the closing.
        m_now += 15min - 2s;
        QTRY_COMPARE(FormSettingsProbe::fireStrength(*m_form), 0.0f);
        QCOMPARE(FormSettingsProbe::gain(*m_form), 0.0f);
        choose("MenuBurnOut30");
        QCOMPARE(FormSettingsProbe::fireStrength(*m_form), 1.0f);
        QCOMPARE(FormSettingsProbe::gain(*m_form), m_userGain);
        QCOMPARE(menu()->title(), QStringLiteral("Burn Out (30:00 left)"));
    }

    // Out: the window closes as Quit does, saving the user's values, not the dying fire's.
    void theEndClosesTheWindowAndSavesTheUsersValues() {
        choose("MenuBurnOut60");
        m_now += 58min;
        QTRY_VERIFY(FormSettingsProbe::fireStrength(*m_form) < 0.5f);
        QVERIFY(m_form->isVisible());
        // With the old file gone, the one read below has to come from the closing window.
        QFile::remove(m_file);
        m_now += 2min;
        QTRY_VERIFY(!m_form->isVisible());
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        for (const char* line : {"MenuOrange_Checked=1", "TrackBarFlameWidth_Position=80",
                                 "TrackBarFlameDecay_Position=3", "TrackBarBurningRate_Position=7",
                                 "TrackBarSoundVolume_Position=60"}) {
            QVERIFY2(saved.contains(line), saved.constData());
        }
        QVERIFY2(!saved.contains("BurnOut"), saved.constData());
    }

private:
    static constexpr char kUserSettings[] = "[TApplication.FormSettings]\n"
                                            "MenuOrange_Checked=1\n"
                                            "MenuRed_Checked=0\n"
                                            "TrackBarBurningRate_Position=7\n"
                                            "TrackBarFlameDecay_Position=3\n"
                                            "TrackBarFlameWidth_Position=80\n"
                                            "TrackBarSoundVolume_Position=60\n";

    QMenu* menu() { return FormSettingsProbe::control<QMenu>(*m_form, "MenuBurnOut"); }

    // A failed QVERIFY here returns from this helper alone: the case is marked as failed, but the
    // caller's next lines still run.
    void choose(const char* name) {
        QAction* item = FormSettingsProbe::control<QAction>(*m_form, name);
        QVERIFY(item != nullptr);
        item->trigger();
        QVERIFY(item->isChecked());
    }

    void checkUserControls() {
        const auto position = [this](const char* name) {
            return FormSettingsProbe::control<QSlider>(*m_form, name)->value();
        };
        QCOMPARE(position("TrackBarFlameWidth"), 80);
        QCOMPARE(position("TrackBarFlameDecay"), 3);
        QCOMPARE(position("TrackBarBurningRate"), 7);
        QCOMPARE(position("TrackBarSoundVolume"), 60);
        // The flame's own decay stays at the user's value as well, since the dying shows in
        // Strength() and not in the settings.
        QCOMPARE(FormSettingsProbe::flame(*m_form).FDecay, 3);
    }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_file;
    std::unique_ptr<TFormSettings> m_form;
    TBurnOut::TTime m_now = 1000h;
    float m_userGain = 0.0f;
};

QTEST_MAIN(FormBurnOutTest)
#include "form_burn_out_test.moc"
