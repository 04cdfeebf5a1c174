// SPDX-License-Identifier: MIT
// What the main window plays, captured by the sound library's wave output backend: the loop and the
// live events start with the first frame, their level follows the volume and Mute, they fall
// silent while the window is inactive, the fire never repeats itself, its events follow the
// burning rate, and nothing clips.
#include "CrackleMono.h"
#include "FormSettingsProbe.h"
#include "GLDriverPin.h"
#include "WaveCapture.h"
#include "WindowWait.h"
#include "Xdotool.h"

#include <FAbout.h>
#include <WaveData.h>
#include <WaveReader.h>

#include <AL/alc.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

constexpr double kBlockSeconds = 0.01;
// Windows on a busy machine take their time; a wait ends as soon as its condition holds.
constexpr int kWait = 15000;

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

double peak(const std::vector<float>& samples, size_t from = 0) {
    float loudest = 0.0f;
    for (size_t i = from; i < samples.size(); ++i) {
        loudest = std::max(loudest, std::abs(samples[i]));
    }
    return loudest;
}

// The loop at output frame m after it started, resampled linearly to the output rate.
double loopAt(const std::vector<double>& loop, size_t m, int rate) {
    const double at = double(m) * 22050.0 / rate;
    const auto i = static_cast<size_t>(at);
    const double frac = at - double(i);
    return loop[i % loop.size()] * (1.0 - frac) + loop[(i + 1) % loop.size()] * frac;
}

// The gain the loop plays at: the capture fitted to the loop by least squares, each 1 ms window
// weighted by the inverse of what the fit leaves there. The live fire, which the loop does not
// contain, is a carpet of ticks in the loop's band, far louder than the loop's faint fizz; the
// weights rest the fit on the moments between its ticks, where the loop stands clear.
double loopGain(const std::vector<float>& mono, size_t first, int rate, double seconds) {
    const std::vector<double> loop = crackleMono();
    auto fit = [&](size_t onset, size_t from, size_t to, double* correlation) {
        double ce = 0.0, ee = 0.0, cc = 0.0;
        for (size_t m = from; m < to && onset + m < mono.size(); ++m) {
            const double e = loopAt(loop, m, rate);
            ce += mono[onset + m] * e;
            ee += e * e;
            cc += double(mono[onset + m]) * mono[onset + m];
        }
        if (correlation != nullptr) {
            *correlation = ce / std::sqrt(cc * ee + 1e-30);
        }
        return ce / (ee + 1e-30);
    };
    // The loop's first frames may be too faint to count as sound: align on the best match.
    size_t onset = first;
    double best = -1.0;
    for (size_t at = first > 16 ? first - 16 : 0; at <= first + 16; ++at) {
        double correlation = 0.0;
        fit(at, 0, static_cast<size_t>(rate / 2), &correlation);
        if (correlation > best) {
            best = correlation;
            onset = at;
        }
    }
    const size_t count =
        std::min(static_cast<size_t>(seconds * rate), mono.size() - std::min(onset, mono.size()));
    const auto window = static_cast<size_t>(rate / 1000);
    // Each round weights by what the last one left over; three settle it.
    double gain = fit(onset, 0, count, nullptr);
    for (int round = 0; round < 3; ++round) {
        double weightedCe = 0.0, weightedEe = 0.0;
        for (size_t from = 0; from + window <= count; from += window) {
            double ce = 0.0, ee = 0.0, left = 0.0;
            for (size_t m = from; m < from + window; ++m) {
                const double c = mono[onset + m];
                const double e = loopAt(loop, m, rate);
                ce += c * e;
                ee += e * e;
                left += (c - gain * e) * (c - gain * e);
            }
            weightedCe += ce / (left + 1e-30);
            weightedEe += ee / (left + 1e-30);
        }
        gain = weightedCe / (weightedEe + 1e-30);
    }
    return gain;
}

// The loudness envelope: the level of each 50 ms window.
std::vector<double> envelope(const std::vector<float>& mono, size_t from, int rate) {
    const auto window = static_cast<size_t>(rate / 20);
    std::vector<double> levels;
    for (size_t at = from; at + window <= mono.size(); at += window) {
        levels.push_back(rms(mono, at, window));
    }
    return levels;
}

