// SPDX-License-Identifier: MIT
// What the settings tests share: a temporary folder, file helpers, stand-in controls with a table
// of their own and what they write at first.
#pragma once

#include <IniPropStorage.h>
#include <SessionProperties.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace settings_test {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "cindrova-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // Give back the rights a test may have taken away, so that removal can proceed.
        for (auto it = fs::recursive_directory_iterator(
                 m_path, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink()) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& e : fs::directory_iterator(m_path)) {
            result.push_back(e.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    fs::path m_path;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool runningAsRoot() {
    return geteuid() == 0;
}

// The main window's controls as the store meets them: the three colour items form one radio
// group, the Mute item is a plain check mark, and each slider clamps to its range and counts
// the real changes of its position (those run its change handler).
struct Controls {
    struct Slider {
        int32_t min;
        int32_t max;
        int32_t position;
        int changes = 0;
    };

    // The store's own table for these stand-ins, in the order they are restored and saved: the
    // window's keys, kept here so that the store's tests do not change with the window's rows.
    static constexpr const char* keys[] = {
        "MenuOrange_Checked",           "MenuRed_Checked",
        "MenuYellow_Checked",           "TrackBarBurningRate_Position",
        "TrackBarFlameDecay_Position",  "TrackBarFlameWidth_Position",
        "TrackBarSoundVolume_Position", "MenuMute_Checked"};

    // Design-time state.
    std::array<bool, 3> colour{false, true, false}; // orange, red, yellow
    bool mute = false;
    Slider rate{1, 10, 5};
    Slider decay{1, 5, 2};
    Slider width{50, 100, 100};
    Slider volume{1, 100, 100};

    // Every integer each property's Set received, in order.
    std::vector<int32_t> received;

    // Each property's default is its design-time value, read when the properties are made.
    std::vector<TStoredProperty> properties() {
        std::vector<TStoredProperty> result;
        for (size_t i = 0; i < 3; ++i) {
            result.push_back({keys[i], [this, i] { return int32_t{colour[i]}; },
                              [this, i](int32_t v) {
                                  received.push_back(v);
                                  if (v != 0) {
                                      colour = {false, false, false};
                                  }
                                  colour[i] = v != 0;
                              },
                              int32_t{colour[i]}, "Colour"});
        }
        Slider* sliders[] = {&rate, &decay, &width, &volume};
        for (size_t i = 0; i < 4; ++i) {
            Slider* s = sliders[i];
            result.push_back({keys[3 + i], [s] { return s->position; },
                              [this, s](int32_t v) {
                                  received.push_back(v);
                                  const int32_t clamped = std::clamp(v, s->min, s->max);
                                  if (clamped != s->position) {
                                      s->position = clamped;
                                      ++s->changes;
                                  }
                              },
                              s->position, ""});
        }
        result.push_back({keys[7], [this] { return int32_t{mute}; },
                          [this](int32_t v) {
                              received.push_back(v);
                              mute = v != 0;
                          },
                          int32_t{mute}, ""});
        return result;
    }
};

// What the stand-ins write when nothing was stored or changed before.
inline const std::string standInFirstRun = "[TApplication.FormSettings]\n"
                                           "MenuOrange_Checked=0\n"
                                           "MenuRed_Checked=1\n"
                                           "MenuYellow_Checked=0\n"
                                           "TrackBarBurningRate_Position=5\n"
                                           "TrackBarFlameDecay_Position=2\n"
                                           "TrackBarFlameWidth_Position=100\n"
                                           "TrackBarSoundVolume_Position=100\n"
                                           "MenuMute_Checked=0\n";

inline TIniPropStorage makeStorage(const std::string& path, Controls& controls) {
    return TIniPropStorage(path, std::string(FormSettingsSection), controls.properties());
}

} // namespace settings_test
