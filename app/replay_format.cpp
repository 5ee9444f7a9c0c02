/*
 * Turns a replay into bytes and back. The file is a magic, a format version and a run of blocks,
 * each with a length, a checksum and a payload; the first block holds the header and later ones
 * hold tagged records. WriteReplayStart, the record writers and AppendBlock produce this layout,
 * and ParseReplay verifies a block before a bounds-checked Reader decodes it. Both sides must
 * agree on the order and width of the fields, since nothing in the file names them. The functions
 * at the end answer questions about a loaded replay and describe the platform and build.
 */
#include "replay_format.h"

#include "engine/core/file_read.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace app {
namespace {

// ReplayWriter puts the low byte first, while Reader copies bytes straight into values. The two
// agree only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the replay format is written as the machine holds it");

std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
    // The inner call gives zlib's starting value. An empty payload has checksum 0.
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// Reads little-endian values; the first overrun or bad value sets the error and every later
// read returns zeros.
class Reader {
  public:
    // The bytes are borrowed and must outlive the reader. `where` opens each error message.
    Reader(std::span<const std::uint8_t> bytes, std::string where) : bytes_(bytes), where_(std::move(where)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // A failed read does not move the position, so a loop on atEnd() must also test ok() or it may
    // never finish.
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::size_t pos() const { return pos_; }
    void Fail(const std::string& what) {
        // Keeps the first error, as later ones may merely follow from it. The prefix makes the
        // text non-empty, which is what ok() relies on.
        if (error_.empty()) error_ = where_ + ": " + what;
    }

    template <class T>
    T Raw(const char* what) {
        T v{};
        if (!ok()) return v;
        // Subtracting cannot wrap, because the position never passes the size.
        if (bytes_.size() - pos_ < sizeof(T)) {
            Fail(std::string("ends inside ") + what);
            return v;
        }
        // Copied rather than cast, since a value can start at any byte and may be misaligned.
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::uint8_t U8(const char* what) { return Raw<std::uint8_t>(what); }
    std::uint16_t U16(const char* what) { return Raw<std::uint16_t>(what); }
    std::uint32_t U32(const char* what) { return Raw<std::uint32_t>(what); }
    std::uint64_t U64(const char* what) { return Raw<std::uint64_t>(what); }
    // Signed values travel as their unsigned bit pattern: eight bytes of 0xFF read back as -1.
    std::int64_t I64(const char* what) { return static_cast<std::int64_t>(U64(what)); }
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }
    // A finite float in [min, max].
    float F32(const char* what, float min, float max) {
        const float v = Raw<float>(what);
        // NaN and infinity are refused along with values out of range. The bad value is still
        // returned, so callers must look at ok() before they keep it.
        if (ok() && !(std::isfinite(v) && v >= min && v <= max)) {
            char text[160];
            std::snprintf(text, sizeof text, "%s: expected a number from %g to %g, got %g", what,
                          static_cast<double>(min), static_cast<double>(max), static_cast<double>(v));
            Fail(text);
        }
        return v;
    }
    double F64(const char* what, double min, double max) {
        const double v = Raw<double>(what);
        if (ok() && !(std::isfinite(v) && v >= min && v <= max)) {
            char text[160];
            std::snprintf(text, sizeof text, "%s: expected a number from %g to %g, got %g", what, min, max, v);
            Fail(text);
        }
        return v;
    }
    std::string Str(const char* what) {
        // A string is a 16-bit length and then its bytes, without a terminator: "abc" is stored as
        // 03 00 61 62 63.
        const std::uint16_t n = U16(what);
        if (!ok()) return {};
        if (bytes_.size() - pos_ < n) {
            Fail(std::string("ends inside ") + what);
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::string where_;
    std::size_t pos_ = 0;
    std::string error_;
};

constexpr float kMaxScreen = 16384.0f;
constexpr double kMaxSeconds = 1e7;  // game seconds: far beyond any session

// Must mirror the payload written by WriteReplayStart, field by field. The format version is not
// part of that payload, so ParseReplay puts it back afterwards.
ReplayHeader ReadHeader(Reader& r) {
    ReplayHeader h;
    h.gameVersion = r.Str("the game version");
    h.dataHash = r.Str("the designer data's fingerprint");
    h.platform = r.Str("the platform");
    h.buildFlags = r.Str("the build flags");
    h.seed = r.U64("the seed");
    h.level = r.I32("the level");
    if (r.ok() && h.level < 0) r.Fail("the level: expected 0 or more, got " + std::to_string(h.level));
    const std::int32_t debug = r.I32("the debug level");
    // The writer stores -1 when there is no debug level; a negative number leaves it unset here.
    if (debug >= 0) h.debugLevel = debug;
    h.sceneIndex = r.I32("the scene's build index");
    h.screenSize.x = r.F32("the screen's width", 1.0f, kMaxScreen);
    h.screenSize.y = r.F32("the screen's height", 1.0f, kMaxScreen);
    h.clock.time = r.F64("the clock's time", 0.0, kMaxSeconds);
    h.clock.unscaledTime = r.F64("the clock's unscaled time", 0.0, kMaxSeconds);
    h.clock.frameCount = r.I64("the clock's frame count");
    h.clock.physicsStepCount = r.I64("the clock's physics steps");
    h.clock.physicsAccumulator = r.F64("the clock's physics accumulator", 0.0, 1.0);
    h.clock.timeScale = r.F32("the clock's time scale", 0.0f, 100.0f);
    h.clock.fixedDeltaTime = r.F32("the clock's physics step", 0.001f, 1.0f);
    h.clock.deltaTime = r.F32("the clock's frame time", 0.0f, 100.0f);
    h.clock.unscaledDeltaTime = r.F32("the clock's unscaled frame time", 0.0f, 1.0f);
    h.recordedAt = r.I64("the recording's date");
    const std::uint16_t prefs = r.U16("the preferences");
    // Testing ok() ends the loop at the first failed read, so a wrong count cannot keep adding
    // empty preferences.
    for (std::uint16_t i = 0; i < prefs && r.ok(); ++i) {
        std::string key = r.Str("a preference's name");
        const std::int32_t value = r.I32("a preference's value");
        h.preferences.emplace_back(std::move(key), value);
    }
    return h;
}

// Reads the records of one block into `replay`.
void ReadRecords(Reader& r, Replay& replay) {
    while (r.ok() && !r.atEnd()) {
        const std::uint8_t tag = r.U8("a record");
        // `replay` is carried from block to block, so this also catches a record in a later block.
        if (replay.end) {
            r.Fail("a record after the end of the match");
            return;
        }
        // For a frame, the tag itself is the set of flags that tells which fields follow. Tag 0 is
        // a whole frame in one byte: the same time step as before and nothing else.
        if (tag < kReplayTagCheckpoint) {
            // Five flag bits are known. Another set bit would mean a field of unknown length,
            // after which nothing could be read correctly.
            if (tag & ~0x1Fu) {
                r.Fail("a frame with unknown fields (tag " + std::to_string(tag) + ")");
                return;
            }
            ReplayFrame f;
            // A step is stored when it changes. With 0.016 in the header and 0.02 stored on the
            // second of three frames, the steps are 0.016, 0.02 and 0.02. The previous frame may
            // come from an earlier block, so blocks cannot be decoded alone or out of order.
            f.dt = replay.frames.empty() ? replay.header.clock.unscaledDeltaTime : replay.frames.back().dt;
            if (tag & kFrameHasDt) f.dt = r.F32("a frame's time step", 0.0f, 1.0f);
            // Unlike the time step, a missing scale stays unset; SecondsAt carries the last one
            // forward.
            if (tag & kFrameHasTimeScale) f.timeScale = r.F32("a frame's time scale", 0.0f, 100.0f);
            if (tag & kFrameHasScreen) {
                glm::vec2 s;
                s.x = r.F32("a frame's screen width", 1.0f, kMaxScreen);
                s.y = r.F32("a frame's screen height", 1.0f, kMaxScreen);
                f.screenSize = s;
            }
            if (tag & kFrameHasPointers) {
                const std::uint16_t n = r.U16("a frame's pointer events");
                // The events of all frames share one list, and a frame keeps its start and count.
                // If 5 events are held already, a frame with 2 gets start 5 and owns events 5 and
                // 6.
                f.firstPointer = static_cast<std::uint32_t>(replay.pointers.size());
                f.pointerCount = n;
                for (std::uint16_t i = 0; i < n && r.ok(); ++i) {
                    ReplayPointer p;
                    const std::uint8_t phase = r.U8("a pointer event");
                    if (r.ok() && phase > 2)
                        r.Fail("a pointer event's phase: expected 0 to 2, got " + std::to_string(phase));
                    p.phase = static_cast<ReplayPointerPhase>(phase);
                    // Read as unsigned and cast back, so a negative pointer number survives:
                    // 0xFFFF becomes -1.
                    p.pointerId = static_cast<std::int16_t>(r.U16("a pointer event's pointer"));
                    p.position.x = r.F32("a pointer event's x", -kMaxScreen, kMaxScreen);
                    p.position.y = r.F32("a pointer event's y", -kMaxScreen, kMaxScreen);
                    replay.pointers.push_back(p);
                }
            }
            if (tag & kFrameHasKeys) {
                const std::uint16_t n = r.U16("a frame's keys");
                // Keys use the same shared list with a start and a count.
                f.firstKey = static_cast<std::uint32_t>(replay.keys.size());
                f.keyCount = n;
                for (std::uint16_t i = 0; i < n && r.ok(); ++i) {
                    const std::uint8_t key = r.U8("a key");
                    // Below 128 a code fits in a char whether char is signed or not.
                    if (r.ok() && key >= 128) r.Fail("a key: expected an ASCII code, got " + std::to_string(key));
                    replay.keys.push_back(static_cast<char>(key));
                }
            }
            // A frame is kept only if all its fields were read.
            if (r.ok()) replay.frames.push_back(f);
            continue;
        }
        // Other records carry the number of frames before them, which must equal the number read
        // so far: a checkpoint of frame 120 has to stand after exactly 120 frames. A lost or
        // repeated frame shows up here.
        const auto frames = static_cast<std::uint32_t>(replay.frames.size());
        const auto checkFrame = [&](std::uint32_t frame, const char* what) {
            if (r.ok() && frame != frames)
                r.Fail(std::string(what) + " of frame " + std::to_string(frame) + " stands after frame " +
                       std::to_string(frames));
        };
        switch (tag) {
            case kReplayTagCheckpoint: {
                ReplayCheckpoint c;
                c.frame = r.U32("a checkpoint");
                checkFrame(c.frame, "a checkpoint");
                c.time = r.F64("a checkpoint's time", 0.0, kMaxSeconds);
                c.matchHash = r.U64("a checkpoint's match state");
                c.characterCount = r.U8("a checkpoint's characters");
                // Must come before the loop, which writes into an array of fixed size; the loop's
                // ok() test then keeps an oversized count from being used.
                if (r.ok() && c.characterCount > kReplayMaxCharacters)
                    r.Fail("a checkpoint's characters: expected at most " + std::to_string(kReplayMaxCharacters) +
                           ", got " + std::to_string(c.characterCount));
                for (std::uint8_t i = 0; i < c.characterCount && r.ok(); ++i) {
                    ReplayCharacterState& s = c.characters[i];
                    s.position.x = r.F32("a character's x", -1e9f, 1e9f);
                    s.position.y = r.F32("a character's y", -1e9f, 1e9f);
                    s.position.z = r.F32("a character's z", -1e9f, 1e9f);
                    s.detail = r.U32("a character's facing and hook");
                    s.state = r.U8("a character's state");
                    s.score = static_cast<std::int16_t>(r.U16("a character's score"));
                    // Bit 0 is the flag; the other bits are ignored.
                    s.inPlay = (r.U8("a character's flags") & 1u) != 0;
                }
                if (r.ok()) replay.checkpoints.push_back(c);
                break;
            }
            case kReplayTagCatch: {
                ReplayCatch c;
                c.frame = r.U32("a catch");
                checkFrame(c.frame, "a catch");
                c.thrower = r.U8("a catch's thrower");
                c.victim = r.U8("a catch's victim");
                c.distance = r.F32("a catch's distance", 0.0f, 1e6f);
                c.byPlayer = (r.U8("a catch's flags") & 1u) != 0;
                if (r.ok()) replay.catches.push_back(c);
                break;
            }
            case kReplayTagEnd: {
                ReplayEnd e;
                e.frames = r.U32("the end");
                checkFrame(e.frames, "the end");
                const std::uint8_t flags = r.U8("the end's flags");
                e.finished = (flags & 1u) != 0;
                e.won = (flags & 2u) != 0;
                e.place = static_cast<std::int16_t>(r.U16("the player's place"));
                e.playerScore = static_cast<std::int16_t>(r.U16("the player's score"));
                // Once this is set, a further record is an error.
                if (r.ok()) replay.end = e;
                break;
            }
            default:
                // Records carry no length of their own, so an unknown one cannot be skipped and
                // the replay is refused.
                r.Fail("an unknown record (tag " + std::to_string(tag) + ")");
        }
    }
}

}  // namespace

// The wider integers are built from this one, so the low byte comes first throughout: U32 of
// 0x01020304 writes 04 03 02 01.
void ReplayWriter::U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
}
void ReplayWriter::U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
}
void ReplayWriter::U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
}
// Floats are stored as their bits, so they come back exactly, without rounding through text.
void ReplayWriter::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
void ReplayWriter::F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
void ReplayWriter::Str(const std::string& s) {
    // The length field has 16 bits, so a longer string is cut to 65535 bytes. The cut counts bytes
    // and can split a multi-byte character.
    const std::size_t n = std::min<std::size_t>(s.size(), 0xFFFF);
    U16(static_cast<std::uint16_t>(n));
    out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

// Adds 8 bytes in front of the payload. The payload must not be a view into `out`, because growing
// `out` can move its storage. The checksum covers the payload, not the length.
void AppendBlock(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& out) {
    ReplayWriter w(out);
    w.U32(static_cast<std::uint32_t>(payload.size()));
    w.U32(Crc(payload));
    out.insert(out.end(), payload.begin(), payload.end());
}

void WriteReplayStart(const ReplayHeader& h, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), std::begin(kReplayMagic), std::end(kReplayMagic));
    // The version stands outside the header block, so a reader can turn down another version
    // before it decodes fields laid out differently.
    ReplayWriter(out).U16(h.formatVersion);
    std::vector<std::uint8_t> payload;
    ReplayWriter w(payload);
    w.Str(h.gameVersion);
    w.Str(h.dataHash);
    w.Str(h.platform);
    w.Str(h.buildFlags);
    w.U64(h.seed);
    w.U32(static_cast<std::uint32_t>(h.level));
    // -1 marks a missing debug level, which ReadHeader turns back into an unset one.
    w.U32(static_cast<std::uint32_t>(h.debugLevel.value_or(-1)));
    w.U32(static_cast<std::uint32_t>(h.sceneIndex));
    w.F32(h.screenSize.x);
    w.F32(h.screenSize.y);
    w.F64(h.clock.time);
    w.F64(h.clock.unscaledTime);
    w.U64(static_cast<std::uint64_t>(h.clock.frameCount));
    w.U64(static_cast<std::uint64_t>(h.clock.physicsStepCount));
    w.F64(h.clock.physicsAccumulator);
    w.F32(h.clock.timeScale);
    w.F32(h.clock.fixedDeltaTime);
    w.F32(h.clock.deltaTime);
    w.F32(h.clock.unscaledDeltaTime);
    w.U64(static_cast<std::uint64_t>(h.recordedAt));
    // The count and the loop below share the limit of 65535; if they differed, the reader would
    // look for entries that are not there or meet unexpected bytes.
    w.U16(static_cast<std::uint16_t>(std::min<std::size_t>(h.preferences.size(), 0xFFFF)));
    for (std::size_t i = 0; i < h.preferences.size() && i < 0xFFFF; ++i) {
        w.Str(h.preferences[i].first);
        w.U32(static_cast<std::uint32_t>(h.preferences[i].second));
    }
    AppendBlock(payload, out);
}

