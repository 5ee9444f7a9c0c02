#pragma once
// The search `tune` runs for one level: the difficulty value whose measured win rate lies within
// the target's tolerance.
//
// Every try plays the same matches (match k has the same seed at every difficulty: common random
// numbers), so two tries differ only by the difficulty, and the search is deterministic. A try
// plays rounds of matches until the binomial error of its rate decides it:
//   clearly off    |rate - target| > tolerance + z * error: the search moves on at once
//   within         |rate - target| <= tolerance and error <= tolerance / 2
//   undecided      at the try's most matches: taken as measured
// The win rate is taken to fall as the difficulty rises. The search starts at `start`, goes to
// the end of the range the rate points to, then narrows the bracket by interpolation (kept away
// from the bracket's ends, so it always shrinks). A target beyond the rate at an end of the range
// is unreachable; the nearest rate found is reported.

#include <functional>
#include <vector>

namespace app {

struct TuneSettings {
    double target = 0.5;  // win rate 0..1
    double tolerance = 0.05;
    float start = 0.5f;  // the first difficulty tried
    float min = 0.0f, max = 1.0f;
    // Every difficulty tried is rounded to this many decimals (the precision the level files keep,
    // and to the same float a level file's text reads back as), so the value written is exactly
    // the value measured: a difference in the last digit replays every match differently, and a fit
    // to digits rounded away would not hold in the file. Below 0: tried as computed.
    int decimals = 3;
    int roundMatches = 20;  // matches per round of a try
    int maxMatches = 200;   // per try
    int maxTries = 8;
    double z = 2.0;  // the stopping rule's width, in standard errors
};

struct TuneTry {
    float difficulty = 0.0f;
    int matches = 0;
    int wins = 0;
    double rate() const { return matches ? static_cast<double>(wins) / matches : 0.0; }
    // The binomial standard error of rate(), from the rate with one win and one loss added (so a
    // rate of 0 or 1 after a few matches is not taken as certain).
    double error() const;
};

enum class TuneOutcome {
    Reached,      // a try within the tolerance
    Unreachable,  // the target lies beyond the rate at an end of the range
    Missed,       // neither, after the most tries
};

struct TuneResult {
    TuneOutcome outcome = TuneOutcome::Missed;
    TuneTry best;  // the try found (Reached), else the one nearest the target
    std::vector<TuneTry> tries;
    int matches = 0;  // over every try
};

// Plays `count` matches at `difficulty`, match indices `first` .. `first + count - 1`, and
// returns how many the player won.
using PlayRound = std::function<int(float difficulty, int first, int count)>;

// One try at `difficulty` with the stopping rule above.
TuneTry Measure(const PlayRound& play, float difficulty, const TuneSettings& settings);

// The search above. `progress` (may be empty) is called after every try.
TuneResult TuneLevel(const PlayRound& play, const TuneSettings& settings,
                     const std::function<void(const TuneTry&)>& progress = {});

const char* OutcomeName(TuneOutcome outcome);  // "reached", "unreachable", "missed"

}  // namespace app
