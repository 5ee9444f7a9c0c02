#pragma once
// Measuring WAV files with sox (installed by scripts/deps.sh): duration, peak level and the
// strongest frequency of a rendered sound.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace audio_testing {

// Runs a command and returns what it printed (standard error too).
inline std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

inline std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

struct SoxMeasure {
    double seconds = -1.0;
    double peakDb = 0.0;  // "Pk lev dB"
    double minLevel = 0.0, maxLevel = 0.0;
    double dominantHz = 0.0;  // the strongest frequency above 20 Hz, summed over the whole file
};

inline SoxMeasure Measure(const std::filesystem::path& wav) {
    SoxMeasure m;
    m.seconds = std::stod("0" + Run("sox --i -D " + Quoted(wav)));
    std::istringstream stats(Run("sox " + Quoted(wav) + " -n stats"));
    for (std::string line; std::getline(stats, line);) {
        auto value = [&](const std::string& key) { return std::stod(line.substr(key.size())); };
        if (line.rfind("Pk lev dB", 0) == 0) m.peakDb = value("Pk lev dB");
        if (line.rfind("Min level", 0) == 0) m.minLevel = value("Min level");
        if (line.rfind("Max level", 0) == 0) m.maxLevel = value("Max level");
    }
    // `stat -freq` prints "hertz power" lines, one spectrum per window of the file.
    std::map<double, double> power;
    std::istringstream spectrum(Run("sox " + Quoted(wav) + " -n stat -freq"));
    for (std::string line; std::getline(spectrum, line);) {
        double hz = 0.0, p = 0.0;
        if (std::sscanf(line.c_str(), "%lf %lf", &hz, &p) == 2 && hz > 20.0) power[hz] += p;
    }
    double best = -1.0;
    for (auto [hz, p] : power)
        if (p > best) best = p, m.dominantHz = hz;
    return m;
}

inline bool SoxInstalled() { return Run("sox --version").find("SoX") != std::string::npos; }

}  // namespace audio_testing
