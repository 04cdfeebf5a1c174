// SPDX-License-Identifier: MIT
// The settings table's rows as parameters of GoogleTest cases: chosen by kind, printed and named by
// their control's object name, so that each case reads "Suite.Test/MenuRed".
#pragma once

#include <FireSettings.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const TSettingRow& row, std::ostream* out) {
    *out << row.Control;
}

// The rows of the given kinds, in table order.
inline std::vector<TSettingRow> settingRows(std::initializer_list<TSettingKind> kinds) {
    std::vector<TSettingRow> result;
    for (const TSettingRow& row : FireSettingRows) {
        for (TSettingKind kind : kinds) {
            if (row.Kind == kind) {
                result.push_back(row);
            }
        }
    }
    return result;
}

// The rows of the given kinds that the command line sets: a colour as a value of --color, a slider
// by an option of its own.
inline std::vector<TSettingRow> optionRows(std::initializer_list<TSettingKind> kinds) {
    std::vector<TSettingRow> result;
    for (const TSettingRow& row : settingRows(kinds)) {
        if (!row.Option.empty()) {
            result.push_back(row);
        }
    }
    return result;
}

inline std::string settingRowName(const testing::TestParamInfo<TSettingRow>& info) {
    return std::string(info.param.Control);
}
