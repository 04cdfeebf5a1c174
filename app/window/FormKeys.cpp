// SPDX-License-Identifier: MIT
// The keys that change the fire where it burns, in the window as in full screen, and the line over
// the fire that says what changed. Each key does what its slider or menu item does, through that
// control, so the controls show the change, the fire follows it and Quit saves it.
#include "FSettings.h"

#include "Fire.h"
#include "FireSurface.h"
#include "OnScreenDisplay.h"
#include "OpenGLControl.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QSlider>

// The focused control has had the key and left it: a slider keeps its arrows, the menu bar its
// arrows, and a key that reaches the fire's own window (it has the focus once clicked) comes
// through the surface's OnKeyDown.
void TFormSettings::keyPressEvent(QKeyEvent* Event) {
    if (!FormKeyDown(this, Event)) {
        QMainWindow::keyPressEvent(Event);
    }
}

// The volume and the burning rate go by their sliders' steps (a page of the volume, a step of the
// rate) and repeat while the key is held; Mute and the colour change once per press. The keyboard's
// own volume keys act whatever modifiers are held; the others only on their own.
bool TFormSettings::FormKeyDown(QObject*, QKeyEvent* Event) {
    const int key = Event->key();
    const bool alone = (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool media =
        key == Qt::Key_VolumeUp || key == Qt::Key_VolumeDown || key == Qt::Key_VolumeMute;
    if (!alone && !media) {
        Event->ignore();
        return false;
    }
    const auto step = [this](size_t Row, QAbstractSlider::SliderAction Action) {
        QSlider* slider = FControls.Slider(FireSettingRows[Row]);
        slider->triggerAction(Action);
        return slider->value();
    };
    QString text;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_VolumeUp:
    case Qt::Key_Down:
    case Qt::Key_VolumeDown: {
        const bool up = key == Qt::Key_Up || key == Qt::Key_VolumeUp;
        const int volume = step(SoundVolumeRow, up ? QAbstractSlider::SliderPageStepAdd
                                                   : QAbstractSlider::SliderPageStepSub);
        text = FFire->Settings().Mute ? tr("Volume %1 (muted)").arg(volume)
                                      : tr("Volume %1").arg(volume);
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int rate =
            step(BurningRateRow, key == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                      : QAbstractSlider::SliderSingleStepSub);
        text = tr("Burning rate %1").arg(rate);
        break;
    }
    case Qt::Key_M:
    case Qt::Key_VolumeMute:
        if (!Event->isAutoRepeat()) {
            MenuMute->toggle();
            text = MuteText();
        }
        break;
    case Qt::Key_C:
        if (!Event->isAutoRepeat()) {
            // The colour after the checked one, the first after the last or when none is checked.
            const QList<QAction*> colours = MenuColors->actions();
            const qsizetype checked = colours.indexOf(MenuColors->checkedAction());
            QAction* next = colours[(checked + 1) % colours.size()];
            next->setChecked(true);
            text = next->text();
        }
        break;
    default:
        Event->ignore();
        return false;
    }
    if (!text.isNull()) {
        ShowOnScreen(text);
    }
    Event->accept();
    return true;
}

void TFormSettings::ShowOnScreen(const QString& Text) {
    FOnScreenDisplay->Show(Text);
    FSurface->ShowOverlay(FOnScreenDisplay.get());
}

QString TFormSettings::MuteText() const {
    return MenuMute->isChecked() ? tr("Muted") : tr("Sound on");
}
