// SPDX-License-Identifier: MIT
// The burn-out timer's ticks: the fire's strength, and the wait until the next tick.
#include "BurnOutDriver.h"

#include "Fire.h"

#include <algorithm>

TBurnOutDriver::TBurnOutDriver(TFire& Fire) : m_fire(Fire) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
}

void TBurnOutDriver::Start(int32_t Minutes) {
    m_burnOut.Start(std::chrono::minutes(Minutes), Clock());
    Tick();
}

void TBurnOutDriver::Stop() {
    m_timer.stop();
    m_burnOut.Stop();
}

// Off or out, nothing changes any more until the timer is started again.
void TBurnOutDriver::Tick() {
    const TBurnOut::TTime now = Clock();
    const TBurnOut::TPhase phase = m_burnOut.Phase(now);
    m_fire.SetStrength(m_burnOut.Strength(now), Heard());
    if (phase == TBurnOut::TPhase::Off || phase == TBurnOut::TPhase::Out) {
        m_timer.stop();
    } else {
        const TBurnOut::TTime next = phase == TBurnOut::TPhase::Dying
                                         ? kDyingStep
                                         : std::min(LongestStep, m_burnOut.UntilNextPhase(now));
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(next));
    }
    if (OnTick) {
        OnTick(phase);
    }
}
