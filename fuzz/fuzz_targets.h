#pragma once
// The loaders the fuzzers drive, one function per target. Each takes one input, feeds it to the
// loader the way the game would meet it, and returns 0; any crash, leak or undefined behaviour
// the sanitizers see is a finding. The libFuzzer programs (fuzz_main.cpp) call them, and so does
// the unit test that replays the saved findings (tests/fuzz), so every finding stays fixed.
//
//   asset         the input is one JSON asset, loaded among a copy of the shipped assets (so its
//                 references to them resolve): every asset type, template and scene path; a
//                 template that loads is also built and run for a few frames
//   asset_folder  the input is a small assets folder ("=== <path>\n<text>" blocks, at most 8),
//                 loaded whole as `validate` does
//   preferences   the input is the preferences file, read at start-up with its stored level
//   nick_names    the input is the nick-name text, read as a text asset, split into the bots'
//                 names as the level builder does, and each decoded for drawing
//   replay        the input is a replay file, read as `replay FILE` reads it, with what the
//                 commands work out from it (its length, its best catch, the player's score)

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ga_fuzz {

int Asset(const std::uint8_t* data, std::size_t size);
int AssetFolder(const std::uint8_t* data, std::size_t size);
int Preferences(const std::uint8_t* data, std::size_t size);
int NickNames(const std::uint8_t* data, std::size_t size);
int Replay(const std::uint8_t* data, std::size_t size);

// The target of a name above, or null.
using Target = int (*)(const std::uint8_t*, std::size_t);
Target FindTarget(std::string_view name);

}  // namespace ga_fuzz
