// The fire's sound: the loop's and the live events' gain (the volume slider and the Mute mark set
// it, and it falls silent while the window or the whole application is inactive), and the events
// that the frame loop starts as the fire burns.
#include "FSettings.h"

#include <QAction>
#include <QEvent>

#include <array>
#include <random>

namespace {

// How fast and how wide the fire burns, from 0 at the sliders' lowest positions to 1 at their
// highest: the scheduler's measure of the fire.
double RateFraction(const TFlame2D& Flame) {
    const TSettingRow& rate = SettingRow("TrackBarBurningRate");
    const double slowest = TFlame2D::StepRateOf(rate.Min);
    return (Flame.StepRate() - slowest) / (TFlame2D::StepRateOf(rate.Max) - slowest);
}

double WidthFraction(const TFlame2D& Flame) {
    return (Flame.FlameWidth() - double{kNarrowestFlame}) / (kWidestFlame - kNarrowestFlame);
}

} // namespace

std::unique_ptr<TCrackleScheduler> NewCrackleScheduler() {
    return std::make_unique<TCrackleScheduler>(
        EventKinds(), [engine = std::mt19937_64(std::random_device{}())]() mutable {
            return static_cast<double>(engine() >> 11) * 0x1.0p-53;
        });
}

void TFormSettings::UpdateSoundVolume() {
    const float gain = SoundGain(FFire.Mute, FFire.Volume);
    GainSound(FSound, gain);
    GainEvents(FEvents, gain);
}

// Runs in the frame loop once the loop plays: it allocates nothing and makes a few OpenAL calls
// only on the frames where an event falls due.
void TFormSettings::TickCrackles(float Seconds) {
    FCrackles->SetFire(RateFraction(*FFlame), WidthFraction(*FFlame));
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