// How the envelope correlates with itself lag windows later.
double correlationAt(const std::vector<double>& levels, size_t lag) {
    const size_t n = levels.size() - lag;
    double meanA = 0.0, meanB = 0.0;
    for (size_t i = 0; i < n; ++i) {
        meanA += levels[i] / double(n);
        meanB += levels[i + lag] / double(n);
    }
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += (levels[i] - meanA) * (levels[i + lag] - meanB);
        aa += (levels[i] - meanA) * (levels[i] - meanA);
        bb += (levels[i + lag] - meanB) * (levels[i + lag] - meanB);
    }
    return ab / std::sqrt(aa * bb);
}

// The times (in seconds from from) of the events heard: 10 ms blocks where the steps from sample
// to sample jump far above their usual size, at least 30 ms after the last one (a lively fire's
// snaps come closer than 100 ms). Steps, not levels, because the roar is low and smooth while a
// snap of wood is sharp.
std::vector<double> eventOnsets(const std::vector<float>& mono, size_t from, int rate) {
    const auto block = static_cast<size_t>(rate * kBlockSeconds);
    std::vector<double> peaks;
    for (size_t at = from + 1; at + block <= mono.size(); at += block) {
        double step = 0.0;
        for (size_t i = at; i < at + block; ++i) {
            step = std::max(step, double(std::abs(mono[i] - mono[i - 1])));
        }
        peaks.push_back(step);
    }
    std::vector<double> sorted = peaks;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end());
    const double threshold = 6.0 * sorted[sorted.size() / 2];
    std::vector<double> onsets;
    for (size_t k = 0; k < peaks.size(); ++k) {
        const double at = double(k) * kBlockSeconds;
        if (peaks[k] > threshold && (onsets.empty() || at - onsets.back() >= 0.03)) {
            onsets.push_back(at);
        }
    }
    return onsets;
}

double ratePerSecond(const std::vector<double>& onsets, double from, double to) {
    const auto count = std::count_if(onsets.begin(), onsets.end(),
                                     [&](double at) { return at >= from && at < to; });
    return double(count) / (to - from);
}

// The level at each edge between sound and a silence of at least 50 ms, against the level a
// little further into the sound: near 1 where the sound is cut off or switched on at once (a
// click), far below where it fades over a few milliseconds. As (ending edges, starting edges).
std::pair<std::vector<double>, std::vector<double>> edgeLevels(const std::vector<float>& mono,
                                                               size_t from, int rate) {
    const auto edge = static_cast<size_t>(0.003 * rate);
    const auto before = static_cast<size_t>(0.02 * rate);
    const auto shortest = static_cast<size_t>(0.05 * rate);
    std::vector<double> endings, startings;
    size_t i = from;
    while (i < mono.size()) {
        if (std::abs(mono[i]) > 1e-6f) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < mono.size() && std::abs(mono[end]) <= 1e-6f) {
            ++end;
        }
        if (end - i >= shortest && end < mono.size()) {
            if (i >= from + edge + 2 * before) {
                endings.push_back(rms(mono, i - edge, edge) /
                                  (rms(mono, i - 2 * before, before) + 1e-12));
            }
            if (end + 2 * before <= mono.size()) {
                startings.push_back(rms(mono, end, edge) /
                                    (rms(mono, end + before, before) + 1e-12));
            }
        }
        i = end;
    }
    return {endings, startings};
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

