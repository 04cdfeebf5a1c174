// The slider panels along the bottom of the window: at most one is shown, and every change of a
// slider's position, the user's or the program's, goes straight to the flame or the sound.
#include "FSettings.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QSlider>

namespace {

struct TTrackBarDesign {
    const char* Box;
    const char* Caption;
    const char* Slider;
    int Min;
    int Max;
    int Position;
    int Tick;
    int Line;
    int Page;
};

constexpr int kPanelHeight = 58;

} // namespace

void TFormSettings::BuildTrackBars() {
    const auto build = [this](const TTrackBarDesign& Design, QGroupBox*& Box, QSlider*& Slider,
                              void (TFormSettings::*Change)(QObject*)) {
        Box = new QGroupBox(QString::fromLatin1(Design.Caption), centralWidget());
        Box->setObjectName(QLatin1String(Design.Box));
        Box->setFixedHeight(kPanelHeight);
        Slider = new QSlider(Qt::Horizontal, Box);
        Slider->setObjectName(QLatin1String(Design.Slider));
        Slider->setRange(Design.Min, Design.Max);
        Slider->setValue(Design.Position);
        Slider->setTickInterval(Design.Tick);
        Slider->setTickPosition(QSlider::TicksBelow);
        Slider->setSingleStep(Design.Line);
        Slider->setPageStep(Design.Page);
        auto* fill = new QVBoxLayout(Box);
        fill->addWidget(Slider);
        Box->hide();
        centralWidget()->layout()->addWidget(Box);
        // Bound after the design-time position is set: only later changes run the handler.
        QSlider* source = Slider;
        connect(Slider, &QSlider::valueChanged, this,
                [this, source, Change] { (this->*Change)(source); });
    };
    build({"GroupBoxFlameWidth", "  Flame Width", "TrackBarFlameWidth", 50, 100, 100, 5, 1, 1},
          GroupBoxFlameWidth, TrackBarFlameWidth, &TFormSettings::TrackBarFlameWidthChange);
    build({"GroupBoxFlameDecay", "  Flame Decay", "TrackBarFlameDecay", 1, 5, 2, 1, 1, 1},
          GroupBoxFlameDecay, TrackBarFlameDecay, &TFormSettings::TrackBarFlameDecayChange);
    build({"GroupBoxBurningRate", "  Burning Rate", "TrackBarBurningRate", 1, 10, 5, 1, 1, 1},
          GroupBoxBurningRate, TrackBarBurningRate, &TFormSettings::TrackBarBurningRateChange);
    build({"GroupBoxSoundVolume", "Sound Volume", "TrackBarSoundVolume", 1, 100, 100, 2, 2, 5},
          GroupBoxSoundVolume, TrackBarSoundVolume, &TFormSettings::TrackBarSoundVolumeChange);
}

void TFormSettings::HideTrackBars() {
    GroupBoxFlameWidth->hide();
    GroupBoxFlameDecay->hide();
    GroupBoxBurningRate->hide();
    GroupBoxSoundVolume->hide();
}

// Positions 50 to 100 give widths 120 to 220 cells. A new width also clears the flame field.
void TFormSettings::TrackBarFlameWidthChange(QObject*) {
    const int32_t P = TrackBarFlameWidth->value();
    FFlame->SetFlameWidth((P - 50) * 100 / 50 + 120);
}

void TFormSettings::TrackBarFlameDecayChange(QObject*) {
    FFlame->FDecay = TrackBarFlameDecay->value();
}

void TFormSettings::TrackBarBurningRateChange(QObject*) {
    FFlame->SetBurningRate(TrackBarBurningRate->value());
}
