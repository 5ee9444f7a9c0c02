#pragma once
// Network reachability: whether the device can reach any network at the moment.
//
// On Linux the device counts as reachable when an interface other than the loopback has a
// usable default route (IPv4 in /proc/net/route or IPv6 in /proc/net/ipv6_route). The answer
// is cached for `refreshSeconds` of wall time so that asking every frame stays cheap;
// `forceOffline` (the `--offline` flag, GRAPPLE_ARENA_OFFLINE) makes it unreachable whatever the
// routes say. Main thread only.

#include <chrono>
#include <filesystem>

namespace engine {

enum class NetworkReachabilityStatus { NotReachable = 0, Reachable = 1 };

struct NetworkReachabilityConfig {
    bool forceOffline = false;
    double refreshSeconds = 1.0;  // 0: read the routes on every query
    std::filesystem::path ipv4Routes = "/proc/net/route";
    std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
};

class NetworkReachability {
  public:
    explicit NetworkReachability(NetworkReachabilityConfig config = {});

    NetworkReachabilityStatus status() const;
    bool reachable() const { return status() == NetworkReachabilityStatus::Reachable; }

    void SetForceOffline(bool offline) { config_.forceOffline = offline; }
    bool forceOffline() const { return config_.forceOffline; }
    // Reads the routes again now instead of waiting for the cache to expire.
    void Refresh() const;

    // True when the text of a routing table in the kernel's format has a default route through
    // an interface other than "lo" (exposed for tests).
    static bool HasIpv4DefaultRoute(const std::string& routeTable);
    static bool HasIpv6DefaultRoute(const std::string& routeTable);

  private:
    NetworkReachabilityConfig config_;
    mutable bool cachedReachable_ = false;
    mutable bool cacheValid_ = false;
    mutable std::chrono::steady_clock::time_point cachedAt_{};
};

}  // namespace engine
