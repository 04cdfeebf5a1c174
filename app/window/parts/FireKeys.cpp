// SPDX-License-Identifier: MIT
// The keys that change the fire, in the window as in full screen, and the line each one says.
#include "FireKeys.h"

#include "SettingControls.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSlider>

#include <utility>

TFireKeys::TFireKeys(const TSettingControls& Controls, const QActionGroup& Colours,
                     std::function<void(const QString&)> Say)
    : m_controls(Controls), m_colours(Colours), m_say(std::move(Say)) {}

QString TFireKeys::MuteText(bool Muted) {
    return Muted ? QCoreApplication::translate("TFormSettings", "Muted")
                 : QCoreApplication::translate("TFormSettings", "Sound on");
}

// The volume and the burning rate go by their sliders' steps (a page of the volume, a step of the
// rate) and repeat while the key is held; Mute and the colour change once per press. The keyboard's
// own volume keys act whatever modifiers are held; the others only on their own.
bool TFireKeys::KeyDown(QKeyEvent* Event, int Key, bool Repeat) const {
    const int key = Key;
    const bool alone = (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool media =
        key == Qt::Key_VolumeUp || key == Qt::Key_VolumeDown || key == Qt::Key_VolumeMute;
    if (!alone && !media) {
        Event->ignore();
        return false;
    }
    const auto step = [this](size_t Row, QAbstractSlider::SliderAction Action) {
        QSlider* slider = m_controls.Slider(FireSettingRows[Row]);
        slider->triggerAction(Action);
        return slider->value();
    };
    QAction* mute = m_controls.Item(FireSettingRows[MuteRow]);
    QString text;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_VolumeUp:
    case Qt::Key_Down:
    case Qt::Key_VolumeDown: {
        const bool up = key == Qt::Key_Up || key == Qt::Key_VolumeUp;
        const int volume = step(SoundVolumeRow, up ? QAbstractSlider::SliderPageStepAdd
                                                   : QAbstractSlider::SliderPageStepSub);
        text = mute->isChecked()
                   ? QCoreApplication::translate("TFormSettings", "Volume %1 (muted)").arg(volume)
                   : QCoreApplication::translate("TFormSettings", "Volume %1").arg(volume);
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int rate =
            step(BurningRateRow, key == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                      : QAbstractSlider::SliderSingleStepSub);
        text = QCoreApplication::translate("TFormSettings", "Burning rate %1").arg(rate);
        break;
    }
    case Qt::Key_M:
    case Qt::Key_VolumeMute:
        if (!Repeat) {
            mute->toggle();
            text = MuteText(mute->isChecked());
        }
        break;
    case Qt::Key_C:
        if (!Repeat) {
            // The colour after the checked one, the first after the last or when none is checked.
            const QList<QAction*> colours = m_colours.actions();
            const qsizetype checked = colours.indexOf(m_colours.checkedAction());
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
        m_say(text);
    }
    Event->accept();
    return true;
}
