// SPDX-License-Identifier: MIT
// The frame rate, CPU use and frame-time percentile that both frame-rate benchmarks print.
#pragma once

// What both frame-rate benchmarks measure over their counted seconds, printed the same way:
// frames per second, the CPU the whole process used (every thread, the software renderer's
// included) in percent of one core, and the 95th percentile of the time between two frames
// shown, in milliseconds, on one line the caller ends.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

class TFrameStats {
public:
    using Clock = std::chrono::steady_clock;

    void Start() {
        m_shown.clear();
        m_start = Clock::now();
        m_cpuStart = CpuSeconds();
    }

    // Right after a swap has returned.
    void FrameShown() { m_shown.push_back(Clock::now()); }

    void Print() const {
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        const double cpu = CpuSeconds() - m_cpuStart;
        std::vector<double> between;
        for (size_t i = 1; i < m_shown.size(); ++i) {
            between.push_back(
                std::chrono::duration<double, std::milli>(m_shown[i] - m_shown[i - 1]).count());
        }
        std::sort(between.begin(), between.end());
        const double p95 = between.empty() ? 0.0 : between[between.size() * 95 / 100];
        std::printf("%.1f %.1f %.2f", static_cast<double>(m_shown.size()) / seconds,
                    100.0 * cpu / seconds, p95);
    }

private:
    static double CpuSeconds() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](timeval t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
        };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

    Clock::time_point m_start;
    double m_cpuStart = 0.0;
    std::vector<Clock::time_point> m_shown;
};
