// SPDX-License-Identifier: MIT
// The slider panels along the bottom of the window: at most one is shown, and every change of a
// slider's position, the user's or the program's, goes straight to the fire.
#include "FSettings.h"
#include "Latin1.h"
#include "Translations.h"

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
        const QString caption = SettingText(row.PanelCaption);
        auto* box = new QGroupBox(caption, centralWidget());
        box->setObjectName(Latin1(row.Panel));
        // The caption's padding places it on the panel; a screen reader gets the words alone.
        box->setAccessibleName(caption.trimmed());
        box->setFixedHeight(kPanelHeight);
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(Latin1(row.Control));
        slider->setAccessibleName(caption.trimmed());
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
        FControls.Add(row, slider);
        // Bound after the design-time position is set: only later changes reach the fire.
        connect(slider, &QSlider::valueChanged, this, [this, &row](int Value) {
            ApplySetting([&row, Value](TFireSettings& Settings) { Settings.*row.Value = Value; });
        });
    }
}

// A slider's panel is the box that holds it.
QGroupBox* TFormSettings::TrackBarPanel(QObject* Sender) {
    for (const TSettingRow& row : FireSettingRows) {
        if (row.Kind == TSettingKind::Slider && FControls.Item(row) == Sender) {
            return qobject_cast<QGroupBox*>(FControls.Slider(row)->parentWidget());
        }
    }
    return nullptr;
}

void TFormSettings::HideTrackBars() {
    for (QGroupBox* panel : FTrackBarPanels) {
        panel->hide();
    }
}