// Field order and widths must match the checkpoint case in ReadRecords. The count must not pass
// kReplayMaxCharacters, which bounds the array and is enforced on reading. `frame` has to be the
// number of frames written before this record.
void WriteCheckpoint(const ReplayCheckpoint& c, ReplayWriter& w) {
    w.U8(kReplayTagCheckpoint);
    w.U32(c.frame);
    w.F64(c.time);
    w.U64(c.matchHash);
    w.U8(c.characterCount);
    for (std::uint8_t i = 0; i < c.characterCount; ++i) {
        const ReplayCharacterState& s = c.characters[i];
        w.F32(s.position.x);
        w.F32(s.position.y);
        w.F32(s.position.z);
        w.U32(s.detail);
        w.U8(s.state);
        // The cast keeps the bits of a negative score: -1 is written as 0xFFFF and cast back on
        // reading.
        w.U16(static_cast<std::uint16_t>(s.score));
        w.U8(s.inPlay ? 1 : 0);
    }
}

// The frame number must again equal the frames written so far, or ReadRecords refuses the file.
void WriteCatch(const ReplayCatch& c, ReplayWriter& w) {
    w.U8(kReplayTagCatch);
    w.U32(c.frame);
    w.U8(c.thrower);
    w.U8(c.victim);
    w.F32(c.distance);
    w.U8(c.byPlayer ? 1 : 0);
}

