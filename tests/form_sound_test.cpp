// What the main window plays, captured by the sound library's wave output backend: the loop starts
// with the first frame, its level follows the volume and Mute, and it falls silent while the
// window is inactive.
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "WaveCapture.h"

#include <FAbout.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <memory>

namespace {

constexpr double kBlockSeconds = 0.01;
// Windows on a busy machine take their time; a wait ends as soon as its condition holds.
constexpr int kWait = 15000;

// xdotool, stopped if it takes longer than a wait may.
void xdotool(const QStringList& arguments) {
    QProcess run;
    run.start(QStringLiteral("xdotool"), arguments);
    if (!run.waitForFinished(kWait)) {
        run.kill();
        run.waitForFinished();
    }
}

// The capture in 10 ms blocks: true where the block carries sound, false where it is silent.
std::vector<bool> soundingBlocks(const std::vector<float>& mono, int rate) {
    const auto block = static_cast<size_t>(rate * kBlockSeconds);
    std::vector<bool> result;
    for (size_t at = 0; at + block <= mono.size(); at += block) {
        float peak = 0.0f;
        for (size_t i = at; i < at + block; ++i) {
            peak = std::max(peak, std::abs(mono[i]));
        }
        result.push_back(peak > 1e-6f);
    }
    return result;
}

// Runs of equal blocks, as (sounding, seconds).
std::vector<std::pair<bool, double>> runs(const std::vector<bool>& blocks) {
    std::vector<std::pair<bool, double>> result;
    for (const bool sounding : blocks) {
        if (result.empty() || result.back().first != sounding) {
            result.emplace_back(sounding, 0.0);
        }
        result.back().second += kBlockSeconds;
    }
    return result;
}

size_t firstSound(const std::vector<float>& mono) {
    size_t i = 0;
    while (i < mono.size() && std::abs(mono[i]) <= 1e-6f) {
        ++i;
    }
    return i;
}

double rms(const std::vector<float>& mono, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        sum += double(mono[i]) * mono[i];
    }
    return std::sqrt(sum / double(count));
}

QString describe(const std::vector<std::pair<bool, double>>& parts) {
    QString text;
    for (const auto& [sounding, seconds] : parts) {
        text += QStringLiteral("%1 %2s; ").arg(sounding ? "sound" : "silence").arg(seconds);
    }
    return text;
}

} // namespace

class FormSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("HOME", m_dir.path().toUtf8());
        m_capture = m_dir.filePath(QStringLiteral("out.wav")).toStdString();
        const std::string conf = m_dir.filePath(QStringLiteral("alsoft.conf")).toStdString();
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << m_capture << "\n";
        qputenv("ALSOFT_CONF", QByteArray::fromStdString(conf));
    }

    void cleanupTestCase() { pinLoadedGLDrivers(); }

    void init() {
        m_paints = 0;
        m_firstPaint = -1;
        m_form = std::make_unique<TFormSettings>();
        // The device opened, and began recording, a moment before this.
        m_clock.start();
        FormSettingsProbe::watchFrames(*m_form, [this] {
            if (++m_paints == 1) {
                m_firstPaint = m_clock.elapsed();
            }
        });
    }

    void cleanup() { m_form.reset(); }

    // The device records from the moment the window is created; the loop joins it only after
    // the first frame, here shown 600 ms later.
    void loopStartsAfterTheFirstFrame() {
        QTest::qWait(600);
        QCOMPARE(m_paints, 0);
        showAndWaitForFrames();
        QTest::qWait(1000);
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        QVERIFY2(onset < mono.size(), "the capture is silent");
        const double startedAt = double(onset) / m_rate;
        const double painted = m_firstPaint / 1000.0;
        QVERIFY2(
            startedAt > 0.55 && startedAt >= painted - 0.1 && startedAt < painted + 0.5,
            qPrintable(
                QStringLiteral("sound at %1 s, first frame at %2 s").arg(startedAt).arg(painted)));
        // From then on it sounds without a gap.
        const auto parts = runs(soundingBlocks(
            std::vector<float>(mono.begin() + static_cast<std::ptrdiff_t>(onset), mono.end()),
            m_rate));
        QVERIFY2(parts.size() == 1 || (parts.size() == 2 && parts[1].second < 0.1),
                 qPrintable(describe(parts)));
    }

    void levelFollowsVolumeAndMute_data() {
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<double>("level"); // relative to the level at volume 100
        QTest::newRow("volume 100") << 100 << false << 1.0;
        QTest::newRow("volume 50") << 50 << false << 0.5;
        QTest::newRow("volume 100, muted") << 100 << true << 0.0;
    }

    // Set before the window is shown, as the stored settings are: the very first sample obeys.
    void levelFollowsVolumeAndMute() {
        QFETCH(int, volume);
        QFETCH(bool, muted);
        QFETCH(double, level);
        control<QSlider>(*m_form, "TrackBarSoundVolume")->setValue(volume);
        control<QAction>(*m_form, "MenuMute")->setChecked(muted);
        showAndWaitForFrames();
        QTest::qWait(1500);
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        if (muted) {
            QCOMPARE(onset, mono.size());
            return;
        }
        const auto second = static_cast<size_t>(m_rate);
        QVERIFY(onset + second <= mono.size());
        const double measured = rms(mono, onset, second);
        if (volume == 100) {
            m_fullLevel = measured;
        }
        QVERIFY(m_fullLevel > 0.0);
        const double ratio = measured / m_fullLevel;
        QVERIFY2(std::abs(ratio - level) < 0.03, qPrintable(QString::number(ratio)));
    }

    void inactiveWindowFallsSilent() {
        showAndWaitForFrames();
        QTest::qWait(800);
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!m_form->isActiveWindow());
        QTest::qWait(800);
        m_form->activateWindow();
        QTRY_VERIFY(m_form->isActiveWindow());
        QTest::qWait(800);
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        QVERIFY(onset < mono.size());
        auto parts = runs(soundingBlocks(
            std::vector<float>(mono.begin() + static_cast<std::ptrdiff_t>(onset), mono.end()),
            m_rate));
        // The device may close a moment after the window: a silent tail does not count.
        if (!parts.empty() && !parts.back().first && parts.back().second < 0.1) {
            parts.pop_back();
        }
        QVERIFY2(parts.size() == 3, qPrintable(describe(parts)));
        QVERIFY2(parts[0].first && parts[0].second > 0.5, qPrintable(describe(parts)));
        QVERIFY2(!parts[1].first && parts[1].second > 0.5, qPrintable(describe(parts)));
        QVERIFY2(parts[2].first && parts[2].second > 0.5, qPrintable(describe(parts)));
    }

    // The loop is started by the first frame only: frame after frame it plays on from where it
    // is, and is never started again from the beginning.
    void loopStartsOnceAndPlaysOn() {
        std::vector<float> positions;
        FormSettingsProbe::watchFrames(*m_form, [this, &positions] {
            positions.push_back(FormSettingsProbe::playedSeconds(*m_form));
        });
        showAndWaitForFrames();
        QTest::qWait(1500);
        const std::vector<float> seen = positions;
        m_form.reset();
        QVERIFY2(seen.size() >= 10, qPrintable(QString::number(seen.size())));
        for (size_t i = 1; i < seen.size(); ++i) {
            QVERIFY2(seen[i] >= seen[i - 1],
                     qPrintable(QStringLiteral("frame %1 at %2 s, frame %3 at %4 s")
                                    .arg(i - 1)
                                    .arg(seen[i - 1])
                                    .arg(i)
                                    .arg(seen[i])));
        }
        QVERIFY2(seen.back() > 1.0f, qPrintable(QString::number(seen.back())));
    }

    // The About box silences the crackle until the main window is active again, also when the
    // user goes to another program meanwhile and comes back to the still open box.
    void aboutBoxKeepsTheCrackleSilent() {
        AboutBox = new TAboutBox(m_form.get());
        showAndWaitForFrames();
        QTRY_COMPARE(FormSettingsProbe::gain(*m_form), 1.0f);

        // The box is modal: the steps run inside its loop.
        float whileOpen = -1.0f;
        float whileAway = -1.0f;
        float back = -1.0f;
        bool wentAway = false;
        bool cameBack = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            if (!QTest::qWaitFor([] { return AboutBox->isActiveWindow(); }, kWait)) {
                AboutBox->reject();
                return;
            }
            QTest::qWait(200);
            whileOpen = FormSettingsProbe::gain(*m_form);
            QProcess other;
            other.start(QStringLiteral("xmessage"),
                        {"-title", "another-program", QStringLiteral("another program")});
            xdotool({"search", "--sync", "--onlyvisible", "--name", "^another-program$",
                     "windowactivate", "--sync"});
            wentAway = QTest::qWaitFor(
                [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, kWait);
            whileAway = FormSettingsProbe::gain(*m_form);
            xdotool({"windowactivate", "--sync", QString::number(AboutBox->winId())});
            cameBack = QTest::qWaitFor(
                [] {
                    return QGuiApplication::applicationState() == Qt::ApplicationActive &&
                           AboutBox->isActiveWindow();
                },
                kWait);
            QTest::qWait(300);
            back = FormSettingsProbe::gain(*m_form);
            other.kill();
            other.waitForFinished();
            AboutBox->reject();
        });
        control<QAction>(*m_form, "MenuAbout")->trigger();
        QCOMPARE(whileOpen, 0.0f);
        QVERIFY(wentAway);
        QCOMPARE(whileAway, 0.0f);
        QVERIFY(cameBack);
        QCOMPARE(back, 0.0f);
        // Closed, the main window is active again and so is the crackle.
        QTRY_VERIFY(m_form->isActiveWindow());
        QTRY_COMPARE(FormSettingsProbe::gain(*m_form), 1.0f);
        delete AboutBox;
        AboutBox = nullptr;
    }

private:
    void showAndWaitForFrames() {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTRY_VERIFY(m_form->isActiveWindow());
        QTRY_VERIFY(m_paints >= 1);
    }

    // Destroying the window closes the device, which finishes the file.
    std::vector<float> stopAndCapture() {
        m_form.reset();
        const WaveCapture capture = readWaveCapture(m_capture);
        m_rate = capture.rate;
        if (capture.samples.empty() || m_rate <= 0) {
            qWarning("no capture in %s", m_capture.c_str());
        }
        return capture.mono();
    }

    QTemporaryDir m_dir;
    std::string m_capture;
    std::unique_ptr<TFormSettings> m_form;
    QElapsedTimer m_clock;
    int m_paints = 0;
    qint64 m_firstPaint = -1;
    int m_rate = 0;
    double m_fullLevel = 0.0;
};

QTEST_MAIN(FormSoundTest)
#include "form_sound_test.moc"
