// The fire's sound: the loop's and the live events' gain (the volume slider and the Mute mark set
// it, and it falls silent while the window or the whole application is inactive), and the events
// that the frame loop starts as the fire burns.
#include "FSettings.h"

#include <QAction>
#include <QEvent>
#include <QSlider>

#include <array>
#include <random>

namespace {

// The slider ranges that the flame's own values come from: burning rates 1 to 10 give steps of
// 62 to 170, width positions 50 to 100 give 120 to 220 cells.
constexpr double kSlowestStep = 62.0, kFastestStep = 170.0;
constexpr double kNarrowest = 120.0, kWidest = 220.0;

} // namespace

std::unique_ptr<TCrackleScheduler> NewCrackleScheduler() {
    return std::make_unique<TCrackleScheduler>(
        EventKinds(), [engine = std::mt19937_64(std::random_device{}())]() mutable {
            return static_cast<double>(engine() >> 11) * 0x1.0p-53;
        });
}

void TFormSettings::UpdateSoundVolume() {
    const float gain = SoundGain(MenuMute->isChecked(), TrackBarSoundVolume->value());
    GainSound(FSound, gain);
    GainEvents(FEvents, gain);
}

// Runs in the frame loop once the loop plays: it allocates nothing and makes a few OpenAL calls
// only on the frames where an event falls due.
void TFormSettings::TickCrackles(float Seconds) {
    FCrackles->SetFire((FFlame->StepRate() - kSlowestStep) / (kFastestStep - kSlowestStep),
                       (FFlame->FlameWidth() - kNarrowest) / (kWidest - kNarrowest));
    std::array<TCrackleEvent, 4> due;
    const size_t count = FCrackles->Advance(Seconds, due);
    for (size_t i = 0; i < count; ++i) {
        PlayEvent(FEvents, due[i]);
    }
}

void TFormSettings::FormActivate(QObject*) {
    UpdateSoundVolume();
}

// The loop keeps running while silent, so it comes back at a later point of the recording.
void TFormSettings::FormDeactivate(QObject*) {
    GainSound(FSound, 0.0f);
    GainEvents(FEvents, 0.0f);
}

void TFormSettings::TrackBarSoundVolumeChange(QObject*) {
    UpdateSoundVolume();
}

// The window's side of the two activation paths; FormCreate binds the application's side.
bool TFormSettings::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate) {
        FormActivate(this);
    } else if (Event->type() == QEvent::WindowDeactivate) {
        FormDeactivate(this);
    }
    return QMainWindow::event(Event);
}