constexpr double kMinusOneDb = 0.891; // -1 dBFS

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

    // The device opens, and records from then on, only when the first sound is due: with the
    // first frame, here shown 600 ms after the window was created, and the loop joins it then.
    void loopStartsAfterTheFirstFrame() {
        QTest::qWait(600);
        QCOMPARE(m_paints, 0);
        QCOMPARE(alcGetCurrentContext(), nullptr);
        // The frame at which the device was first found open, and when: it opens with the first
        // frame, so the watch finds it at the first or, at the latest, the second.
        int frame = 0;
        int openedFrame = 0;
        qint64 opened = -1;
        FormSettingsProbe::watchFrames(*m_form, [this, &frame, &openedFrame, &opened] {
            ++frame;
            if (opened < 0 && alcGetCurrentContext() != nullptr) {
                opened = m_clock.elapsed();
                openedFrame = frame;
            }
        });
        showAndWaitForFrames();
        QTest::qWait(1000);
        QVERIFY(opened >= m_firstPaint);
        QVERIFY2(openedFrame == 1 || openedFrame == 2,
                 qPrintable(QStringLiteral("the device first open at frame %1").arg(openedFrame)));
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        QVERIFY2(onset < mono.size(), "the capture is silent");
        // Seconds after the window was created. The device opened at the first frame or between
        // it and the second; a loaded machine may draw the second late, so the start is taken
        // at the first frame then, and the delay to the sound is the capture's own, in samples.
        const double heard = double(onset) / m_rate;
        const double startedAt = (openedFrame == 1 ? opened : m_firstPaint) / 1000.0 + heard;
        const double painted = m_firstPaint / 1000.0;
        QVERIFY2(startedAt > 0.55 && startedAt >= painted - 0.1 && heard < 0.5,
                 qPrintable(QStringLiteral("sound at %1 s, %2 s after the device opened; first "
                                           "frame at %3 s")
                                .arg(startedAt)
                                .arg(heard)
                                .arg(painted)));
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
        QTest::newRow("volume 1") << 1 << false << 0.01;
        QTest::newRow("volume 100, muted") << 100 << true << 0.0;
    }

    // Set before the window is shown, as the stored settings are: the very first sample obeys,
    // the events' as well as the loop's.
    void levelFollowsVolumeAndMute() {
        QFETCH(int, volume);
        QFETCH(bool, muted);
        QFETCH(double, level);
        FormSettingsProbe::control<QSlider>(*m_form, "TrackBarSoundVolume")->setValue(volume);
        FormSettingsProbe::control<QAction>(*m_form, "MenuMute")->setChecked(muted);
        showAndWaitForFrames();
        QTest::qWait(2500);
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        if (muted) {
            QCOMPARE(onset, mono.size());
            return;
        }
        QVERIFY(onset + static_cast<size_t>(2 * m_rate) <= mono.size());
        const double measured = loopGain(mono, onset, m_rate, 2.0);
        if (volume == 100) {
            m_fullLevel = measured;
        }
        QVERIFY(m_fullLevel > 0.0);
        const double ratio = measured / m_fullLevel;
        QVERIFY2(std::abs(ratio - level) < 0.03 * level, qPrintable(QString::number(ratio)));
        // The events are at most this loud at full volume; the slider scales them too.
        const double loudest = peak(mono, onset);
        QVERIFY2(loudest < kMinusOneDb * level, qPrintable(QString::number(loudest)));
    }

    // Muting and back: the fire fades out and in over a few milliseconds rather than being cut
    // off, which the ear would hear as a click. Twelve edges each way; the median passes over a
    // snap that happens to fall on one.
    void muteMakesNoClick() {
        auto* mute = FormSettingsProbe::control<QAction>(*m_form, "MenuMute");
        showAndWaitForFrames();
        QTest::qWait(1000);
        for (int i = 0; i < 24; ++i) {
            mute->trigger();
            QTest::qWait(300);
        }
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        QVERIFY2(onset < mono.size(), "the capture is silent");
        const auto [endings, startings] = edgeLevels(mono, onset, m_rate);
        QVERIFY2(endings.size() >= 8 && startings.size() >= 8,
                 qPrintable(QStringLiteral("%1 ends, %2 starts of silence")
                                .arg(endings.size())
                                .arg(startings.size())));
        const double out = median(endings), in = median(startings);
        qInfo("level at the edge against the sound beside it: %.2f fading out, %.2f fading in", out,
              in);
        QVERIFY2(out < 0.4 && in < 0.4,
                 qPrintable(QStringLiteral("out %1, in %2").arg(out).arg(in)));
    }

    void inactiveWindowFallsSilent() {
        showAndWaitForFrames();
        QTest::qWait(800);
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isActiveWindow(), kWindowWaitMs);
        QTest::qWait(800);
        m_form->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowWaitMs);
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

    // Forty seconds of the fire as it is first shown. Its loudness envelope hardly correlates with
    // itself ten seconds later, where the loop repeats (a loop alone gives 0.99), and the
    // loudest moments stay below full scale.
    void theFireNeverRepeatsAndNeverClips() {
        showAndWaitForFrames();
        QTest::qWait(41000);
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        QVERIFY(onset + 40 * static_cast<size_t>(m_rate) <= mono.size());
        const std::vector<double> levels = envelope(mono, onset, m_rate);
        const double correlation = correlationAt(levels, 200);
        const std::vector<double> onsets = eventOnsets(mono, onset, m_rate);
        const double loudest = peak(m_samples);
        qInfo("envelope correlation at 10 s: %.3f; %.2f events/s heard; peak %.1f dBFS",
              correlation, ratePerSecond(onsets, 0.0, 40.0), 20.0 * std::log10(loudest));
        QVERIFY2(correlation < 0.5, qPrintable(QString::number(correlation)));
        QVERIFY2(ratePerSecond(onsets, 0.0, 40.0) > 1.0, "hardly any events are heard");
        QVERIFY2(loudest < kMinusOneDb, qPrintable(QString::number(loudest)));
    }

    // The slowest fire for twenty-five seconds, then the fastest for fifteen: the slowest still
    // crackles, and the fastest crackles clearly more. Few events sound at the slowest rate, and
    // one event may be heard as one onset or several (a burst), so its count over thirteen
    // seconds ranged from 3 to 23 in runs of a correct program: it is counted over twenty-three.
    void eventsFollowTheBurningRate() {
        auto* rate = FormSettingsProbe::control<QSlider>(*m_form, "TrackBarBurningRate");
        rate->setValue(rate->minimum());
        showAndWaitForFrames();
        QTest::qWait(25000);
        const double changed = m_clock.elapsed() / 1000.0;
        rate->setValue(rate->maximum());
        QTest::qWait(15000);
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        const double at = changed - double(onset) / m_rate; // seconds after the first sound
        QVERIFY(at > 24.0);
        const std::vector<double> onsets = eventOnsets(mono, onset, m_rate);
        const double slow = ratePerSecond(onsets, at - 23.0, at);
        const double fast = ratePerSecond(onsets, at + 1.0, at + 14.0);
        const double loudest = peak(m_samples);
        qInfo("events heard: %.2f/s at the lowest burning rate, %.2f/s at the highest; peak "
              "%.1f dBFS",
              slow, fast, 20.0 * std::log10(loudest));
        QVERIFY2(slow * 23.0 >= 3.0 && fast > 2.0 * slow,
                 qPrintable(QStringLiteral("%1/s against %2/s").arg(fast).arg(slow)));
        QVERIFY2(loudest < kMinusOneDb, qPrintable(QString::number(loudest)));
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
        // A busy machine draws fewer frames in that time; the frames are waited for, not counted
        // against the clock.
        [[maybe_unused]] const bool enough =
            QTest::qWaitFor([&positions] { return positions.size() >= 10; }, kWindowWaitMs);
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

    // A long silence closes OpenAL (here after 0.4 s rather than a minute); unmuted, the crackle
    // is back at once, the loop where it would have been had it played on, the live fire fading
    // in without a click, and it sounds on without a gap.
    void aLongSilenceClosesOpenALUntilTheSoundReturns() {
        FormSettingsProbe::silenceTimer(*m_form).setInterval(400);
        showAndWaitForFrames();
        const qint64 started = m_clock.elapsed();
        QTRY_VERIFY(alcGetCurrentContext() != nullptr);
        auto* mute = FormSettingsProbe::control<QAction>(*m_form, "MenuMute");
        mute->trigger();
        QTRY_COMPARE(alcGetCurrentContext(), nullptr);
        QTest::qWait(300);
        mute->trigger();
        QVERIFY(alcGetCurrentContext() != nullptr);
        QCOMPARE(FormSettingsProbe::gain(*m_form), 1.0f);
        const double expected =
            std::fmod((m_clock.elapsed() - started) / 1000.0, double(WavSampleBytes / 4) / 22050.0);
        const float at = FormSettingsProbe::playedSeconds(*m_form);
        QVERIFY2(std::abs(at - expected) < 0.5,
                 qPrintable(QStringLiteral("loop at %1 s, %2 s expected").arg(at).arg(expected)));
        QTest::qWait(1500);
        // The device wrote a new file when it opened again.
        const std::vector<float> mono = stopAndCapture();
        const size_t onset = firstSound(mono);
        QVERIFY2(onset < static_cast<size_t>(m_rate / 2), qPrintable(QString::number(onset)));
        const auto parts = runs(soundingBlocks(
            std::vector<float>(mono.begin() + static_cast<std::ptrdiff_t>(onset), mono.end()),
            m_rate));
        QVERIFY2(parts.size() == 1 || (parts.size() == 2 && parts[1].second < 0.1),
                 qPrintable(describe(parts)));
        // The first 20 ms stay far below the loudness that follows.
        const auto window = static_cast<size_t>(m_rate / 50);
        std::vector<double> peaks;
        for (size_t from = onset + window; from + window <= mono.size(); from += window) {
            peaks.push_back(
                peak(std::vector<float>(mono.begin() + static_cast<long>(from),
                                        mono.begin() + static_cast<long>(from + window))));
        }
        std::nth_element(peaks.begin(), peaks.begin() + static_cast<long>(peaks.size() / 2),
                         peaks.end());
        const double start =
            peak(std::vector<float>(mono.begin() + static_cast<long>(onset),
                                    mono.begin() + static_cast<long>(onset + window)));
        QVERIFY2(
            start < 0.5 * peaks[peaks.size() / 2],
            qPrintable(QStringLiteral("%1 against %2").arg(start).arg(peaks[peaks.size() / 2])));
    }

    // The About box silences the crackle until the main window is active again, also when the
    // user goes to another program meanwhile and comes back to the still open box.
    void aboutBoxKeepsTheCrackleSilent() {
        showAndWaitForFrames();
        QTRY_COMPARE(FormSettingsProbe::gain(*m_form), 1.0f);

        // The box is modal: the steps run inside its loop.
        float whileOpen = -1.0f;
        float whileAway = -1.0f;
        float back = -1.0f;
        bool wentAway = false;
        bool cameBack = false;
        QTimer::singleShot(0, m_form.get(), [&] {
            if (!QTest::qWaitFor([this] { return aboutBox()->isActiveWindow(); }, kWait)) {
                aboutBox()->reject();
                return;
            }
            QTest::qWait(200);
            whileOpen = FormSettingsProbe::gain(*m_form);
            QProcess other;
            other.start(QStringLiteral("xmessage"),
                        {"-title", "another-program", QStringLiteral("another program")});
            xdotool({"search", "--sync", "--onlyvisible", "--name", "^another-program$",
                     "windowactivate", "--sync"},
                    kWait);
            wentAway = QTest::qWaitFor(
                [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, kWait);
            whileAway = FormSettingsProbe::gain(*m_form);
            xdotool({"windowactivate", "--sync", QString::number(aboutBox()->winId())}, kWait);
            cameBack = QTest::qWaitFor(
                [this] {
                    return QGuiApplication::applicationState() == Qt::ApplicationActive &&
                           aboutBox()->isActiveWindow();
                },
                kWait);
            QTest::qWait(300);
            back = FormSettingsProbe::gain(*m_form);
            other.kill();
            other.waitForFinished();
            aboutBox()->reject();
        });
        FormSettingsProbe::control<QAction>(*m_form, "MenuAbout")->trigger();
        QCOMPARE(whileOpen, 0.0f);
        QVERIFY(wentAway);
        QCOMPARE(whileAway, 0.0f);
        QVERIFY(cameBack);
        QCOMPARE(back, 0.0f);
        // Closed, the main window is active again and so is the crackle.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowWaitMs);
        QTRY_COMPARE(FormSettingsProbe::gain(*m_form), 1.0f);
    }

private:
    // The About box the window opened, found among the window's own.
    TAboutBox* aboutBox() const { return FormSettingsProbe::aboutBox(*m_form); }

    void showAndWaitForFrames() {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), kWindowWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(m_form->isActiveWindow(), kWindowWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_paints >= 1, kWindowWaitMs);
    }

    // Destroying the window closes the device, which finishes the file.
    std::vector<float> stopAndCapture() {
        m_form.reset();
        const WaveCapture capture = readWaveCapture(m_capture);
        m_rate = capture.rate;
        if (capture.samples.empty() || m_rate <= 0) {
            qWarning("no capture in %s", m_capture.c_str());
        }
        m_samples = capture.samples;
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
    std::vector<float> m_samples; // the last capture, channels interleaved
};

QTEST_MAIN(FormSoundTest)
#include "form_sound_test.moc"
