#pragma once
// A simulation split into shards that run anywhere, in any order, and merge into exactly the
// result of the single run.
//
// The plan of a run is fixed by its options alone: match i of level L (i counted within the
// level) keeps the seed it has in the single run, and shard K of N plays the matches with
// i % N == K, so every shard sees every level and no seed depends on N or on --jobs. A shard
// prints JSON lines: first a header, then one line per match it played:
//
//   {"format":"grapple-arena simulate shard","format_version":1,"game_version":"0.1",
//    "data_hash":"…","seed":1,"seed_text":"1","shard":0,"shards":4,"matches_per_level":10,…}
//   {"index":0,"level":0,"seed":1571…,"seed_text":"1571…","result":"win","place":1,…}
//
// Every header field but "shard" must agree between the shards of one run. Seeds are written as
// text as well: they exceed 2^53, which many JSON readers cannot hold as numbers.

#include "engine/core/result.h"
#include "simulated_match.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr const char* kShardFormat = "grapple-arena simulate shard";
inline constexpr int kShardFormatVersion = 1;
inline constexpr int kMaxShards = 100000;

struct Shard {
    int index = 0;  // K, from 0
    int count = 1;  // N
};

// "K/N" with 0 <= K < N <= kMaxShards.
engine::Result<Shard> ParseShard(std::string_view text);

// The shard a scheduler gave this process, and the sentence that says where it came from:
// SLURM_ARRAY_TASK_ID of SLURM_ARRAY_TASK_COUNT (counted from SLURM_ARRAY_TASK_MIN, so that an
// array 1-4 is shards 0..3), or JOB_COMPLETION_INDEX of `count` (--shards; an indexed job does not
// say how many there are). None when no such variable is set; an error for a variable that is not
// a whole number in range, or an index without its count.
struct ScheduledShard {
    Shard shard;
    std::string from;  // "SLURM_ARRAY_TASK_ID=2 of SLURM_ARRAY_TASK_COUNT=4"
};
using Environment = std::function<const char*(const char*)>;
engine::Result<std::optional<ScheduledShard>> ShardFromEnvironment(std::optional<int> count,
                                                                   const Environment& env = std::getenv);

// Whether shard `shard` plays match `matchInLevel` (counted from 0 within its level).
inline bool InShard(const Shard& shard, int matchInLevel) { return matchInLevel % shard.count == shard.index; }

// One match line of a shard: its index in the whole run's plan and every field of its result,
// exactly (the summary is computed from them again when merging).
std::string ShardMatchLine(std::size_t index, const MatchResult& r);

// `simulate merge FILE...`: checks that the files are the shards of one run, all of them, each
// once, and prints what the single run prints (per-match lines and the per-level table, or their
// JSON). Returns the exit code: 0, 1 when a merged match failed (as the single run), 2 for files
// that do not fit together (each problem one line naming the file and the field or the shard).
struct MergeOptions {
    std::vector<std::filesystem::path> files;
    bool json = false;
    std::filesystem::path report;  // an HTML page of the merged results; empty: none
};
int SimulateMerge(const MergeOptions& merge);

}  // namespace app
