#pragma once
// The resident memory of this process now (VmRSS of /proc/self/status), in megabytes; 0 where the
// file cannot be read. For benchmarks that show memory staying flat over many frames.

#include <fstream>
#include <string>

namespace bench_support {

inline double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // "VmRSS:  1234 kB"
    return 0.0;
}

}  // namespace bench_support
