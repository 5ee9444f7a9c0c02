/*
 * Reads the kernel's two routing tables as text and reports whether a default route leads out of
 * the device. status() answers from a cache and calls Refresh() when nothing is cached yet or the
 * answer has reached its age limit. Refresh() reads the files named in config_ and passes their
 * text to the two static parsers. The cache fields are mutable, so a const query may write to the
 * object.
 */
#include "engine/services/network_reachability.h"

#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Route flags of the kernel's routing tables.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// A file that cannot be opened gives an empty string, in which the parsers find no route.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Flags "0003" pass and "0201" fail on the reject bit; text that is not hexadecimal makes
// std::stoul throw and counts as unusable.
bool Usable(const std::string& iface, const std::string& flagsHex) {
    if (iface.empty() || iface == "lo") return false;
    unsigned long flags = 0;
    try {
        flags = std::stoul(flagsHex, nullptr, 16);
    } catch (...) {
        return false;
    }
    return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0;
}

}  // namespace

NetworkReachability::NetworkReachability(NetworkReachabilityConfig config) : config_(std::move(config)) {}

bool NetworkReachability::HasIpv4DefaultRoute(const std::string& routeTable) {
    // "Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT", one route a line.
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        // Both must be zero: a zero mask is what makes the route match any address.
        if (destination == "00000000" && mask == "00000000" && Usable(iface, flags)) return true;
    }
    return false;
}

bool NetworkReachability::HasIpv6DefaultRoute(const std::string& routeTable) {
    // "dest prefix-length source source-prefix next-hop metric ref-count use flags iface", no header.
    std::istringstream lines(routeTable);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >>
              flags >> iface))
            continue;
        if (destination == std::string(32, '0') && prefix == "00" && Usable(iface, flags)) return true;
    }
    return false;
}

void NetworkReachability::Refresh() const {
    // The IPv6 table is read only when the IPv4 one has no default route.
    cachedReachable_ =
        HasIpv4DefaultRoute(ReadFile(config_.ipv4Routes)) || HasIpv6DefaultRoute(ReadFile(config_.ipv6Routes));
    cachedAt_ = std::chrono::steady_clock::now();
    cacheValid_ = true;
}

NetworkReachabilityStatus NetworkReachability::status() const {
    // Tested before the cache, so SetForceOffline takes effect at the next query.
    if (config_.forceOffline) return NetworkReachabilityStatus::NotReachable;
    const auto age = std::chrono::duration<double>(std::chrono::steady_clock::now() - cachedAt_).count();
    // cacheValid_ covers the first query, when cachedAt_ is still the clock's epoch and the age
    // means nothing.
    if (!cacheValid_ || age >= config_.refreshSeconds) Refresh();
    return cachedReachable_ ? NetworkReachabilityStatus::Reachable : NetworkReachabilityStatus::NotReachable;
}

}  // namespace engine
