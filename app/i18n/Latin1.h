// SPDX-License-Identifier: MIT
// The table's names and captions as Qt strings.
#pragma once

#include <QLatin1String>
#include <QString>

#include <string_view>

inline QLatin1String Latin1(std::string_view Text) {
    return QLatin1String(Text.data(), static_cast<qsizetype>(Text.size()));
}
