// SPDX-License-Identifier: MIT
// The fire's settings read from the settings file into the fire, and written back from it.
#include "FireSettingsFile.h"

#include "Fire.h"
#include "Log.h"

#include <SessionProperties.h>
#include <SettingsFile.h>

#include <QCoreApplication>

TFireSettingsFile::TFireSettingsFile(TFire& Fire)
    : m_fire(Fire), m_store(settingsFilePath(QCoreApplication::applicationFilePath().toStdString()),
                            std::string(FormSettingsSection),
                            FireStoredProperties(m_settings, [this](const TSettingRow&) {
                                m_fire.Apply(m_settings);
                            })) {}

void TFireSettingsFile::Restore() {
    m_settings = m_fire.Settings();
    m_store.Restore();
    WarnRestoreNotes(m_store);
    m_fire.Apply(m_settings);
}

bool TFireSettingsFile::Save() {
    m_settings = m_fire.Settings();
    return m_store.Save();
}
