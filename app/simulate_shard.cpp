/*
 * Works out which shard of a simulation a process plays, writes a shard's match lines, and merges
 * shard files back into one run. A match is identified by its plan index: the position of its
 * level in the header's list times the matches per level, plus its number within the level.
 * SimulateMerge reads the files through ReadShard and ReadMatch, compares their headers, then
 * checks that each shard and each match is present once. Results reach standard output after those
 * checks have passed, in plan order, through the printing functions that simulate_report.h
 * declares.
 */
#include "simulate_shard.h"

#include "html_report.h"
#include "option_checks.h"
#include "simulate_report.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Dumping the path as a JSON string adds the quotes and escapes quotes and line breaks inside it,
// so an error stays on one line.
std::string Quoted(const std::filesystem::path& file) { return Json(file.string()).dump(); }

// An unset variable is passed on as empty text, since a std::string_view or std::string cannot be
// made from null. The result is narrowed to int, so callers must pass a max that fits one.
engine::Result<int> WholeVariable(const Environment& env, const char* name, std::int64_t min, std::int64_t max) {
    const char* text = env(name);
    auto value = options::ParseWholeNumber(text ? text : "", min, max);
    if (!value) return engine::Error{std::string(name) + ": " + value.error().message};
    return static_cast<int>(*value);
}

// A field of a line read back: present and of the kind expected, or an error that names it.
struct Fields {
    // A reference, not a copy: the parsed object must outlive the Fields made from it.
    const Json& json;
    std::string where;  // "\"shard-1.jsonl\" line 4"

    // Accepts JSON integers alone: 3.0 and "3" are both refused. The bounds include min and max,
    // and the kind is tested before get() because get() throws on a text.
    engine::Result<std::int64_t> Whole(const char* name, std::int64_t min, std::int64_t max) const {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_number_integer() || it->get<std::int64_t>() < min ||
            it->get<std::int64_t>() > max)
            return Expected(name, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return it->get<std::int64_t>();
    }
    // Takes whole and fractional numbers alike and checks no range.
    engine::Result<double> Number(const char* name) const {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_number()) return Expected(name, "a number");
        return it->get<double>();
    }
    engine::Result<std::string> Text(const char* name) const {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_string()) return Expected(name, "a text");
        return it->get<std::string>();
    }
    // Shows the found value as JSON, so a text "3" appears with its quotes and can be told from
    // the number 3.
    engine::Error Expected(const char* name, const std::string& what) const {
        const auto it = json.find(name);
        return engine::Error{where + ": field \"" + name + "\": expected " + what + ", got " +
                             (it == json.end() ? std::string("nothing") : it->dump())};
    }
};

struct ShardFile {
    std::filesystem::path file;
    Json header;
    Shard shard;
    std::vector<std::pair<std::size_t, MatchResult>> matches;  // plan index, result
};