void WriteEnd(const ReplayEnd& e, ReplayWriter& w) {
    w.U8(kReplayTagEnd);
    w.U32(e.frames);
    // Bit 0 is finished and bit 1 is won: a finished win is 3, a finished loss is 1.
    w.U8(static_cast<std::uint8_t>((e.finished ? 1 : 0) | (e.won ? 2 : 0)));
    w.U16(static_cast<std::uint16_t>(e.place));
    w.U16(static_cast<std::uint16_t>(e.playerScore));
}

engine::Result<Replay> ParseReplay(std::span<const std::uint8_t> bytes, const std::string& name) {
    // The size is tested first, so the comparison cannot read past the end; the 2 extra bytes are
    // the format version.
    if (bytes.size() < sizeof kReplayMagic + 2 || std::memcmp(bytes.data(), kReplayMagic, sizeof kReplayMagic) != 0)
        return engine::Error{name + ": not a replay file (it does not start as one)"};
    Reader top(bytes, name);
    // Steps over the magic that was just compared, so that positions in messages count from the
    // start of the file.
    for (std::size_t i = 0; i < sizeof kReplayMagic; ++i) top.U8("the magic");
    Replay replay;
    replay.header.formatVersion = top.U16("the format version");
    // Requires the exact version; older ones are refused as well as newer ones.
    if (replay.header.formatVersion != kReplayFormatVersion)
        return engine::Error{name + ": a replay of format version " + std::to_string(replay.header.formatVersion) +
                             "; this game reads version " + std::to_string(kReplayFormatVersion)};
    bool headerRead = false;
    for (std::size_t block = 0; !top.atEnd(); ++block) {
        const std::size_t at = top.pos();
        const std::uint32_t length = top.U32("a block's length");
        const std::uint32_t crc = top.U32("a block's checksum");
        // An incomplete last block is what an interrupted recording leaves. If a block claims 300
        // bytes and 100 remain, it is dropped, the earlier blocks are kept and cutShort says so.
        // Without a header there is nothing to play, so that case is an error.
        if (!top.ok() || bytes.size() - top.pos() < length) {
            if (!headerRead) return engine::Error{name + ": damaged: the file ends inside its header"};
            replay.cutShort = name + ": cut short at byte " + std::to_string(at) +
                              " (the recording was interrupted); the " + std::to_string(replay.frames.size()) +
                              " frames before are read";
            break;
        }
        const auto payload = bytes.subspan(top.pos(), length);
        // Moves past the payload, so the next turn starts at the following block whatever this one
        // holds.
        for (std::uint32_t i = 0; i < length; ++i) top.U8("a block");
        // A block of full length with the wrong checksum is damage, not an interruption, so the
        // whole file is refused.
        if (Crc(payload) != crc)
            return engine::Error{name + ": damaged: block " + std::to_string(block) + " (at byte " +
                                 std::to_string(at) + ") does not match its checksum"};
        // A reader of its own confines decoding to this payload: a record cannot run on into the
        // next block.
        Reader r(payload, name + ": " + (headerRead ? "block " + std::to_string(block) : std::string("header")));
        if (!headerRead) {
            // ReadHeader returns a fresh header without the version read above, so it is saved and
            // restored.
            const std::uint16_t version = replay.header.formatVersion;
            replay.header = ReadHeader(r);
            replay.header.formatVersion = version;
            if (r.ok() && !r.atEnd()) r.Fail("unexpected bytes after the header");
            headerRead = true;
        } else {
            ReadRecords(r, replay);
        }
        // A bad block fails the whole parse, so half-read records never reach the caller.
        if (!r.ok()) return engine::Error{r.error()};
    }
    // Reached with a file that holds nothing but the magic and the version, where the loop does
    // not run.
    if (!headerRead) return engine::Error{name + ": damaged: the file ends inside its header"};
    return replay;
}

