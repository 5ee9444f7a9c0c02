#pragma once
// The replay file: one match as its starting point and the input that reached the game in each
// frame, with checkpoints of the match's state every second so that a replay can say where it
// stopped agreeing. The byte layout is docs/replay-format.md; this header is its C++ form.
//
// Reading never trusts the file: every block carries a CRC-32, every count and value is checked
// against what the game accepts, and a fault is one error naming the file, the place and what was
// expected. Writing is split from I/O: the recorder appends records to a byte buffer and hands
// whole blocks to a sink.

#include "engine/core/result.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace app {

inline constexpr char kReplayMagic[8] = {'G', 'A', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint16_t kReplayFormatVersion = 1;
inline constexpr const char* kReplayExtension = ".replay";
// Characters a checkpoint holds at most (a level far more crowded than any shipped one).
inline constexpr std::size_t kReplayMaxCharacters = 64;
// The largest file the reader opens (about three hours of constant dragging).
inline constexpr std::uintmax_t kReplayMaxFileBytes = 64u << 20;

// The world clock at the moment the match's scene was built (engine/core/clock.h), restored
// bit for bit before a replay builds it again: waits and physics steps then fall on the same
// frames.
struct ReplayClock {
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
    std::int64_t physicsStepCount = 0;
    double physicsAccumulator = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
};

struct ReplayHeader {
    std::uint16_t formatVersion = kReplayFormatVersion;
    std::string gameVersion;
    std::string dataHash;                    // DesignerDataHash of the assets it was played on
    std::string platform;                    // operating system and processor, e.g. "linux-x86_64"
    std::string buildFlags;                  // compiler and the flags that decide floating point
    std::uint64_t seed = 0;                  // the random source's seed as the match's scene was built
    std::int32_t level = 0;                  // the level played, counted from 0
    std::optional<std::int32_t> debugLevel;  // the running application's debug override
    std::int32_t sceneIndex = 1;             // build index of the match's scene
    glm::vec2 screenSize{1080.0f, 1920.0f};  // pixels, at the start
    ReplayClock clock;
    std::int64_t recordedAt = 0;  // seconds since 1970 (UTC)
    // The device's preferences as the match began (level, terms, tutorial, the player's settings).
    std::vector<std::pair<std::string, std::int32_t>> preferences;
};

enum class ReplayPointerPhase : std::uint8_t { Down = 0, Move = 1, Up = 2 };

struct ReplayPointer {
    ReplayPointerPhase phase = ReplayPointerPhase::Down;
    std::int16_t pointerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
};

// One frame's input, as it reached the game before the frame ran. Events are ranges of the
// replay's pools.
struct ReplayFrame {
    float dt = 0.0f;                      // the frame's length in seconds, before the time scale
    std::optional<float> timeScale;       // set when it changed (0: paused or out of focus)
    std::optional<glm::vec2> screenSize;  // set when it changed
    std::uint32_t firstPointer = 0, pointerCount = 0;
    std::uint32_t firstKey = 0, keyCount = 0;
};

// What a checkpoint holds of one character (in the game root's spawn order).
struct ReplayCharacterState {
    glm::vec3 position{0.0f};
    std::uint32_t detail = 0;  // a hash of its facing and its hook head's place and flight
    std::uint8_t state = 0;    // its state machine's state
    std::int16_t score = 0;
    bool inPlay = false;  // its body shown (not knocked out)
    bool operator==(const ReplayCharacterState&) const = default;
};

struct ReplayCheckpoint {
    std::uint32_t frame = 0;      // after this frame of the recording (1 = the first)
    double time = 0.0;            // game seconds since the match's scene was built
    std::uint64_t matchHash = 0;  // the match state and the leaderboard's order
    std::uint8_t characterCount = 0;
    std::array<ReplayCharacterState, kReplayMaxCharacters> characters{};
};

struct ReplayCatch {
    std::uint32_t frame = 0;
    std::uint8_t thrower = 0, victim = 0;  // indices in spawn order
    float distance = 0.0f;                 // between the two as the hook caught, world units
    bool byPlayer = false;
};

struct ReplayEnd {
    std::uint32_t frames = 0;
    bool finished = false;  // the level ended (false: the player left the match)
    bool won = false;
    std::int16_t place = 0;  // the player's, 1 = first
    std::int16_t playerScore = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayPointer> pointers;
    std::vector<char> keys;
    std::vector<ReplayCheckpoint> checkpoints;  // in frame order
    std::vector<ReplayCatch> catches;           // in frame order
    std::optional<ReplayEnd> end;               // none: the recording stops without one
    std::string cutShort;                       // a warning when the file ends inside a block (the rest was read)

    // The catch a clip shows by default: the player's from furthest away, else the furthest of
    // the match; none without catches.
    std::optional<ReplayCatch> BestCatch() const;
    // Game seconds from the match's start to the end of frame `frame` (1-based).
    double SecondsAt(std::uint32_t frame) const;
    double seconds() const { return SecondsAt(static_cast<std::uint32_t>(frames.size())); }
    // The player's score at the end (of the end record, else of the last checkpoint).
    int playerScore(int playerIndex) const;
};

// ---- writing ----

// Appends little-endian values to a byte buffer (which it never shrinks).
class ReplayWriter {
  public:
    explicit ReplayWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void F32(float v);
    void F64(double v);
    void Str(const std::string& s);  // u16 length, then the bytes (longer strings are cut)

  private:
    std::vector<std::uint8_t>& out_;
};

// Record tags. Values below kReplayTagCheckpoint are frames: the tag's bits say which of a
// frame's fields follow.
enum ReplayFrameBits : std::uint8_t {
    kFrameHasDt = 1,
    kFrameHasTimeScale = 2,
    kFrameHasScreen = 4,
    kFrameHasPointers = 8,
    kFrameHasKeys = 16,
};
inline constexpr std::uint8_t kReplayTagCheckpoint = 0x40;
inline constexpr std::uint8_t kReplayTagCatch = 0x41;
inline constexpr std::uint8_t kReplayTagEnd = 0x42;

// The file's first bytes and its header block.
void WriteReplayStart(const ReplayHeader& header, std::vector<std::uint8_t>& out);
void WriteCheckpoint(const ReplayCheckpoint& checkpoint, ReplayWriter& out);
void WriteCatch(const ReplayCatch& c, ReplayWriter& out);
void WriteEnd(const ReplayEnd& end, ReplayWriter& out);
// Frames the records in `payload` as one block (length, CRC-32, bytes) appended to `out`.
void AppendBlock(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& out);

// ---- reading ----

// `name` names the file in errors.
engine::Result<Replay> ParseReplay(std::span<const std::uint8_t> bytes, const std::string& name);
engine::Result<Replay> ReadReplayFile(const std::filesystem::path& file);

// The platform and build flags of this program, as a replay header records them.
std::string ReplayPlatform();
std::string ReplayBuildFlags();

}  // namespace app
