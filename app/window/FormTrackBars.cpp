// SPDX-License-Identifier: MIT
// The slider panels along the bottom of the window: at most one is shown, and every change of a
// slider's position, the user's or the program's, goes straight to the flame or the sound.
#include "FSettings.h"
#include "Latin1.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QSlider>

namespace {

constexpr int kPanelHeight = 58;

} // namespace

// One panel per slider row, in table order.
void TFormSettings::BuildTrackBars() {
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind != TSettingKind::Slider) {
            continue;
        }
        auto* box = new QGroupBox(Latin1(row.PanelCaption), centralWidget());
        box->setObjectName(Latin1(row.Panel));
        box->setFixedHeight(kPanelHeight);
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(Latin1(row.Control));
        slider->setRange(row.Min, row.Max);
        slider->setValue(row.Default);
        slider->setTickInterval(row.Tick);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setSingleStep(row.Line);
        slider->setPageStep(row.Page);
        auto* fill = new QVBoxLayout(box);
        fill->addWidget(slider);
        box->hide();
        centralWidget()->layout()->addWidget(box);
        FTrackBarPanels.push_back(box);
        // Bound after the design-time position is set: only later changes run the handler.
        const auto change = TrackBarChange(row);
        connect(slider, &QSlider::valueChanged, this, [this, slider, &row, change](int Value) {
            FFire.*row.Value = Value;
            (this->*change)(slider);
        });
    }
}

void (TFormSettings::*TFormSettings::TrackBarChange(const TSettingRow& Row))(QObject*) {
    if (Row.Value == &TFireSettings::Width) {
        return &TFormSettings::TrackBarFlameWidthChange;
    }
    if (Row.Value == &TFireSettings::Decay) {
        return &TFormSettings::TrackBarFlameDecayChange;
    }
    if (Row.Value == &TFireSettings::Rate) {
        return &TFormSettings::TrackBarBurningRateChange;
    }
    if (Row.Value == &TFireSettings::Volume) {
        return &TFormSettings::TrackBarSoundVolumeChange;
    }
    qFatal("The slider %s has no change handler", Row.Control.data());
}

QGroupBox* TFormSettings::TrackBarPanel(QObject* Sender) {
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind == TSettingKind::Slider && Sender->objectName() == Latin1(row.Item)) {
            return findChild<QGroupBox*>(Latin1(row.Panel));
        }
    }
    return nullptr;
}

void TFormSettings::HideTrackBars() {
    for (QGroupBox* panel : FTrackBarPanels) {
        panel->hide();
    }
}

int32_t FlameWidthCells(int32_t Position) {
    const TSettingRow& row = SettingRow("TrackBarFlameWidth");
    return (Position - row.Min) * (kWidestFlame - kNarrowestFlame) / (row.Max - row.Min) +
           kNarrowestFlame;
}

// Positions 50 to 100 give widths 120 to 220 cells. A new width also clears the flame field.
void TFormSettings::TrackBarFlameWidthChange(QObject*) {
    FFlame->SetFlameWidth(FlameWidthCells(FFire.Width));
}

void TFormSettings::TrackBarFlameDecayChange(QObject*) {
    FFlame->FDecay = FFire.Decay;
}

void TFormSettings::TrackBarBurningRateChange(QObject*) {
    FFlame->SetBurningRate(FFire.Rate);
    FStream.SetBurning(BurningShare());
}