// The bytes live only during this call. That is enough, because parsing copies what it keeps into
// the replay.
engine::Result<Replay> ReadReplayFile(const std::filesystem::path& file) {
    auto bytes = engine::ReadRegularFile(file, kReplayMaxFileBytes);
    if (!bytes) return engine::Error{file.string() + ": " + bytes.error().message};
    return ParseReplay(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.value().data()),
                                                     bytes.value().size()),
                       file.string());
}

// A catch by the player beats one by anybody else at any distance; between equals the longer one
// wins, and a tie keeps the earlier. A bot at 12, then the player at 5 and again at 5, gives the
// player's first. No catches give an empty result.
std::optional<ReplayCatch> Replay::BestCatch() const {
    std::optional<ReplayCatch> best;
    for (const ReplayCatch& c : catches) {
        const bool better =
            !best || (c.byPlayer && !best->byPlayer) || (c.byPlayer == best->byPlayer && c.distance > best->distance);
        if (better) best = c;
    }
    return best;
}

// Adds up the scaled steps of the frames before `frame`, counting from 0 and not from the header's
// clock. A scale holds until another is stored: three steps of 0.02 at scale 1, with 0.5 set on
// the third, give 0.02 + 0.02 + 0.01 = 0.05. A frame past the end gives the total.
double Replay::SecondsAt(std::uint32_t frame) const {
    double t = 0.0;
    float scale = header.clock.timeScale;
    for (std::uint32_t i = 0; i < frame && i < frames.size(); ++i) {
        if (frames[i].timeScale) scale = *frames[i].timeScale;
        t += static_cast<double>(frames[i].dt * scale);
    }
    return t;
}

