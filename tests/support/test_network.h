#pragma once
// Network reachability for tests: reads a routing table written to a temporary file, so
// "online" does not depend on the machine running the tests. `offline` forces it unreachable.

#include "engine/services/network_reachability.h"
#include "scratch_dir.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

inline engine::NetworkReachabilityConfig TestNetworkConfig(bool offline) {
    static const std::filesystem::path routes = [] {
        auto path = ScratchDir("test-route");
        std::ofstream(path) << "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                            << "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n";
        return path;
    }();
    engine::NetworkReachabilityConfig c;
    c.forceOffline = offline;
    c.ipv4Routes = routes;
    c.ipv6Routes = "/nonexistent";
    c.refreshSeconds = 0;
    return c;
}

inline engine::NetworkReachability TestNetwork(bool offline) {
    return engine::NetworkReachability(TestNetworkConfig(offline));
}

}  // namespace testing_support
