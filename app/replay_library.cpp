/*
 * Names replay files, streams a match's bytes into one and thins out the folder afterwards.
 * NewReplayPath picks a free name, Open creates the file, Write appends blocks in the order given,
 * and Close finishes the file before pruning its folder, so the match just played competes with
 * the older ones. Pruning parses every replay it finds, so its cost grows with the folder.
 */
#include "replay_library.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace app {

namespace fs = std::filesystem;

fs::path ReplayFolder(const fs::path& dataDir) { return dataDir / "replays"; }

fs::path NewReplayPath(const fs::path& folder, int level, std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 print as 202403. Zero padding makes
    // text order follow time order.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-level%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, level);
    fs::path path = folder / (std::string(stamp) + kReplayExtension);
    std::error_code ec;
    for (int n = 2; fs::exists(path, ec); ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + kReplayExtension);
    return path;
}

std::vector<fs::path> PruneReplays(const fs::path& folder) {
    struct Entry {
        fs::path path;
        int level = -1;
        int points = -1;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != kReplayExtension) continue;
        Entry entry{e.path()};
        // A replay without an end record counts 0 points; an unreadable one keeps level -1, so
        // only a place among the newest saves it.
        if (auto replay = ReadReplayFile(e.path())) {
            entry.level = replay.value().header.level;
            entry.points = replay.value().end ? replay.value().end->playerScore : 0;
        }
        entries.push_back(std::move(entry));
    }
    // Newest first (names sort by the moment the match began).
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path > b.path; });
    std::vector<bool> keep(entries.size(), false);
    for (std::size_t i = 0; i < entries.size() && i < kReplaysKept; ++i) keep[i] = true;
    std::map<int, std::size_t> best;  // level -> index of its best
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].level < 0) continue;
        // Entries run newest first and only strictly more points take over: 5, 9, 9 at indices 0,
        // 4, 7 leave index 4.
        auto [at, fresh] = best.try_emplace(entries[i].level, i);
        if (!fresh && entries[i].points > entries[at->second].points) at->second = i;
    }
    for (const auto& [level, i] : best) keep[i] = true;
    std::vector<fs::path> removed;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!keep[i] && fs::remove(entries[i].path, ec)) removed.push_back(entries[i].path);
    return removed;
}

std::unique_ptr<FileReplaySink> FileReplaySink::Open(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The x makes fopen fail when the file already exists, so an earlier replay is not
    // overwritten.
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (!out) {
        engine::log::Warn("play: the replay " + file.string() + " could not be created; this match is not kept");
        return nullptr;
    }
    return std::unique_ptr<FileReplaySink>(new FileReplaySink(file, out));
}

FileReplaySink::~FileReplaySink() {
    if (out_) std::fclose(out_);
}

void FileReplaySink::Write(std::span<const std::uint8_t> bytes) {
    // One failure drops all later blocks, so nothing is appended after a gap.
    if (!out_ || failed_) return;
    // One write and one flush per block: at most once a second in play.
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size() || std::fflush(out_) != 0) {
        failed_ = true;
        engine::log::Warn("play: the replay " + file_.string() + " could not be written (the disk may be full)");
    }
}

void FileReplaySink::Close(const ReplayHeader&, const ReplayEnd&) {
    // fclose runs before failed_ is tested, so the file is closed even after a failed write.
    if (out_ && std::fclose(out_) != 0 && !failed_)
        engine::log::Warn("play: the replay " + file_.string() + " could not be written");
    out_ = nullptr;
    engine::log::Info("play: replay " + file_.string());
    (void)PruneReplays(file_.parent_path());
}

}  // namespace app
