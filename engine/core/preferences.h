#pragma once
// The preferences store: integers by key (default 0) kept in a small JSON file in the user's
// data directory, e.g. {"Level": 3, "accepted": 1}.
//
// Every SetInt writes the whole file atomically (a temporary file of its own is written,
// flushed to disk and renamed over the old one), so a crash at any moment, or another process
// writing at the same time, leaves either an old or a new file, never a torn one. A file that
// cannot be read or parsed (also one that is not a regular file: it is never waited on) is
// reported once and treated as empty; it is replaced by the next successful write. A stored
// value that is not a 32-bit whole number (a text, a fraction, a larger number) is reported,
// reads as absent, and is written back as it was, so that nothing in the file is lost, until a
// SetInt of its key replaces it.
//
// A writer killed between creating its temporary and renaming it leaves the temporary behind
// ("<file>.<pid>.XXXXXX", the writer's process id in its name). Opening the store removes every
// temporary of its file whose writer is gone, or that is older than a minute (also those of
// older versions, "<file>.XXXXXX", which carry no process id): at most the temporaries of
// writers still running remain.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Preferences {
  public:
    // Reads `file` if it exists. The folder is created on the first write.
    explicit Preferences(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // Whether the file holds a value for `key` that is not a 32-bit whole number (reported when
    // read, and read as absent).
    bool HoldsOther(std::string_view key) const;
    // Stores and writes through at once. A failed write is reported (once per distinct
    // failure) and keeps the value in memory; returns false then.
    bool SetInt(std::string_view key, int value);
    // Stores several values with one write, so that they reach the file together or not at all.
    bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    void DeleteKey(std::string_view key);
    // Every stored value, by key in key order (a copy: for a record of the device's state).
    std::vector<std::pair<std::string, int>> Entries() const { return {values_.begin(), values_.end()}; }

    const std::filesystem::path& file() const { return file_; }

    // $XDG_DATA_HOME/grapple-arena, or ~/.local/share/grapple-arena.
    static std::filesystem::path DefaultDataDir();

  private:
    bool Write();
    void RemoveStaleTemporaries() const;

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> others_;  // key -> the value's JSON text, kept as read
    std::string lastWriteError_;
};

// The stored value of `key` when it lies in [low, high]; `fallback` when nothing is stored.
// Otherwise (out of range, or not a whole number) it is warned about once, naming the file, the
// key and `expected`, and `fallback` is stored in its place, so the next start reads it quietly.
int ReadCheckedInt(Preferences& preferences, std::string_view key, int low, int high, int fallback,
                   std::string_view expected);

}  // namespace engine
