/*
 * Routes all lines through one spdlog logger whose sink list changes as a file or a capture comes
 * and goes. The wanted state lives in a single Destinations object; functions that alter it or the
 * sink list then call Apply, which turns it into sink levels and refreshes the flag read by
 * InfoHeard. Skipping Apply would leave both out of date.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::log {
namespace {

// The logger's sinks: the terminal first, then the file when open, then a capture when live.
struct Destinations {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> terminal;
    std::shared_ptr<spdlog::sinks::sink> file;
    spdlog::level::level_enum terminalLevel = spdlog::level::trace;
    bool silent = false;
    int quietCaptures = 0;
};

// Built on the first call, so logging works however early it starts, and later calls share the
// same object.
Destinations& Get() {
    static Destinations d = [] {
        Destinations made;
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // Info lines are the game's own texts: print them bare. Warnings and errors carry their tag.
        console->set_pattern("%^%v%$");
        made.terminal = console;
        made.logger = std::make_shared<spdlog::logger>("info", console);
        made.logger->set_level(spdlog::level::info);
        return made;
    }();
    return d;
}

// Sets each sink's level from the state, then whether Info lines are heard by any.
void Apply() {
    // Silence and a quiet capture both override the terminal's chosen level without losing it, so
    // it returns when they end. A quiet capture leaves the file alone. Capture sinks keep their
    // default level, so a live capture still hears Info lines while the log is silent.
    Destinations& d = Get();
    d.terminal->set_level(d.silent || d.quietCaptures > 0 ? spdlog::level::off : d.terminalLevel);
    if (d.file) d.file->set_level(d.silent ? spdlog::level::off : spdlog::level::trace);
    bool heard = false;
    for (const auto& sink : d.logger->sinks()) heard = heard || sink->should_log(spdlog::level::info);
    // Relaxed order is enough because the flag guards no other data.
    detail::gInfoHeard.store(heard, std::memory_order_relaxed);
}

}  // namespace

struct Capture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    // Shared with the Capture methods, so that lines can be read while another thread is logging.
    std::mutex linesMutex;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(linesMutex);
        // Stores the raw payload, before any sink pattern. The tag added by Warn is part of that
        // payload, so Warn("x") is kept as "warning: x".
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

void Info(std::string_view line) {
    // The line is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    if (InfoHeard()) Get().logger->info("{}", line);
}
void Warn(std::string_view line) { Get().logger->warn("warning: {}", line); }
void Error(std::string_view line) { Get().logger->error("error: {}", line); }

void SetTerminalLevel(Level level) {
    // Indexed by the value of Level, so the entries must stay in the order of that enum.
    constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::trace, spdlog::level::warn, spdlog::level::err,
                                                     spdlog::level::off};
    Get().terminalLevel = kLevels[static_cast<int>(level)];
    Apply();
}

Result<void> OpenFile(const std::filesystem::path& file) {
    // The old file is closed before the new one is tried, so a failed open leaves no log file at
    // all.
    CloseFile();
    std::shared_ptr<spdlog::sinks::sink> sink;
    try {
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), /*truncate=*/true);
    } catch (const spdlog::spdlog_ex& e) {
        return engine::Error{file.string() + ": cannot write the log file: " + e.what()};
    }
    sink->set_pattern("[%H:%M:%S.%e] %v");
    Destinations& d = Get();
    d.file = sink;
    // Second place, right behind the terminal and ahead of a live capture; this relies on the
    // terminal sink staying first.
    d.logger->sinks().insert(d.logger->sinks().begin() + 1, sink);
    d.logger->flush_on(spdlog::level::trace);  // a line is on disk as soon as it is written
    Apply();
    return {};
}

void CloseFile() {
    Destinations& d = Get();
    if (!d.file) return;
    auto& sinks = d.logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), d.file), sinks.end());
    d.file.reset();
    // With the level at off, spdlog no longer flushes after each line.
    d.logger->flush_on(spdlog::level::off);
    Apply();
}

void SetSilent(bool silent) {
    Get().silent = silent;
    Apply();
}

Capture::Capture(bool quiet) : sink_(std::make_shared<Sink>()), quiet_(quiet) {
    Destinations& d = Get();
    d.quietCaptures += quiet;
    d.logger->sinks().push_back(sink_);
    Apply();
}

Capture::~Capture() {
    Destinations& d = Get();
    auto& sinks = d.logger->sinks();
    // Removes this capture's own sink by pointer, wherever it stands in the list.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    d.quietCaptures -= quiet_;
    Apply();
}

std::vector<std::string> Capture::lines() const {
    std::lock_guard lock(sink_->linesMutex);
    return sink_->lines;
}

bool Capture::contains(std::string_view line) const { return count(line) > 0; }

std::size_t Capture::count(std::string_view line) const {
    std::lock_guard lock(sink_->linesMutex);
    return static_cast<std::size_t>(std::count(sink_->lines.begin(), sink_->lines.end(), line));
}

void Capture::clear() {
    std::lock_guard lock(sink_->linesMutex);
    sink_->lines.clear();
}

}  // namespace engine::log
