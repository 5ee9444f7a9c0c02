#pragma once
// The information log: one logger for the whole program. The game's own lines (state machines,
// leaderboard, analytics) go to Info and are written exactly as given, with no prefix of ours.
// Engine diagnostics (bad data at run time, exceptions caught at the frame loop) go to Warn/Error,
// tagged "warning: " and "error: ".
//
// Two destinations: the terminal (standard error), which by default hears every line and can be
// told to hear only warnings and errors, only errors, or nothing; and a log file, when one is
// open, which hears every line (each written at once, so that the file can be read while the
// program runs).

#include "engine/core/result.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

void Info(std::string_view line);
void Warn(std::string_view line);
void Error(std::string_view line);

// The least a line must be to reach the terminal.
enum class Level { Info, Warning, Error, Off };
void SetTerminalLevel(Level level);

// Every line from now on also goes to `file` (its folder made when missing), which starts empty;
// a file opened before is closed. The error says why the file could not be opened.
Result<void> OpenFile(const std::filesystem::path& file);
void CloseFile();

// Sends every line nowhere (benchmarks, the simulator), or back to the terminal and the file.
void SetSilent(bool silent);

namespace detail {
// True while some destination (the terminal, the file, a capture) receives Info lines.
inline std::atomic<bool> gInfoHeard{true};
}  // namespace detail

// Whether an Info line would reach anybody. Hot paths test it before composing a line; when it is
// false, Info(line) drops the line anyway.
inline bool InfoHeard() { return detail::gInfoHeard.load(std::memory_order_relaxed); }

// Captures every line written while it lives, in order, without level prefixes; the terminal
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
    bool quiet_;
};

}  // namespace engine::log
