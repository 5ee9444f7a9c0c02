#include "tune_search.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {
namespace {

double Off(const TuneTry& t, const TuneSettings& s) { return std::abs(t.rate() - s.target); }

bool Within(const TuneTry& t, const TuneSettings& s) {
    if (Off(t, s) > s.tolerance) return false;
    return t.error() <= s.tolerance / 2.0 || t.matches >= s.maxMatches;
}

// The exact quotient of two whole numbers in double, then narrowed: the float that the decimal
// text of the same value reads back as.
float Rounded(float d, const TuneSettings& s) {
    if (s.decimals < 0) return d;
    const double scale = std::pow(10.0, s.decimals);
    return std::clamp(static_cast<float>(std::round(static_cast<double>(d) * scale) / scale), s.min, s.max);
}

}  // namespace

double TuneTry::error() const {
    const double p = (wins + 1.0) / (matches + 2.0);
    return std::sqrt(p * (1.0 - p) / std::max(1, matches));
}

TuneTry Measure(const PlayRound& play, float difficulty, const TuneSettings& s) {
    TuneTry t;
    t.difficulty = difficulty;
    while (t.matches < s.maxMatches) {
        const int count = std::min(s.roundMatches, s.maxMatches - t.matches);
        t.wins += play(difficulty, t.matches, count);
        t.matches += count;
        if (Off(t, s) > s.tolerance + s.z * t.error()) break;  // clearly off
        if (Within(t, s)) break;
    }
    return t;
}

TuneResult TuneLevel(const PlayRound& play, const TuneSettings& s,
                     const std::function<void(const TuneTry&)>& progress) {
    TuneResult result;
    std::optional<TuneTry> easier, harder;  // the bracket: a try won too often, one won too rarely
    float d = Rounded(std::clamp(s.start, s.min, s.max), s);
    auto finish = [&](TuneOutcome outcome) {
        result.outcome = outcome;
        // Unreachable: the end of the range, the nearest the level comes.
        if (outcome == TuneOutcome::Unreachable) {
            result.best = result.tries.back();
            return result;
        }
        result.best = *std::min_element(result.tries.begin(), result.tries.end(),
                                        [&](const auto& a, const auto& b) { return Off(a, s) < Off(b, s); });
        return result;
    };
    for (int k = 0; k < s.maxTries; ++k) {
        const TuneTry t = Measure(play, d, s);
        result.tries.push_back(t);
        result.matches += t.matches;
        if (progress) progress(t);
        if (Within(t, s)) return finish(TuneOutcome::Reached);
        if (t.rate() > s.target) {
            if (d >= s.max) return finish(TuneOutcome::Unreachable);  // too easy even at its hardest
            easier = t;
        } else {
            if (d <= s.min) return finish(TuneOutcome::Unreachable);  // too hard even at its easiest
            harder = t;
        }
        if (easier && harder) {
            const float lo = easier->difficulty, hi = harder->difficulty;
            if (hi - lo < 0.005f) break;  // the rate jumps across the target here
            const double span = easier->rate() - harder->rate();
            const double f = span > 0.0 ? (easier->rate() - s.target) / span : 0.5;
            d = Rounded(lo + static_cast<float>(std::clamp(f, 0.15, 0.85)) * (hi - lo), s);
        } else {
            d = easier ? s.max : s.min;
        }
    }
    return finish(TuneOutcome::Missed);
}

const char* OutcomeName(TuneOutcome outcome) {
    switch (outcome) {
        case TuneOutcome::Reached:
            return "reached";
        case TuneOutcome::Unreachable:
            return "unreachable";
        case TuneOutcome::Missed:
            return "missed";
    }
    return "?";
}

}  // namespace app
