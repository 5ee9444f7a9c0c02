#pragma once
// The information log: one logger for the whole program. The game's own lines (state machines,
// leaderboard, analytics) go to Info and are written exactly as given, with no prefix of ours.
// Engine diagnostics (bad data at run time, exceptions caught at the frame loop) go to Warn/Error.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

void Info(std::string_view line);
void Warn(std::string_view line);
void Error(std::string_view line);

// Sends every line nowhere (benchmarks) or back to the console (the default).
void SetSilent(bool silent);

namespace detail {
// True while some destination (the console, a capture) receives Info lines.
inline std::atomic<bool> gInfoHeard{true};
}  // namespace detail

// Whether an Info line would reach anybody. Hot paths test it before composing a line; when it is
// false, Info(line) drops the line anyway.
inline bool InfoHeard() { return detail::gInfoHeard.load(std::memory_order_relaxed); }

// Captures every line written while it lives, in order, without level prefixes; the console
// still receives them unless `quiet`. Only one capture may be live at a time.
class Capture {
  public:
    explicit Capture(bool quiet = true);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view line) const;  // exact match of a whole line
    std::size_t count(std::string_view line) const;
    void clear();

  private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine::log
