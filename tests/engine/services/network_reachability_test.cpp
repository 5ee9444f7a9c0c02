/*
 * Checks how the route tables that Linux gives as text decide whether the machine counts as
 * online. The two parsers get hand-written tables as strings, while the last test goes through a
 * whole object that reads its tables from files. An IPv4 table counts only if it holds a default
 * route that is up, is not a reject route and leaves through an interface other than loopback.
 */
#include "engine/services/network_reachability.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::NetworkReachability;

constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(NetworkReachability, Ipv4DefaultRouteThroughANonLoopbackInterface) {
    struct Case {
        const char* routes;
        bool reachable;
    };
    // The flags column is a set of bits in hex: 0003 is up plus gateway, 0002 lacks the up bit,
    // and 0203 is up but carries the reject bit as well. The empty case leaves a table with
    // nothing but its header.
    for (const Case c : {
             Case{"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
             Case{"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},   // a subnet only
             Case{"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},     // loopback
             Case{"wlan0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},  // not up
             Case{"wlan0\t00000000\t010200C0\t0203\t0\t0\t0\t00000000\t0\t0\t0\n", false},  // reject
             Case{"", false},
         }) {
        EXPECT_EQ(NetworkReachability::HasIpv4DefaultRoute(std::string(kIpv4Header) + c.routes), c.reachable)
            << c.routes;
    }
}

TEST(NetworkReachability, Ipv6DefaultRoute) {
    // Both rows have an all-zero destination with prefix length 00, so the destination alone
    // cannot tell the usable route from the unreachable one.
    const std::string zeros(32, '0');
    const std::string viaEth0 = zeros + " 00 " + zeros + " 00 fd000000000000000000000000000001 00000400 00000002 " +
                                "00000000 00000003     eth0\n";
    const std::string unreachableOnLo =
        zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n";
    EXPECT_TRUE(NetworkReachability::HasIpv6DefaultRoute(viaEth0));
    EXPECT_FALSE(NetworkReachability::HasIpv6DefaultRoute(unreachableOnLo));
}

TEST(NetworkReachability, ReadsTheRouteFilesAndHonoursForcedOffline) {
    const auto dir = std::filesystem::temp_directory_path() / ("ga-routes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "route") << kIpv4Header << "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    engine::NetworkReachabilityConfig config;
    config.ipv4Routes = dir / "route";
    // Never created, so the answer rests on the IPv4 file alone.
    config.ipv6Routes = dir / "missing";
    // With a longer interval, the last query could still answer from the table read before the
    // rewrite.
    config.refreshSeconds = 0;
    NetworkReachability network(config);
    EXPECT_TRUE(network.reachable());
    network.SetForceOffline(true);
    EXPECT_EQ(network.status(), engine::NetworkReachabilityStatus::NotReachable);
    network.SetForceOffline(false);
    std::ofstream(dir / "route") << kIpv4Header;  // the default route went away
    EXPECT_FALSE(network.reachable());
    std::filesystem::remove_all(dir);
}

}  // namespace
