// SPDX-License-Identifier: MIT
// The burn-out timer in the window (its menu, the fire dying down with it, the end) and the screen
// kept awake while the fire is watched in full screen.
#include "FSettings.h"

#include "BurnOutDriver.h"
#include "FullScreen.h"
#include "KeepAwake.h"
#include "OpenGLControl.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <chrono>

namespace {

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
    FBurnOut->Start(Minutes);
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

// The controls keep the user's values; only the flame and the sound are told, by the driver. The
// menu's title shows the time left; once out, the program ends.
void TFormSettings::BurnOutTick(TBurnOut::TPhase Phase) {
    MenuBurnOut->setTitle(FBurnOut->Running()
                              ? tr("Burn Out (%1 left)").arg(TimeLeft(FBurnOut->Remaining()))
                              : tr("Burn Out"));
    UpdateKeepAwake();
    if (Phase == TBurnOut::TPhase::Out) {
        FBurnOut->Stop();
        // As Quit does; quitting as well ends the About box's own event loop, should it be open.
        close();
        QCoreApplication::quit();
    }
}

// Held only while someone can be watching: full screen, in sight, the fire not yet out.
void TFormSettings::UpdateKeepAwake() {
    if (!FKeepAwake || !FBurnOut) {
        return;
    }
    const TBurnOut::TPhase phase = FBurnOut->Phase();
    const bool burning = phase != TBurnOut::TPhase::Dark && phase != TBurnOut::TPhase::Out;
    const bool watched = FFullScreenMode->On() && !isMinimized() && isVisible() &&
                         OpenGLControl != nullptr && OpenGLControl->IsSeen();
    if (MenuKeepAwake->isChecked() && watched && burning) {
        FKeepAwake->Hold(windowHandle());
    } else {
        FKeepAwake->Release();
    }
}