// Reads back what ShardMatchLine writes, so field names and kinds must change in both together.
// The plan index comes out through a parameter because it is stored beside the MatchResult, not in
// it. The first field that does not fit ends the reading.
engine::Result<MatchResult> ReadMatch(const Fields& f, std::size_t& index) {
    MatchResult r;
    // The size of the plan is not known here, so this bound is loose; SimulateMerge compares the
    // index with the real total.
    const auto idx = f.Whole("index", 0, std::int64_t(1) << 40);
    const auto level = f.Whole("level", 0, 1000000);
    // The seed is taken from its text form, and the numeric "seed" field is not read.
    const auto seedText = f.Text("seed_text");
    if (!idx) return idx.error();
    if (!level) return level.error();
    if (!seedText) return seedText.error();
    const auto seed = options::ParseSeed(*seedText);
    if (!seed) return engine::Error{f.where + ": field \"seed_text\": " + seed.error().message};
    index = static_cast<std::size_t>(*idx);
    r.level = static_cast<int>(*level);
    r.seed = *seed;
    // A failed match carries no score fields, so reading stops here. An empty reason is refused
    // because an empty failure string would make the match count as played.
    if (f.json.contains("error")) {
        const auto why = f.Text("error");
        if (!why) return why.error();
        r.failure = *why;
        if (r.failure.empty()) return f.Expected("error", "the reason the match failed");
        return r;
    }
    const auto result = f.Text("result");
    if (!result || (*result != "win" && *result != "loss")) return f.Expected("result", "\"win\" or \"loss\"");
    r.won = *result == "win";
    // Pairs each field name with the member it fills. The pointers lead into r, which is still
    // being built.
    for (auto [name, into] : {std::pair{"place", &r.place}, std::pair{"player_side", &r.playerSideScore},
                              std::pair{"enemies", &r.enemyScore}, std::pair{"knock_outs", &r.knockOuts}}) {
        const auto v = f.Whole(name, 0, 1000000);
        if (!v) return v.error();
        *into = static_cast<int>(*v);
    }
    const auto seconds = f.Number("seconds");
    // The field is required even when nobody scored: it then holds a negative number, which Number
    // lets through.
    const auto first = f.Number("first_score_seconds");
    if (!seconds) return seconds.error();
    if (!first) return first.error();
    r.seconds = *seconds;
    r.firstScoreSeconds = *first;
    return r;
}

// Reads the header line, then one match per line, and gives up at the first problem, so a file
// adds at most one error to the merge. Matches that are repeated or belong elsewhere are kept,
// because judging them needs the whole plan.
engine::Result<ShardFile> ReadShard(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return engine::Error{Quoted(file) + ": cannot read the file"};
    ShardFile shard{file, {}, {}, {}};
    std::string line;
    if (!std::getline(in, line)) return engine::Error{Quoted(file) + ": empty (expected a shard header line)"};
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // fails the next test.
    shard.header = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    // The object test has to come first, since value() throws on anything else.
    if (!shard.header.is_object() || shard.header.value("format", "") != kShardFormat)
        return engine::Error{Quoted(file) +
                             ": not a shard of a simulation (its first line is not a shard header; "
                             "shards are what simulate --shard K/N prints)"};
    const Fields header{shard.header, Quoted(file) + " line 1"};
    // Checked before the remaining fields, so that a file in another format is reported as such
    // and not as one with a bad field.
    const auto version = header.Whole("format_version", 0, 1 << 30);
    if (!version) return version.error();
    if (*version != kShardFormatVersion)
        return engine::Error{Quoted(file) + ": shard format version " + std::to_string(*version) + ", expected " +
                             std::to_string(kShardFormatVersion) + " (made by another version of the game)"};
    // The count is read first because it limits the index: with 4 shards the index may be 0 to 3.
    const auto count = header.Whole("shards", 1, kMaxShards);
    if (!count) return count.error();
    const auto index = header.Whole("shard", 0, *count - 1);
    if (!index) return index.error();
    shard.shard = {static_cast<int>(*index), static_cast<int>(*count)};

    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const Json json = Json::parse(line, nullptr, false);
        const std::string where = Quoted(file) + " line " + std::to_string(number);
        // A last line cut off in the middle of writing is no longer valid JSON and ends up here.
        if (!json.is_object())
            return engine::Error{where + ": expected a JSON object (one match), got \"" + line + "\""};
        std::size_t at = 0;
        auto match = ReadMatch(Fields{json, where}, at);
        if (!match) return match.error();
        shard.matches.emplace_back(at, std::move(*match));
    }
    return shard;
}

// The header without the field that differs between shards by design.
Json Common(Json header) {
    header.erase("shard");
    return header;
}

std::string ShardName(int index, int count) { return std::to_string(index) + "/" + std::to_string(count); }

}  // namespace

