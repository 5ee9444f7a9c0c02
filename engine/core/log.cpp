#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::log {
namespace {

std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // Info lines are the game's own texts: print them bare. Warnings and errors get a tag.
        console->set_pattern("%^%v%$");
        auto l = std::make_shared<spdlog::logger>("info", console);
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}

// Info lines are heard while any sink lets them through (the console unless silenced, captures).
void UpdateHeard() {
    bool heard = false;
    for (const auto& sink : Logger()->sinks()) heard = heard || sink->should_log(spdlog::level::info);
    detail::gInfoHeard.store(heard, std::memory_order_relaxed);
}

}  // namespace

struct Capture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    std::mutex linesMutex;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(linesMutex);
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

void Info(std::string_view line) {
    if (InfoHeard()) Logger()->info("{}", line);
}
void Warn(std::string_view line) { Logger()->warn("warning: {}", line); }
void Error(std::string_view line) { Logger()->error("error: {}", line); }

void SetSilent(bool silent) {
    auto& sinks = Logger()->sinks();
    if (!sinks.empty()) sinks.front()->set_level(silent ? spdlog::level::off : spdlog::level::trace);
    UpdateHeard();
}

Capture::Capture(bool quiet) : sink_(std::make_shared<Sink>()) {
    auto& sinks = Logger()->sinks();
    if (quiet && !sinks.empty()) sinks.front()->set_level(spdlog::level::off);
    sinks.push_back(sink_);
    UpdateHeard();
}

Capture::~Capture() {
    auto& sinks = Logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    if (!sinks.empty()) sinks.front()->set_level(spdlog::level::trace);
    UpdateHeard();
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
