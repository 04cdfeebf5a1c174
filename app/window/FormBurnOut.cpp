// SPDX-License-Identifier: MIT
// The burn-out timer in the window (its menu, the fire dying down with it, the end) and the screen
// kept awake while the fire is watched in full screen.
#include "FSettings.h"

#include "Fire.h"
#include "KeepAwake.h"
#include "OpenGLControl.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The menu's time left changes every second; a dying fire changes more smoothly than that.
constexpr TBurnOut::TTime kCountdownStep = 1s;
constexpr TBurnOut::TTime kDyingStep = 100ms;

QString TimeLeft(TBurnOut::TTime Left) {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(Left).count();
    const QChar zero(u'0');
    if (seconds >= 3600) {
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, zero)
            .arg(seconds % 60, 2, 10, zero);
    }
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
}

} // namespace

void TFormSettings::StartBurnOut(int32_t Minutes) {
    FBurnOut.Start(std::chrono::minutes(Minutes), FBurnOutClock());
    BurnOutTick();
    // A timer the menu has no item for (from the command line) leaves every item unchecked.
    QAction* chosen = nullptr;
    for (QAction* item : MenuBurnOutTimes->actions()) {
        if (item->data().toInt() == Minutes) {
            chosen = item;
        }
    }
    if (chosen != nullptr) {
        chosen->setChecked(true);
    } else if (QAction* checked = MenuBurnOutTimes->checkedAction()) {
        checked->setChecked(false);
    }
}

// Runs on its own timer, so a window that draws no frames (minimized, covered) still burns out
// on time.
void TFormSettings::BurnOutTick() {
    const TBurnOut::TTime now = FBurnOutClock();
    const TBurnOut::TPhase phase = FBurnOut.Phase(now);
    // The controls keep the user's values; only the flame and the sound are told. An inactive
    // window's sound stays silent; its activation applies the strength.
    FFire->SetStrength(FBurnOut.Strength(now), isActiveWindow());
    MenuBurnOut->setTitle(FBurnOut.Running()
                              ? tr("Burn Out (%1 left)").arg(TimeLeft(FBurnOut.Remaining(now)))
                              : tr("Burn Out"));
    UpdateKeepAwake();
    if (phase == TBurnOut::TPhase::Off) {
        FBurnOutTimer.stop();
        return;
    }
    if (phase == TBurnOut::TPhase::Out) {
        FBurnOutTimer.stop();
        FBurnOut.Stop();
        // As Quit does; quitting as well ends the About box's own event loop, should it be open.
        close();
        QCoreApplication::quit();
        return;
    }
    const TBurnOut::TTime next = phase == TBurnOut::TPhase::Dying
                                     ? kDyingStep
                                     : std::min(kCountdownStep, FBurnOut.UntilNextPhase(now));
    FBurnOutTimer.start(std::chrono::ceil<std::chrono::milliseconds>(next));
}

// Held only while someone can be watching: full screen, in sight, the fire not yet out.
void TFormSettings::UpdateKeepAwake() {
    if (!FKeepAwake) {
        return;
    }
    const TBurnOut::TPhase phase = FBurnOut.Phase(FBurnOutClock());
    const bool burning = phase != TBurnOut::TPhase::Dark && phase != TBurnOut::TPhase::Out;
    const bool watched = FFullScreen && !isMinimized() && isVisible() && OpenGLControl != nullptr &&
                         OpenGLControl->IsSeen();
    if (MenuKeepAwake->isChecked() && watched && burning) {
        FKeepAwake->Hold(windowHandle());
    } else {
        FKeepAwake->Release();
    }
}