engine::Result<Shard> ParseShard(std::string_view text) {
    const auto slash = text.find('/');
    // One message serves a missing slash, a bad count and a bad index, and it quotes the whole
    // text given.
    const auto bad = [&] {
        return engine::Error{"expected K/N: shard K (from 0) of N shards, 0 <= K < N <= " + std::to_string(kMaxShards) +
                             ", got \"" + std::string(text) + "\""};
    };
    if (slash == std::string_view::npos) return bad();
    // N is parsed before K because it sets K's upper limit: in "3/4" K may be 0 to 3, so "4/4" is
    // refused.
    const auto count = options::ParseWholeNumber(text.substr(slash + 1), 1, kMaxShards);
    if (!count) return bad();
    const auto index = options::ParseWholeNumber(text.substr(0, slash), 0, *count - 1);
    if (!index) return bad();
    return Shard{static_cast<int>(*index), static_cast<int>(*count)};
}

engine::Result<std::optional<ScheduledShard>> ShardFromEnvironment(std::optional<int> count, const Environment& env) {
    // Slurm's variables win when both schedulers' are set, and `count` plays no part in this
    // branch.
    if (env("SLURM_ARRAY_TASK_ID")) {
        const auto total = WholeVariable(env, "SLURM_ARRAY_TASK_COUNT", 1, kMaxShards);
        if (!total) return total.error();
        // Without a minimum the array is taken to start at 0.
        const auto min = env("SLURM_ARRAY_TASK_MIN") ? WholeVariable(env, "SLURM_ARRAY_TASK_MIN", 0, 1 << 30)
                                                     : engine::Result<int>(0);
        if (!min) return min.error();
        // For an array 1-4, min is 1 and total is 4, so ids 1 to 4 pass and id 3 becomes shard 2
        // of 4. An array with gaps, such as ids 1, 3, 5, 7, has the same total, and its id 5 is
        // refused. The largest possible bound, 2^30 + 99999, still fits the int that WholeVariable
        // returns.
        const auto id = WholeVariable(env, "SLURM_ARRAY_TASK_ID", *min, std::int64_t(*min) + *total - 1);
        if (!id) return id.error();
        return std::optional<ScheduledShard>(ScheduledShard{{*id - *min, *total},
                                                            "SLURM_ARRAY_TASK_ID=" + std::to_string(*id) +
                                                                " of SLURM_ARRAY_TASK_COUNT=" + std::to_string(*total) +
                                                                (*min ? " from " + std::to_string(*min) : "")});
    }
    if (env("JOB_COMPLETION_INDEX")) {
        if (!count)
            return engine::Error{
                "JOB_COMPLETION_INDEX is set: expected --shards N too (an indexed job does not say "
                "how many shards there are)"};
        // The index counts from 0, so it is used as the shard number unchanged.
        const auto id = WholeVariable(env, "JOB_COMPLETION_INDEX", 0, *count - 1);
        if (!id) return id.error();
        return std::optional<ScheduledShard>(ScheduledShard{
            {*id, *count}, "JOB_COMPLETION_INDEX=" + std::to_string(*id) + " of --shards " + std::to_string(*count)});
    }
    // No scheduler variable is a normal outcome, told apart from an error by the empty optional
    // inside a successful result.
    return std::optional<ScheduledShard>();
}

// The counterpart of ReadMatch. Times are not rounded as MatchJson rounds them, and the JSON
// library prints doubles with enough digits to read back as the same value.
std::string ShardMatchLine(std::size_t index, const MatchResult& r) {
    Json j;
    j["index"] = index;
    j["level"] = r.level;
    j["seed"] = r.seed;
    j["seed_text"] = std::to_string(r.seed);
    if (!r.failure.empty()) {
        j["error"] = r.failure;
        return j.dump();
    }
    j["result"] = r.won ? "win" : "loss";
    j["place"] = r.place;
    j["player_side"] = r.playerSideScore;
    j["enemies"] = r.enemyScore;
    j["knock_outs"] = r.knockOuts;
    j["seconds"] = r.seconds;  // exactly: the merged summary is computed from these again
    // Written even when negative, because ReadMatch requires the field.
    j["first_score_seconds"] = r.firstScoreSeconds;
    return j.dump();
}

