// SPDX-License-Identifier: MIT
// Without any sound device the window burns on silently: frames keep coming and every sound
// control can be used.
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "WindowWait.h"

#include <AL/alc.h>

#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

// Points OpenAL at a configuration that opens no device, then takes one window through its first
// frames, its mute and volume controls and a loss and return of focus, counting painted frames
// throughout. The environment is prepared in initTestCase because it has to be in place before the
// form is built.
class FormNoDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("HOME", m_dir.path().toUtf8());
        // A configuration whose only driver does not exist opens no device at all.
        const std::string conf = m_dir.filePath(QStringLiteral("alsoft.conf")).toStdString();
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before ALSOFT_CONF names it.
        std::ofstream(conf) << "[general]\ndrivers=nosuchdriver\n";
        qputenv("ALSOFT_CONF", QByteArray::fromStdString(conf));
    }

    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void burnsOnSilently() {
        auto form = std::make_unique<TFormSettings>();
        // Proves the setup worked: with a current context the rest would pass without testing the
        // silent case.
        QCOMPARE(alcGetCurrentContext(), nullptr);
        int paints = 0;
        FormSettingsProbe::watchFrames(*form, [&paints] { ++paints; });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), kWindowWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(paints >= 5, kWindowWaitMs);

        FormSettingsProbe::control<QAction>(*form, "MenuMute")->trigger();
        FormSettingsProbe::control<QAction>(*form, "MenuMute")->trigger();
        FormSettingsProbe::control<QSlider>(*form, "TrackBarSoundVolume")->setValue(30);
        // A second window takes the focus, so the form is deactivated and activated again without
        // sound.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isActiveWindow(), kWindowWaitMs);
        form->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), kWindowWaitMs);
        // Counts afresh: if 40 frames were painted so far, 45 are needed, so earlier ones can't
        // hide a stopped loop.
        const int before = paints;
        QTRY_VERIFY_WITH_TIMEOUT(paints >= before + 5, kWindowWaitMs);
        form->close();
        form.reset();
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(FormNoDeviceTest)
#include "form_nodevice_test.moc"
