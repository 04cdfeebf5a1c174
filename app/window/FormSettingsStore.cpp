// SPDX-License-Identifier: MIT
// The controls whose state is kept in the settings file between runs, the command line's settings
// put on them, and the save at close.
#include "FSettings.h"

#include "KeepAwake.h"
#include "Latin1.h"
#include "Log.h"

#include <SessionProperties.h>
#include <SettingsFile.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QSlider>

namespace {

// The control a stored property belongs to: the window's child whose object name is the
// property's component name, of the kind the property needs. A name that finds no such control
// stops the program rather than let a value be stored under another control's key.
template <typename T> T* StoredControl(const QObject& Form, const TSessionProperty& Property) {
    const QString name = QString::fromUtf8(Property.Component.data(),
                                           static_cast<qsizetype>(Property.Component.size()));
    T* control = Form.findChild<T*>(name);
    if (control == nullptr) {
        qFatal("The stored property %s names no control of its kind", Property.key().c_str());
    }
    return control;
}

// The colour items are one choice, saved together.
std::string StoredGroup(const TSessionProperty& Property) {
    return SettingRow(Property.Component).Kind == TSettingKind::Colour ? "Colour" : "";
}

} // namespace

// One per row of FormSettingsSessionProperties, in its order, each bound to the control the row
// names. The controls are looked up only when the store reads or assigns them, after they have
// been built.
std::vector<TStoredProperty> TFormSettings::SessionProperties() {
    std::vector<TStoredProperty> result;
    for (const TSessionProperty& Property : FormSettingsSessionProperties) {
        if (Property.Property == "Checked") {
            result.push_back({Property.key(),
                              [this, Property] {
                                  return StoredControl<QAction>(*this, Property)->isChecked() ? 1
                                                                                              : 0;
                              },
                              [this, Property](int32_t Value) {
                                  StoredControl<QAction>(*this, Property)->setChecked(Value != 0);
                              },
                              SettingRow(Property.Component).Default, StoredGroup(Property)});
        } else if (Property.Property == "Position") {
            result.push_back(
                {Property.key(),
                 [this, Property] { return StoredControl<QSlider>(*this, Property)->value(); },
                 [this, Property](int32_t Value) {
                     StoredControl<QSlider>(*this, Property)->setValue(Value);
                 },
                 SettingRow(Property.Component).Default, StoredGroup(Property)});
        } else {
            qFatal("The stored property %s is of no kind the window knows", Property.key().c_str());
        }
    }
    return result;
}

// The settings given override what the settings file restored, in the order of their rows. They
// go through the controls, which hand them to the fire.
void TFormSettings::ApplyCommandLine() {
    for (const TSettingRow& row : FireSettingRows) {
        const auto given = FOptions.Settings.find(std::string(row.Control));
        if (given == FOptions.Settings.end()) {
            continue;
        }
        if (row.Kind == TSettingKind::Slider) {
            findChild<QSlider*>(Latin1(row.Control))->setValue(given->second);
        } else {
            findChild<QAction*>(Latin1(row.Control))->setChecked(given->second != 0);
        }
    }
    if (FOptions.MaxFps) {
        SetMaxFps(*FOptions.MaxFps);
    }
    if (FOptions.BurnOut) {
        StartBurnOut(*FOptions.BurnOut);
    }
}

// Quit, the close control and the system's Quit all come through here. A store whose file could
// not be read never writes. A save that is refused or fails says why, so that the user's changes
// do not vanish without a word.
void TFormSettings::closeEvent(QCloseEvent* Event) {
    if (FKeepAwake) {
        FKeepAwake->Release();
    }
    if (!FSettingsSaved && IniPropStorage) {
        if (!IniPropStorage->Save()) {
            qCWarning(CindrovaLog, "the settings were not saved: %s",
                      IniPropStorage->SaveFailure().c_str());
        }
        FSettingsSaved = true;
    }
    QMainWindow::closeEvent(Event);
}
