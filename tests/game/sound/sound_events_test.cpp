// The game's sound events: the shipped bindings cover every event, posting finds the event's
// binding only where someone listens, and bad binding data is named.

#include "game/sound/sound_events.h"
#include "engine/audio/cue_queue.h"
#include "engine/data/asset_database.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// The function-local static is filled by the lambda on the first call and then shared, so the
// sound types are registered once however many databases the tests open. It is returned by
// reference, so all of those databases work with the same registry.
engine::data::Registry& SoundRegistry() {
    static engine::data::Registry r = [] {
        engine::data::Registry reg;
        RegisterSoundEventTypes(reg);
        return reg;
    }();
    return r;
}

// Written out by hand, because the first test can only check the events listed here: a new
// enumerator that is not added to this array goes unchecked.
constexpr SoundEvent kEvents[] = {
    SoundEvent::HookThrown,  SoundEvent::HookHit,       SoundEvent::PlayerCatch,   SoundEvent::PlayerCaught,
    SoundEvent::HookMissed,  SoundEvent::VictimDragged, SoundEvent::PointScored,   SoundEvent::PlayerPointScored,
    SoundEvent::KnockOut,    SoundEvent::Respawn,       SoundEvent::CountdownTick, SoundEvent::Fight,
    SoundEvent::CrownGained, SoundEvent::CrownLost,     SoundEvent::Win,           SoundEvent::Lose,
    SoundEvent::ButtonPress,
};

TEST(SoundEvents, TheShippedBindingsGiveEveryEventASoundAndTheCatchesAndWinAPulse) {
    engine::data::AssetDatabase db(GA_ASSETS_DIR, SoundRegistry());
    auto events = db.Load<SoundEvents>("settings/sound_events.json");
    ASSERT_TRUE(events) << events.error().message;
    // EXPECT rather than ASSERT keeps the loop going, so one run names all the events without a
    // sound. The load itself is asserted above because value() needs a successful result.
    for (SoundEvent e : kEvents) EXPECT_NE(events.value()->Binding(e).sound, nullptr) << engine::EnumName(e);
    for (SoundEvent e : {SoundEvent::PlayerCatch, SoundEvent::PlayerCaught, SoundEvent::Win})
        EXPECT_GT(events.value()->Binding(e).pulse.strength, 0.0f) << engine::EnumName(e);
    // The player's own point is not the bots'.
    EXPECT_NE(events.value()->Binding(SoundEvent::PlayerPointScored).sound,
              events.value()->Binding(SoundEvent::PointScored).sound);
}

TEST(SoundEvents, PostingFindsTheEventsBindingOnlyWhereSomeoneListens) {
    engine::World headless;
    // Posting must not create the queue as a side effect; a world in which nobody asked for a
    // CueQueue still has none afterwards.
    PlaySound(headless, SoundEvent::HookHit, {1, 2, 3});
    EXPECT_EQ(headless.FindSystem<engine::audio::CueQueue>(), nullptr);  // nothing built

    // The database and its settings belong to the listening world (the current one once made).
    engine::World world;
    engine::data::AssetDatabase db(GA_ASSETS_DIR, SoundRegistry());
    db.MakeCurrent();
    ASSERT_TRUE(db.Load<SoundEvents>("settings/sound_events.json"));
    // Loading the settings through the current database is what makes Instance() return them, so
    // this has to follow both MakeCurrent and Load.
    const auto events = SoundEvents::Instance();
    ASSERT_NE(events, nullptr);

    // Asking for the system creates the queue, which makes this world a listening one. It must
    // come before the posts below, or they would find no queue, as in the headless world.
    auto& queue = world.System<engine::audio::CueQueue>();
    // Only the address of this variable matters: it is the key that ties a loop's start to its
    // stop.
    int holder = 0;
    PlaySound(world, SoundEvent::HookHit, {1, 2, 3});
    StartSoundLoop(world, SoundEvent::VictimDragged, &holder, {4, 5, 6});
    StopSoundLoop(world, SoundEvent::VictimDragged, &holder);
    ASSERT_EQ(queue.pending().size(), 3u);
    const auto& hit = queue.pending()[0];
    // Addresses are compared, not contents: the cue must point into the loaded settings object
    // itself.
    EXPECT_EQ(hit.binding, &events->HookHit);
    EXPECT_EQ(hit.kind, engine::audio::Cue::Kind::Play);
    EXPECT_EQ(hit.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(queue.pending()[1].binding, &events->VictimDragged);
    EXPECT_EQ(queue.pending()[1].kind, engine::audio::Cue::Kind::StartLoop);
    EXPECT_EQ(queue.pending()[1].loopKey, reinterpret_cast<std::uintptr_t>(&holder));
    EXPECT_EQ(queue.pending()[2].kind, engine::audio::Cue::Kind::StopLoop);
}

TEST(SoundEvents, BadBindingsAreNamed) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* expected;
    };
    const Case cases[] = {
        {R"("HookThrow": {})", "/HookThrow", "unknown"},
        {R"("HookHit": { "sound": "sounds/none.json" })", "/HookHit/sound", ""},
        {R"("HookHit": { "bus": "Music" })", "/HookHit/bus", "one of Effects, Interface"},
        {R"("Win": { "volume": 2 })", "/Win/volume", "0 to 1"},
        {R"("Win": { "pulse": { "strength": 0.5, "seconds": 5 } })", "/Win/pulse/seconds",
         "a pulse length from 0 to 2 s, got 5"},
        {R"("NearDistance": 10, "FarDistance": 5)", "/FarDistance", "beyond NearDistance"},
    };
    const fs::path dir = testing_support::ScratchDir("sound-events");
    fs::create_directories(dir / "settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the database reads it. The case text becomes the members after the type,
        // for example { "type": "SoundEvents", "Win": { "volume": 2 } }.
        std::ofstream(dir / "settings" / "events.json", std::ios::trunc)
            << R"({ "type": "SoundEvents", )" << c.json << " }";
        // A new database for each case, so nothing loaded for the previous content of the same
        // path can answer for this one.
        engine::data::AssetDatabase db(dir, SoundRegistry());
        auto loaded = db.Load<SoundEvents>("settings/events.json");
        ASSERT_FALSE(loaded);
        const std::string& message = loaded.error().message;
        // File and pointer are searched as one string, so the message must hold them side by side,
        // as in "settings/events.json: /Win/volume".
        EXPECT_NE(message.find("settings/events.json: " + std::string(c.pointer)), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    fs::remove_all(dir);
}

}  // namespace
