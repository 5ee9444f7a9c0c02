/*
 * Runs tweens and sequences kept as records in one growing array, addressed by slot and
 * generation. Update walks active_, adds the frame time and hands each record to Advance, which
 * captures the start value once the delay is over, writes the current value and ends the tween
 * through Finish. Tweens placed in a sequence are skipped there; EvaluateChildren places them by
 * the sequence's time. Released slots wait in released_ until Compact moves them to free_, which
 * is put off while an update runs. Callbacks may create tweens and so move the array: look records
 * up again after running one.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/placement.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cmath>
#include <exception>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

namespace engine::tween {
namespace {

// Tells Capture and Write which value to read and set. A sequence keeps None, as it writes nothing
// itself.
enum class Property : std::uint8_t { None, LocalPosition, LocalZ, LocalScale, LocalRotation, Rotation, Custom };
// Update turns Waiting into Running, and settings are accepted only while Waiting. A nested tween
// stays Waiting until it is released, because Update skips it.
enum class Stage : std::uint8_t { Free, Waiting, Running };

// Frame times are summed in floats: an end this close counts as reached.
constexpr float kTimeEpsilon = 1e-5f;

glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// This constructor takes w first, while the vector keeps it last.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Spherical interpolation with the angle found at capture; p may leave [0, 1] (overshooting eases).
// sin((1 - p) angle) is expanded so that one sine-and-cosine pair of p * angle does (the
// compiler fuses the two calls).
glm::quat Slerp(const glm::vec4& a, const glm::vec4& b, float angle, float cosAngle, float invSin, float p) {
    // The two orientations nearly coincide: there is no usable sine to divide by, and a straight
    // line hardly differs from the arc.
    if (invSin == 0.0f) return ToQuat(a + (b - a) * p);
    const float s = std::sin(p * angle);
    const float c = std::cos(p * angle);
    const float wb = s * invSin;
    // For a right angle and p = 0.5, s and c are both about 0.707 and cosAngle is 0, so both
    // weights come to about 0.707.
    const float wa = c - cosAngle * wb;  // sin((1 - p) angle) / sin(angle)
    return ToQuat(a * wa + b * wb);
}

// An exception must not leave the update: it would skip the remaining tweens and the final
// Compact, and leave updating_ set.
void RunCallback(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        log::Error(std::string("A tween completion callback threw: ") + e.what());
    } catch (...) {
        log::Error("A tween completion callback threw an unknown exception");
    }
}

}  // namespace

// State of one tween or one sequence; which fields count depends on isSequence. Release resets a
// record to these defaults but keeps its generation and the capacity of its child list.
struct TweenSystem::Record {
    // Compared with the number in a handle; Allocate gives a new one at each use of the slot,
    // which is how an old handle is told apart.
    std::uint32_t generation = 0;
    Stage stage = Stage::Free;
    Property property = Property::None;
    RotateMode rotateMode = RotateMode::Shortest;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    bool isSequence = false;
    bool nested = false;      // driven by a sequence
    // A nested tween cannot be released alone, since its sequence still lists the slot. It is
    // marked instead and released together with the sequence.
    bool dead = false;        // nested and killed: its sequence skips it
    bool captured = false;    // start value read
    // Without it the callback would run again at each update after the tween's end. Cleared when
    // the sequence enters another loop.
    bool doneInLoop = false;  // nested: reached its end in the sequence's current loop
    bool unscaled = false;    // advanced by the frame's unscaled time
    int loops = 1;            // <0 endless
    int currentLoop = 0;      // sequences: the loop being played
    float duration = 0.0f;    // one loop
    // Zero once nested: Join has moved it into the child's position.
    float delay = 0.0f;
    float elapsed = 0.0f;            // seconds since the tween started, delay included
    float lastInsert = 0.0f;         // sequences: start time of the tween placed last
    std::shared_ptr<Anchor> anchor;  // the target's liveness
    std::shared_ptr<Anchor> owner;   // the owner's liveness (null: no owner)
    void* target = nullptr;
    const void* key = nullptr;
    const CustomProperty* custom = nullptr;
    // The layout follows the property: a vector or Euler angles in xyz, a single z in x, a
    // quaternion in xyzw.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    // Shortest-way rotations: the angle between the two orientations and 1 / its sine, found
    // when the start value is read (0 when they are too close to divide: then a plain lerp).
    float slerpAngle = 0.0f;
    float slerpCos = 1.0f;
    float slerpInvSin = 0.0f;
    std::function<void()> onComplete;
    // A sequence's tweens. The game's sequences hold one or two; up to four live in the record.
    boost::container::small_vector<Child, 4> children;

    int loopCount() const { return loops < 0 ? (nested ? 1 : -1) : std::max(loops, 1); }
    // Delay excluded: a duration of 0.5 with 3 loops gives 1.5. An endless tween gives infinity,
    // which no elapsed time reaches.
    float totalTime() const {
        const int n = loopCount();
        return n < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(n);
    }
};

TweenSystem::TweenSystem(World& world) : world_(&world) {}
TweenSystem::~TweenSystem() = default;

// A tween takes defaultEase when it is made, so a later Init does not change the ease of those
// already there.
void TweenSystem::Init(const Settings& settings) {
    settings_ = settings;
    initialized_ = true;
}

// ------------------------------------------------------------------ storage

TweenSystem::Record* TweenSystem::Get(std::uint32_t slot, std::uint32_t generation) {
    // A handle may outlast the array itself, because Compact can empty it when recycling is off.
    if (slot >= records_.size()) return nullptr;
    Record& r = records_[slot];
    return r.generation == generation && r.stage != Stage::Free ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Get(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenSystem*>(this)->Get(slot, generation);
}

TweenSystem::Record* TweenSystem::GetUnstarted(std::uint32_t slot, std::uint32_t generation) {
    Record* r = Get(slot, generation);
    // The nested test is needed beside the stage, as a nested tween is still Waiting. It is what
    // closes the settings once a tween has joined a sequence.
    return r && r->stage == Stage::Waiting && !r->nested ? r : nullptr;
}

// May move records_, so references to records taken before the call are invalid after it. Callers
// fetch their record from the returned slot.
std::uint32_t TweenSystem::Allocate() {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        const std::size_t before = records_.capacity();
        records_.emplace_back();
        if (records_.capacity() != before) FitSlotLists();
    }
    Record& r = records_[slot];
    r.generation = ++nextGeneration_;
    r.stage = Stage::Waiting;
    // Added at the end, where an update already under way still reaches it.
    active_.push_back(slot);
    return slot;
}

// Each list of slots holds every slot at most once (a released slot is reused only after the
// compaction that takes it out of `active_`), so lists as long as the records never grow.
void TweenSystem::FitSlotLists() {
    const std::size_t n = records_.capacity();
    active_.reserve(n);
    free_.reserve(n);
    released_.reserve(n);
}

void TweenSystem::Reserve(std::size_t more) {
    // Requests add up: after calls for 32 and 16 there is room for 48, not for the larger of the
    // two.
    reserved_ += more;
    if (reserved_ <= records_.capacity()) return;
    records_.reserve(reserved_);
    FitSlotLists();
}

// Frees a record and, for a sequence, its children first. The slot goes to released_, not to
// free_, because active_ may still list it.
void TweenSystem::Release(std::uint32_t slot) {
    Record& r = records_[slot];
    // A second release would put the slot into the list twice and later hand it to two tweens.
    if (r.stage == Stage::Free) return;
    for (const Child& c : r.children) Release(c.slot);
    auto keep = std::move(r.children);  // keeps a grown list's capacity for the next sequence
    keep.clear();
    if (!settings_.recycleTweens) keep.shrink_to_fit();
    const std::uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.children = std::move(keep);
    released_.push_back(slot);
    pruneActive_ = true;
}

// Takes released and nested slots out of active_ and makes the released ones available again. Must
// not run while Update walks active_, since erasing would shift the entries under its index.
void TweenSystem::Compact() {
    if (!pruneActive_) return;  // nothing was released or nested since the last time
    pruneActive_ = false;
    // Has to come before the slots reach free_: a slot reused while still listed would stand in
    // active_ twice and advance twice a frame.
    std::erase_if(active_, [this](std::uint32_t s) {
        const Record& r = records_[s];
        return r.stage == Stage::Free || r.nested;
    });
    free_.insert(free_.end(), released_.begin(), released_.end());
    released_.clear();
    // With recycling off the storage is given back, but only when no tween is left, because live
    // handles refer to positions in the array.
    if (!settings_.recycleTweens && active_.empty()) {
        records_.clear();
        records_.shrink_to_fit();
        free_.clear();
        free_.shrink_to_fit();
        active_.shrink_to_fit();
    }
}

// Counts nested tweens as well as their sequence: a sequence of two tweens counts as three.
int TweenSystem::activeCount() const {
    int n = 0;
    for (const Record& r : records_) n += r.stage != Stage::Free && !r.dead;
    return n;
}

// ------------------------------------------------------------------ creation

Tween TweenSystem::MakePlacementTween(Placement& target, int property, const glm::vec4& end, float duration,
                                      RotateMode mode) {
    const std::uint32_t slot = Allocate();
    Record& r = records_[slot];
    r.property = static_cast<Property>(property);
    r.rotateMode = mode;
    r.anchor = target.object().anchor();
    r.target = &target;
    // The key is the scene object, so Kill finds the tweens of an object whichever of its values
    // they move.
    r.key = &target.object();
    r.to = end;
    // A negative duration becomes 0, which ApplyAt treats as reaching the end at once.
    r.duration = std::max(duration, 0.0f);
    r.ease = settings_.defaultEase;
    return Tween(this, slot, r.generation);
}

Tween TweenSystem::LocalMove(Placement& target, const glm::vec3& end, float duration) {
    return MakePlacementTween(target, int(Property::LocalPosition), glm::vec4(end, 0.0f), duration,
                              RotateMode::Shortest);
}

Tween TweenSystem::LocalMoveZ(Placement& target, float endZ, float duration) {
    return MakePlacementTween(target, int(Property::LocalZ), glm::vec4(endZ, 0.0f, 0.0f, 0.0f), duration,
                              RotateMode::Shortest);
}

Tween TweenSystem::Scale(Placement& target, const glm::vec3& end, float duration) {
    return MakePlacementTween(target, int(Property::LocalScale), glm::vec4(end, 0.0f), duration, RotateMode::Shortest);
}

Tween TweenSystem::LocalRotate(Placement& target, const glm::vec3& endEuler, float duration, RotateMode mode) {
    // The two modes store different things: a quaternion for the shortest way, raw Euler angles
    // otherwise. From 0 to 360 degrees the angles make a full turn, while the quaternions describe
    // the same orientation and nothing moves.
    const glm::vec4 end =
        mode == RotateMode::Shortest ? FromQuat(Placement::QuatFromEuler(endEuler)) : glm::vec4(endEuler, 0.0f);
    return MakePlacementTween(target, int(Property::LocalRotation), end, duration, mode);
}

Tween TweenSystem::Rotate(Placement& target, const glm::vec3& endEuler, float duration, RotateMode mode) {
    const glm::vec4 end =
        mode == RotateMode::Shortest ? FromQuat(Placement::QuatFromEuler(endEuler)) : glm::vec4(endEuler, 0.0f);
    return MakePlacementTween(target, int(Property::Rotation), end, duration, mode);
}

Tween TweenSystem::To(const CustomProperty& property, void* target, std::shared_ptr<Anchor> alive, const void* key,
                      const glm::vec4& end, float duration) {
    const std::uint32_t slot = Allocate();
    Record& r = records_[slot];
    r.property = Property::Custom;
    // Kept by address, so the property description must outlive the tween.
    r.custom = &property;
    // With a null anchor, destruction of the target is not noticed, and only an owner can stop the
    // tween.
    r.anchor = std::move(alive);
    r.target = target;
    r.key = key;
    r.to = end;
    r.duration = std::max(duration, 0.0f);
    r.ease = settings_.defaultEase;
    return Tween(this, slot, r.generation);
}

// A sequence gets no anchor and no key: only its owner's end stops it by itself, and Kill by key
// does not find it.
Sequence TweenSystem::NewSequence() {
    const std::uint32_t slot = Allocate();
    Record& r = records_[slot];
    r.isSequence = true;
    return Sequence(this, slot, r.generation);
}

void TweenSystem::Join(std::uint32_t seqSlot, std::uint32_t seqGeneration, const Tween& tween, float at, bool atEnd,
                       bool atLastInsert) {
    // Slots mean nothing in another system's array.
    if (tween.system_ != this) return;
    Record* s = Get(seqSlot, seqGeneration);
    Record* t = GetUnstarted(tween.slot_, tween.generation_);
    // A sequence that has started (or ended) takes nothing more: the tween plays on its own.
    if (!s || !t || !s->isSequence || s->stage != Stage::Waiting || t->isSequence || tween.slot_ == seqSlot) return;
    const float base = atEnd ? s->duration : atLastInsert ? s->lastInsert : std::max(at, 0.0f);
    const float position = base + std::max(t->delay, 0.0f);
    t->delay = 0.0f;
    t->nested = true;
    pruneActive_ = true;
    // An endless child would give the sequence an endless duration.
    if (t->loops < 0) t->loops = 1;
    s->children.push_back({tween.slot_, position});
    s->lastInsert = position;
    // A tween inserted early may end before the present end, and must not shorten the sequence.
    s->duration = std::max(s->duration, position + t->totalTime());
}

// ------------------------------------------------------------------ evaluation

bool TweenSystem::Gone(const Record& r) const { return (r.anchor && !r.anchor->alive) || (r.owner && !r.owner->alive); }

// Uses Get, so running and nested tweens can be bound as well.
void TweenSystem::SetOwner(std::uint32_t slot, std::uint32_t generation, std::shared_ptr<Anchor> owner) {
    if (Record* r = Get(slot, generation)) r->owner = std::move(owner);
}

void TweenSystem::StopForGoneTarget(std::uint32_t slot) {
    if (!settings_.safeMode && settings_.logWarnings)
        log::Warn("A tween's target or owner was destroyed while the tween ran; the tween was stopped");
    // Nested tweens are marked, others released, in both cases without running a callback.
    Record& r = records_[slot];
    if (r.nested)
        r.dead = true;
    else
        Release(slot);
}

// Reads the start value once, at the first update after the delay, so the tween sets out from
// wherever the target is by then. Later loops use the same value again.
void TweenSystem::Capture(Record& r) {
    r.captured = true;
    if (r.property == Property::Custom) {
        r.from = r.custom->read(r.target);
        return;
    }
    auto& p = *static_cast<Placement*>(r.target);
    switch (r.property) {
        case Property::LocalPosition:
            r.from = glm::vec4(p.localPosition(), 0.0f);
            break;
        case Property::LocalZ:
            r.from = glm::vec4(p.localPosition().z, 0.0f, 0.0f, 0.0f);
            break;
        case Property::LocalScale:
            r.from = glm::vec4(p.localScale(), 0.0f);
            break;
        case Property::LocalRotation:
            r.from = r.rotateMode == RotateMode::Shortest ? FromQuat(p.localRotation())
                                                          : glm::vec4(p.localEulerAngles(), 0.0f);
            break;
        case Property::Rotation:
            r.from = r.rotateMode == RotateMode::Shortest ? FromQuat(p.rotation()) : glm::vec4(p.eulerAngles(), 0.0f);
            break;
        default:
            break;
    }
    if ((r.property == Property::LocalRotation || r.property == Property::Rotation) &&
        r.rotateMode == RotateMode::Shortest) {
        // For unit quaternions this is the cosine of half the turn between them: a 90 degree turn
        // gives about 0.707 and a slerpAngle of 45 degrees.
        float cosine = glm::dot(r.from, r.to);
        if (cosine < 0.0f) {  // the other sign of the same orientation is nearer
            r.to = -r.to;
            cosine = -cosine;
        }
        // Rounding can push the cosine slightly above 1, where acos would return NaN.
        r.slerpCos = std::min(cosine, 1.0f);
        r.slerpAngle = std::acos(r.slerpCos);
        const float sine = std::sin(r.slerpAngle);
        r.slerpInvSin = sine > 1e-4f ? 1.0f / sine : 0.0f;
    }
}

// Writes the value at `fraction` (0..1) of loop number `loop` (counted from 0).
void TweenSystem::Write(Record& r, int loop, float fraction) {
    // p is the position between `from` (0) and `to` (1). Incremental goes beyond: loop 2 at
    // fraction 0.5 with a linear ease gives 2.5, so a move from 0 to 10 stands at 25.
    float p = 0.0f;
    switch (r.loopType) {
        case LoopType::Restart:
            p = Evaluate(r.ease, fraction);
            break;
        case LoopType::Yoyo:
            // Odd loops run the same curve backwards, so an ease that starts fast ends fast on the
            // way back.
            p = Evaluate(r.ease, loop % 2 == 1 ? 1.0f - fraction : fraction);
            break;
        case LoopType::Incremental:
            p = static_cast<float>(loop) + Evaluate(r.ease, fraction);
            break;
    }
    const bool rotation = r.property == Property::LocalRotation || r.property == Property::Rotation;
    if (rotation && r.rotateMode == RotateMode::Shortest) {
        const glm::quat a = ToQuat(r.from);
        const glm::quat b = ToQuat(r.to);
        glm::quat q;
        if (r.loopType == LoopType::Incremental) {
            // Splits p into whole steps and a rest: 2.5 applies the full rotation delta twice,
            // then half of the arc. floor also suits an ease that dips below 0: -0.1 becomes one
            // step back plus 0.9.
            const float whole = std::floor(p);
            const glm::quat delta = b * glm::inverse(a);
            q = glm::angleAxis(glm::angle(delta) * whole, glm::axis(delta)) *
                Slerp(r.from, r.to, r.slerpAngle, r.slerpCos, r.slerpInvSin, p - whole);
        } else {
            q = Slerp(r.from, r.to, r.slerpAngle, r.slerpCos, r.slerpInvSin, p);
        }
        auto& pl = *static_cast<Placement*>(r.target);
        if (r.property == Property::LocalRotation)
            pl.SetLocalRotation(q);
        else
            pl.SetRotation(glm::normalize(q));
        return;
    }
    const glm::vec4 v = r.from + (r.to - r.from) * p;
    if (r.property == Property::Custom) {
        r.custom->write(r.target, v);
        return;
    }
    auto& pl = *static_cast<Placement*>(r.target);
    switch (r.property) {
        case Property::LocalPosition:
            pl.SetLocalPosition(glm::vec3(v));
            break;
        case Property::LocalZ: {
            // The position is read afresh so that x and y stay free for other code to move
            // meanwhile.
            glm::vec3 pos = pl.localPosition();
            pos.z = v.x;
            pl.SetLocalPosition(pos);
            break;
        }
        case Property::LocalScale:
            pl.SetLocalScale(glm::vec3(v));
            break;
        case Property::LocalRotation:
            pl.SetLocalEulerAngles(glm::vec3(v));
            break;
        case Property::Rotation:
            pl.SetEulerAngles(glm::vec3(v));
            break;
        default:
            break;
    }
}

// Puts the tween at `time` seconds after its start (delay excluded); true once at its end.
bool TweenSystem::ApplyAt(Record& r, float time) {
    const int n = r.loopCount();
    // Comes before the division by the duration. Even an endless tween ends here, as its loops
    // take no time.
    if (r.duration <= 0.0f) {
        Write(r, n < 0 ? 0 : n - 1, 1.0f);
        return true;
    }
    // Writes the end of the last loop, not the start of the one after it, so the target lands
    // exactly on the end value.
    if (n > 0 && time >= r.totalTime() - kTimeEpsilon) {
        Write(r, n - 1, 1.0f);
        return true;
    }
    // Tweens only (sequences place their children themselves): one division per frame.
    const float loops = time / r.duration;
    // A duration of 0.4 at time 1.0 gives 2.5 loops: loop 2, fraction 0.5.
    const int loop = static_cast<int>(loops);
    Write(r, loop, loops - static_cast<float>(loop));
    return false;
}

void TweenSystem::Finish(std::uint32_t slot, bool withCallbacks) {
    // An owner destroyed by an earlier callback of this update takes the callback with it.
    const bool run = withCallbacks && !Gone(records_[slot]);
    // Taken out first, because Release wipes the record.
    std::function<void()> callback = std::move(records_[slot].onComplete);
    // Released before the callback runs, so the callback already sees the tween as inactive, and
    // the record is not touched after it.
    Release(slot);
    if (run && callback) RunCallback(callback);
}

// Places the children at `time` within one loop of the sequence. False means the sequence was
// stopped or disposed of on the way, and the caller must leave the slot alone.
bool TweenSystem::EvaluateChildren(std::uint32_t slot, float time, bool fireCallbacks) {
    const std::uint32_t generation = records_[slot].generation;
    for (std::size_t i = 0; i < records_[slot].children.size(); ++i) {
        // A copy, and looked up through the slot at each step: a callback can move the records and
        // with them this list.
        const Child child = records_[slot].children[i];
        Record& c = records_[child.slot];
        if (c.dead) continue;
        if (Gone(c) || Gone(records_[slot])) {
            // The whole sequence stops, its callbacks unrun: they belong to whoever animated
            // the target, which is usually gone with it (a scene unloaded mid-throw), or to the
            // owner (perhaps destroyed by the callback of an earlier tween in this loop).
            if (Gone(c)) StopForGoneTarget(child.slot);
            StopForGoneTarget(slot);
            return false;
        }
        const float local = std::max(time - child.position, 0.0f);
        if (time - child.position < -kTimeEpsilon) {
            // Its start still lies ahead, but an earlier loop has moved the target, which
            // therefore goes back to the start value. A child that has not begun leaves its target
            // untouched.
            if (c.captured) ApplyAt(c, 0.0f);  // rewound by a loop of the sequence
            continue;
        }
        if (!c.captured) Capture(c);
        // The value is written even when the child is already done, so it holds its end for the
        // rest of the loop.
        if (!ApplyAt(c, local) || c.doneInLoop) continue;
        c.doneInLoop = true;
        if (!fireCallbacks || !c.onComplete) continue;
        // Moved out for the call, because the callback may release the record that holds it.
        std::function<void()> callback = std::move(c.onComplete);
        RunCallback(callback);
        // The callback may have killed or completed the sequence (and grown the storage).
        if (!Get(slot, generation)) return false;
        // Put back so that it can run again in the sequence's next loop.
        records_[child.slot].onComplete = std::move(callback);
    }
    return true;
}

// Splits the sequence's time into a loop number and a time within it, closes the previous loop if
// the number has changed, then places the children. With a duration of 0.5, time 1.2 is loop 2 at
// 0.2.
void TweenSystem::AdvanceSequence(std::uint32_t slot) {
    Record& s = records_[slot];
    if (Gone(s)) {  // its owner (a sequence has no target of its own)
        StopForGoneTarget(slot);
        return;
    }
    float time = s.elapsed - s.delay;
    if (time < -kTimeEpsilon) return;
    time = std::max(time, 0.0f);
    const int n = s.loopCount();
    const bool yoyo = s.loopType == LoopType::Yoyo;
    int loop;
    float local;
    bool finished = false;
    if (s.duration <= 0.0f) {
        // An empty sequence counts as being at the end of its last loop and finishes at once, an
        // endless one too.
        loop = std::max(n, 1) - 1;
        local = s.duration;
        finished = true;
    } else if (n > 0 && time >= s.totalTime() - kTimeEpsilon) {
        loop = n - 1;
        // The full duration, not 0 of a further loop, so the children receive their end values.
        local = s.duration;
        finished = true;
    } else {
        loop = static_cast<int>(time / s.duration);
        local = time - static_cast<float>(loop) * s.duration;
    }
    const std::uint32_t generation = s.generation;
    if (loop != s.currentLoop) {
        // Close the loop that ended (its tweens reach their ends), then start afresh.
        const bool forward = !yoyo || s.currentLoop % 2 == 0;
        if (!EvaluateChildren(slot, forward ? s.duration : 0.0f, forward)) return;
        // Fetched again because the callbacks just run may have moved the records.
        Record& again = records_[slot];
        again.currentLoop = loop;
        for (const Child& c : again.children) records_[c.slot].doneInLoop = false;
    }
    const bool backward = yoyo && loop % 2 == 1;
    // On the way back the time is mirrored: 0.2 into a loop of 0.5 places the children at 0.3.
    // Callbacks stay silent in that direction.
    if (!EvaluateChildren(slot, backward ? records_[slot].duration - local : local, !backward)) return;
    if (finished && Get(slot, generation)) Finish(slot, true);
}

void TweenSystem::Advance(std::uint32_t slot) {
    Record& r = records_[slot];
    if (r.isSequence) {
        AdvanceSequence(slot);
        return;
    }
    // Comes before Capture and ApplyAt, which use the target pointer unchecked.
    if (Gone(r)) {
        StopForGoneTarget(slot);
        return;
    }
    const float time = std::max(r.elapsed - r.delay, 0.0f);
    // Still in the delay: nothing is read or written, so other code may move the target until
    // then.
    if (r.elapsed - r.delay < -kTimeEpsilon) return;
    if (!r.captured) Capture(r);
    if (ApplyAt(r, time)) Finish(slot, true);
}

void TweenSystem::OnTweenPhase(float dt) { Update(dt, world_->clock().unscaledDeltaTime); }

void TweenSystem::Update(float dt, float unscaledDt) {
    // While set, Kill and Complete leave compaction to the end of this method, since callbacks may
    // call them during the walk.
    updating_ = true;
    // Tweens created by callbacks during this update start in it (the index loop sees them).
    for (std::size_t i = 0; i < active_.size(); ++i) {
        // The slot is copied, as a callback that creates a tween may make active_ grow.
        const std::uint32_t slot = active_[i];
        Record& r = records_[slot];
        if (r.stage == Stage::Free || r.nested) continue;
        if (r.stage == Stage::Waiting)
            r.stage = Stage::Running;  // its first update does not advance it
        else
            r.elapsed += r.unscaled ? unscaledDt : dt;
        // Runs in the starting update too, with elapsed at 0, so without a delay the start value
        // is captured now. With steps of 0.1, a delay of 0.2 and a duration of 0.3 end five
        // updates later.
        Advance(slot);
    }
    updating_ = false;
    Compact();
}

// ------------------------------------------------------------------ control

void TweenSystem::CompleteSlot(std::uint32_t slot, bool withCallbacks) {
    Record& r = records_[slot];
    if (r.nested) return;
    // Also for a tween that has not started: from here on its callbacks can neither change its
    // settings nor place tweens in it.
    r.stage = Stage::Running;
    if (Gone(r)) {
        StopForGoneTarget(slot);
        return;
    }
    if (r.isSequence) {
        const int n = r.loopCount();
        // A yoyo with an even number of loops ends where it began: with 2 loops the last is loop
        // 1, which runs back to time 0.
        const bool endsBackward = r.loopType == LoopType::Yoyo && n > 0 && (n - 1) % 2 == 1;
        if (!EvaluateChildren(slot, endsBackward ? 0.0f : r.duration, withCallbacks)) return;
        if (records_[slot].stage != Stage::Free) Finish(slot, withCallbacks);
        return;
    }
    // A tween completed before its first update, or within its delay, has no start value yet, and
    // Write needs one.
    if (!r.captured) Capture(r);
    const int n = r.loopCount();
    if (n > 0 || r.duration <= 0.0f) {
        // For an endless tween of zero duration the total is infinite, but ApplyAt takes its
        // zero-duration branch first.
        ApplyAt(r, r.totalTime());
    } else {
        // Endless: the end of the loop under way.
        const float time = std::max(r.elapsed - r.delay, 0.0f);
        // With a duration of 0.5 and time 1.2 this is the end of loop 2. For a yoyo, an odd loop
        // ends at the start value.
        Write(r, static_cast<int>(time / r.duration), 1.0f);
    }
    Finish(slot, withCallbacks);
}

void TweenSystem::KillSlot(std::uint32_t slot, bool complete) {
    Record& r = records_[slot];
    if (r.nested) {
        // The sequence keeps its length and its other tweens; this one is passed over from now on.
        r.dead = true;
        return;
    }
    if (complete)
        CompleteSlot(slot, true);
    else
        Release(slot);
}

int TweenSystem::Kill(const void* key, bool complete) {
    int count = 0;
    // Walks the records rather than active_, which nested tweens leave, so tweens inside sequences
    // are found as well.
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        Record& r = records_[slot];
        // A null key matches nothing; otherwise it would match the sequences, which have none.
        if (r.stage == Stage::Free || r.dead || r.key != key || key == nullptr) continue;
        ++count;
        KillSlot(slot, complete);
    }
    if (!updating_) Compact();
    return count;
}

int TweenSystem::Kill(const Placement& target, bool complete) { return Kill(&target.object(), complete); }

void TweenSystem::KillAll(bool complete) {
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t slot = active_[i];
        // Nested tweens are left to their sequence, which takes them along when it is released.
        if (records_[slot].stage != Stage::Free && !records_[slot].nested) KillSlot(slot, complete);
    }
    if (!updating_) Compact();
}

// ------------------------------------------------------------------ handles

bool Tween::IsActive() const {
    if (!system_) return false;
    const auto* r = system_->Get(slot_, generation_);
    // A killed nested tween still holds its record, yet reads as inactive.
    return r && !r->dead;
}

bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    const auto* r = system_->Get(slot_, generation_);
    return r->stage == Stage::Running;
}

bool Tween::IsNested() const {
    if (!IsActive()) return false;
    return system_->Get(slot_, generation_)->nested;
}

Tween& Tween::SetEase(Ease ease) {
    if (system_)
        if (auto* r = system_->GetUnstarted(slot_, generation_))
            r->ease = ease == Ease::Unset ? system_->settings_.defaultEase : ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (system_)
        if (auto* r = system_->GetUnstarted(slot_, generation_)) r->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (system_)
        if (auto* r = system_->GetUnstarted(slot_, generation_)) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (system_)
        if (auto* r = system_->GetUnstarted(slot_, generation_)) {
            // Stored in one form: -5 becomes -1 for endless, and 0 becomes 1.
            r->loops = loops < 0 ? -1 : std::max(loops, 1);
            r->loopType = type;
        }
    return *this;
}

// Unlike the settings above, this works on running and nested tweens too. A second call replaces
// the first callback.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (system_)
        if (auto* r = system_->Get(slot_, generation_)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(const Component& owner, std::function<void()> callback) {
    return SetOwner(owner).OnComplete(std::move(callback));
}

Tween& Tween::OnComplete(const SceneObject& owner, std::function<void()> callback) {
    return SetOwner(owner).OnComplete(std::move(callback));
}

Tween& Tween::SetOwner(const Component& owner) {
    if (system_) system_->SetOwner(slot_, generation_, owner.anchor());
    return *this;
}

Tween& Tween::SetOwner(const SceneObject& owner) {
    if (system_) system_->SetOwner(slot_, generation_, owner.anchor());
    return *this;
}

void Tween::Kill(bool complete) {
    // A nested tween is refused here, while Kill by key can still take it out of its sequence.
    if (!IsActive() || IsNested()) return;
    system_->KillSlot(slot_, complete);
    if (!system_->updating_) system_->Compact();
}

void Tween::Complete(bool withCallbacks) {
    if (!IsActive() || IsNested()) return;
    system_->CompleteSlot(slot_, withCallbacks);
    if (!system_->updating_) system_->Compact();
}

Sequence& Sequence::Append(Tween tween) {
    if (system_) system_->Join(slot_, generation_, tween, 0.0f, true, false);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (system_) system_->Join(slot_, generation_, tween, 0.0f, false, true);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    if (system_) system_->Join(slot_, generation_, tween, seconds, false, false);
    return *this;
}

// Moves the end but not the start of the last placed tween, so a Join after an interval still
// lines up with that tween.
Sequence& Sequence::AppendInterval(float seconds) {
    if (system_)
        if (auto* r = system_->GetUnstarted(slot_, generation_); r && r->isSequence)
            r->duration += std::max(seconds, 0.0f);
    return *this;
}

float Sequence::Duration() const {
    if (!system_) return 0.0f;
    const auto* r = system_->Get(slot_, generation_);
    // Grows as tweens are placed; the sequence's own delay and loops are not counted.
    return r ? r->duration : 0.0f;
}

}  // namespace engine::tween
