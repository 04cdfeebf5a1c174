// The controls whose state is kept in the settings file between runs, and the save at close.
#include "FSettings.h"

#include <SessionProperties.h>

#include <QAction>
#include <QCloseEvent>
#include <QSlider>

// In the order of FormSettingsSessionProperties. The controls are looked up only when the store
// reads or assigns them, after they have been built.
std::vector<TStoredProperty> TFormSettings::SessionProperties() {
    std::vector<TStoredProperty> result;
    const auto check = [this, &result](QAction* TFormSettings::*Item) {
        const std::string key = FormSettingsSessionProperties[result.size()].key();
        result.push_back({key, [this, Item] { return (this->*Item)->isChecked() ? 1 : 0; },
                          [this, Item](int32_t Value) { (this->*Item)->setChecked(Value != 0); }});
    };
    const auto position = [this, &result](QSlider* TFormSettings::*Slider) {
        const std::string key = FormSettingsSessionProperties[result.size()].key();
        result.push_back({key, [this, Slider] { return (this->*Slider)->value(); },
                          [this, Slider](int32_t Value) { (this->*Slider)->setValue(Value); }});
    };
    check(&TFormSettings::MenuOrange);
    check(&TFormSettings::MenuRed);
    check(&TFormSettings::MenuYellow);
    position(&TFormSettings::TrackBarBurningRate);
    position(&TFormSettings::TrackBarFlameDecay);
    position(&TFormSettings::TrackBarFlameWidth);
    position(&TFormSettings::TrackBarSoundVolume);
    check(&TFormSettings::MenuMute);
    return result;
}

// Quit, the close control and the system's Quit all come through here. A store whose file could
// not be read never writes, and neither does the fire drawn into another program's window.
void TFormSettings::closeEvent(QCloseEvent* Event) {
    if (!FSettingsSaved && IniPropStorage.Restored() && !FOptions.HackMode()) {
        IniPropStorage.Save();
        FSettingsSaved = true;
    }
    QMainWindow::closeEvent(Event);
}
