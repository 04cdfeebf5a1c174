// SPDX-License-Identifier: MIT
// A temporary folder made the program's HOME for one test.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// Points HOME at the folder and gives the settings file the program reads and writes there: the
// program's own name with a dot in front.
inline QString UseAsHome(const QTemporaryDir& Home) {
    qputenv("HOME", Home.path().toUtf8());
    return QDir(Home.path())
        .filePath(QLatin1Char('.') + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}
