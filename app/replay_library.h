#pragma once
// The replays `play` keeps in the data folder (replays/): each match is written there as it is
// played (replay_recorder.h writes at most once a second), named by the moment it began and its
// level, so that names sort by age. After each match the folder keeps the kReplaysKept newest and,
// for every level, the one with the most points (the newest of equals); the rest are removed.

#include "replay_recorder.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace app {

inline constexpr std::size_t kReplaysKept = 20;

std::filesystem::path ReplayFolder(const std::filesystem::path& dataDir);
// replays/YYYYMMDD-HHMMSS-levelNN.replay in UTC (a -2, -3, ... suffix when the name is taken).
std::filesystem::path NewReplayPath(const std::filesystem::path& folder, int level, std::time_t when);
// Removes the replays the rule above does not keep; returns them. Files that cannot be read as
// replays count as having no points. Other files are never touched.
std::vector<std::filesystem::path> PruneReplays(const std::filesystem::path& folder);

// Writes a match's replay to its file as it goes; when the match ends, closes it and prunes the
// folder. A file that cannot be written is warned about once and the match is not kept.
class FileReplaySink final : public ReplaySink {
  public:
    // Null (after a warning) when the file cannot be created.
    static std::unique_ptr<FileReplaySink> Open(const std::filesystem::path& file);
    ~FileReplaySink() override;
    void Write(std::span<const std::uint8_t> bytes) override;
    void Close(const ReplayHeader& header, const ReplayEnd& end) override;
    const std::filesystem::path& file() const { return file_; }

  private:
    FileReplaySink(std::filesystem::path file, std::FILE* out) : file_(std::move(file)), out_(out) {}
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool failed_ = false;
};

}  // namespace app
