// SPDX-License-Identifier: MIT
// The fire's settings kept in the settings file between runs, the command line's settings put on
// top, the controls showing them, and the save at close.
#include "FSettings.h"

#include "Fire.h"
#include "FireSettingsFile.h"
#include "KeepAwake.h"
#include "Log.h"

#include <QCloseEvent>

// The settings file is read once, into the fire, as the fire in another program's window reads
// it; the command line's settings go on top, and the controls then show what the fire has.
void TFormSettings::RestoreSettings() {
    FSettingsFile = std::make_unique<TFireSettingsFile>(*FFire);
    FSettingsFile->Restore();
    TFireSettings settings = FFire->Settings();
    ApplyCommandLine(FOptions, settings);
    FFire->Apply(settings);
    FControls.Show(FFire->Settings());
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
    if (!FSettingsSaved && FSettingsFile) {
        if (!FSettingsFile->Save()) {
            qCWarning(CindrovaLog, "the settings were not saved: %s",
                      FSettingsFile->SaveFailure().c_str());
        }
        FSettingsSaved = true;
    }
    QMainWindow::closeEvent(Event);
}