// Checks in stages: files and headers, then the set of shards, then the matches. Each stage
// gathers its errors and the function returns before the next if there are some, because later
// stages rely on what earlier ones established.
int SimulateMerge(const MergeOptions& merge) {
    std::vector<std::string> errors;
    std::vector<ShardFile> shards;
    for (const auto& file : merge.files) {
        auto shard = ReadShard(file);
        if (!shard)
            errors.push_back(shard.error().message);
        else
            shards.push_back(std::move(*shard));
    }
    // The headers agree, but for the shard's own number.
    if (!shards.empty()) {
        // The first file that could be read serves as the reference for the others, itself
        // included.
        const Json first = Common(shards.front().header);
        for (const ShardFile& s : shards) {
            const Json mine = Common(s.header);
            // Taking the keys of both headers finds a field that either side lacks; it is then
            // reported as "nothing".
            std::set<std::string> keys;
            for (const auto& [key, value] : first.items()) keys.insert(key);
            for (const auto& [key, value] : mine.items()) keys.insert(key);
            for (const std::string& key : keys) {
                // Asking contains() first matters: operator[] on a const JSON object must not be
                // given a missing key.
                const std::string a = first.contains(key) ? first[key].dump() : "nothing";
                const std::string b = mine.contains(key) ? mine[key].dump() : "nothing";
                if (a != b)
                    errors.push_back(Quoted(s.file) + ": header field \"" + key + "\" is " + b + ", but " +
                                     Quoted(shards.front().file) + " has " + a +
                                     " (the shards of one run agree on everything but \"shard\")");
            }
        }
    }
    if (!errors.empty() || shards.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "simulate merge: %s\n", e.c_str());
        if (shards.empty() && errors.empty()) std::fprintf(stderr, "simulate merge: expected shard files\n");
        return kExitBadInput;
    }

    // Every shard once.
    const Json& header = shards.front().header;
    // Any header would do here, since "shards" is among the fields just found equal.
    const int count = shards.front().shard.count;
    // Holds pointers into `shards`, which must not grow or move from here on.
    std::map<int, const ShardFile*> byIndex;
    for (const ShardFile& s : shards) {
        // emplace leaves an existing entry alone, so `it` points to the file that claimed this
        // shard first, and the message can name both.
        const auto [it, fresh] = byIndex.emplace(s.shard.index, &s);
        if (!fresh)
            errors.push_back(Quoted(s.file) + ": shard " + ShardName(s.shard.index, count) + " again (also in " +
                             Quoted(it->second->file) + ")");
    }
    // With a count of 4 and files for shards 0, 1 and 3, this becomes "2/4".
    std::string missing;
    for (int k = 0; k < count; ++k)
        if (!byIndex.count(k)) missing += (missing.empty() ? "" : ", ") + ShardName(k, count);
    if (!missing.empty())
        errors.push_back("missing shards: " + missing + " (each of the " + std::to_string(count) +
                         " shards' files is needed once)");

    // Every match of the plan once, from the shard that plays it.
    const Fields fields{header, Quoted(shards.front().file) + " line 1"};
    // Both header fields are tested before returning, so problems with either are reported
    // together with missing or repeated shards.
    const auto perLevel = fields.Whole("matches_per_level", 1, 1000000);
    const auto levels = header.find("levels");
    if (!perLevel) errors.push_back(perLevel.error().message);
    if (levels == header.end() || !levels->is_array() || levels->empty())
        errors.push_back(fields.Expected("levels", "the levels played, a list of whole numbers").message);
    if (!errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "simulate merge: %s\n", e.c_str());
        return kExitBadInput;
    }
    const std::size_t m = static_cast<std::size_t>(*perLevel);
    const std::size_t total = m * levels->size();
    // One slot per match in plan order. Filling slots by index restores the single run's order,
    // whatever order the files were given in.
    std::vector<std::optional<MatchResult>> results(total);
    for (const ShardFile& s : shards) {
        std::size_t lacking = 0;
        std::string firstLacking;
        // Tracking repeats per file is enough: shard numbers are distinct by now, and InShard
        // gives each match to a single shard, so two files cannot both fill a slot.
        std::vector<bool> seen(total);
        for (const auto& [index, r] : s.matches) {
            // With 10 matches per level, index 23 is match 3 of the third level, and with 4 shards
            // it belongs to shard 3. The range test comes first because index also selects
            // elements of seen, results and levels below.
            if (index >= total || !InShard(s.shard, static_cast<int>(index % m))) {
                errors.push_back(Quoted(s.file) + ": match " + std::to_string(index) + " does not belong to shard " +
                                 ShardName(s.shard.index, count) + " of a run of " + std::to_string(total) +
                                 " matches");
                continue;
            }
            if (seen[index]) {
                errors.push_back(Quoted(s.file) + ": match " + std::to_string(index) + " twice");
                continue;
            }
            // The division gives a position in the list, not the level itself: with levels [0, 2,
            // 5] and 10 matches each, index 23 is at position 2, which is level 5.
            const Json& level = (*levels)[index / m];
            if (!level.is_number_integer() || level.get<int>() != r.level) {
                errors.push_back(Quoted(s.file) + ": match " + std::to_string(index) + " is of level " +
                                 std::to_string(r.level) + ", but the header's levels put level " + level.dump() +
                                 " there");
                continue;
            }
            // Reached after every check, so a refused match is not marked and also counts as
            // lacking below.
            seen[index] = true;
            results[index] = r;
        }
        // The counter stands last in the condition, so it grows for the shard's own unseen matches
        // alone, and the first of them is named. Shard 1 of 4 plays matches 1, 5 and 9 of each 10;
        // over three levels, a file that stops after match 5 of the first level lacks 7, starting
        // with match 9.
        for (std::size_t index = 0; index < total; ++index)
            if (InShard(s.shard, static_cast<int>(index % m)) && !seen[index] && lacking++ == 0)
                firstLacking = "match " + std::to_string(index % m) + " of level " + (*levels)[index / m].dump();
        if (lacking > 0)
            errors.push_back(Quoted(s.file) + ": shard " + ShardName(s.shard.index, count) + " lacks " +
                             std::to_string(lacking) + " of its matches, the first " + firstLacking +
                             " (was it cut short?)");
    }
    // Past this point every slot in results is filled, because each shard is present and lacks
    // nothing. The loop below depends on that when it dereferences without a test.
    if (!errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "simulate merge: %s\n", e.c_str());
        return kExitBadInput;
    }

    // What the single run prints.
    std::vector<MatchResult> all;
    all.reserve(total);
    for (const auto& r : results) {
        all.push_back(*r);
        std::printf("%s\n", (merge.json ? MatchJson(*r) : MatchLine(*r)).c_str());
    }
    // The page is written after the match lines and before the summary, so if writing fails the
    // run ends with kExitRuntime and prints no summary.
    if (!merge.report.empty()) {
        ReportHeader page;
        page.title = "Simulation report";
        for (const auto& [key, value] : Common(header).items())
            if (key != "format" && key != "format_version" && key != "seed_text")
                page.facts.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        page.facts.emplace_back("merged from", std::to_string(shards.size()) + " shards");
        if (auto error = WriteHtmlReport(
                merge.report,
                HtmlReport(page, {{header.value("pilot_name", header.value("pilot", std::string("?"))), all}}))) {
            std::fprintf(stderr, "simulate merge: --report: %s\n", error->c_str());
            return kExitRuntime;
        }
    }
    // The name shown falls back from "pilot_name" to "pilot" and then to "?", so a header with
    // neither can still be merged. EndOfRun computes the summary afresh from the matches and
    // returns kExitRuntime if one of them had failed in its shard.
    return EndOfRun(all, merge.json, header.value("pilot_name", header.value("pilot", std::string("?"))));
}

}  // namespace app