// The end record has the final score. Without one, the last checkpoint answers, which may lag
// behind the last frame; with no checkpoint or an index out of range the score is 0.
int Replay::playerScore(int playerIndex) const {
    if (end) return end->playerScore;
    if (checkpoints.empty() || playerIndex < 0 || playerIndex >= checkpoints.back().characterCount) return 0;
    return checkpoints.back().characters[static_cast<std::size_t>(playerIndex)].score;
}

// Chosen when the program is built, so it names the target of the build: for example linux-x86_64.
std::string ReplayPlatform() {
#if defined(__linux__)
    std::string os = "linux";
#elif defined(__APPLE__)
    std::string os = "macos";
#elif defined(_WIN32)
    std::string os = "windows";
#else
    std::string os = "unknown";
#endif
#if defined(__x86_64__)
    return os + "-x86_64";
#elif defined(__aarch64__)
    return os + "-arm64";
#else
    return os + "-other";
#endif
}

// Joins the compiler's version with options that bear on floating-point results. Fast math and FMA
// are detected through the compiler's macros, while the contraction option is fixed text. The
// string goes into the file through the header's buildFlags field, so changing its wording changes
// what new recordings carry.
std::string ReplayBuildFlags() {
    std::string flags;
#if defined(__clang__)
    flags = "clang " __clang_version__;
#elif defined(__GNUC__)
    flags = "gcc " __VERSION__;
#endif
    flags += " -ffp-contract=off";
#if defined(__FAST_MATH__)
    flags += " -ffast-math";
#endif
#if defined(__FMA__)
    flags += " -mfma";
#endif
    return flags;
}

}  // namespace app
