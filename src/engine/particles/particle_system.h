#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_values.h"
#include "engine/render/live_list.h"
#include "engine/render/renderer.h"

class DrawList;
class Fields;
class FlipBook;
class ParticleSystem;
class Sprite;

// One particle's values, as it is born.
struct Particle {
    float lifetime = 1.0f;
    float remainingLife = 1.0f;
    Color color;
    float size = 1.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
    Vec3 position, velocity;  // In its own space.
    float climb = 0.0f;
    float luck = 0.0f;  // From 0 to 1, to set particles apart.
    int row = 0;
    bool local = false, mirrored = false;
};

// Blocks of memory for particle values, kept once given back: a crowd's trails come and go in every frame, each taking
// a block for its particles and one for where they are drawn, and the heap's aligned allocation was a good part of
// what a short trail cost. A block holds 64 bytes times a power of two, and starts on a line.
namespace ParticleBlocks {
// A block of at least `bytes`, and the power of two that it holds 64 bytes times.
std::pair<void*, uint8_t> Take(size_t bytes);
void Give(void* block, uint8_t power);
constexpr size_t BytesOf(uint8_t power) { return size_t{64} << power; }
}  // namespace ParticleBlocks

// Runs of values side by side in one block of memory, the k-th value of each run being one thing's, which grows as a
// whole and keeps its room: a system of a few particles reads a few lines for all of its values, where a vector for
// each took a line or two of its own. Where each run starts follows from the room alone, so its holder keeps one
// pointer for them all rather than one for each run.
template <class... T>
class ParticleColumns {
public:
    ParticleColumns() = default;
    ParticleColumns(const ParticleColumns&) = delete;
    ParticleColumns& operator=(const ParticleColumns&) = delete;
    ~ParticleColumns() {
        if (block) ParticleBlocks::Give(block, power);
    }

    size_t Capacity() const { return capacity; }
    // Room for `wanted` in each run, where the `kept` values from `from` on are kept and come to start each run. Each
    // run grows at least half again, so that one at a time costs a copy now and then, and a small one doubles: a trail
    // born a particle at a time moved its block nine times on its way to thirty.
    void Reserve(size_t wanted, size_t kept, size_t from = 0) {
        if (wanted > capacity) {
            Move(std::max<size_t>(wanted, capacity < smallRoom ? 2 * capacity : capacity + capacity / 2), kept, from);
        } else if (from != 0 && kept != 0) {
            ForEachRun([kept, from](auto* data) { std::memmove(data, data + from, kept * sizeof(*data)); });
        }
    }
    // The k-th run, which stays where it is until the block grows. Its place is worked out as a number: runs that the
    // compiler sees as one block at distances that it cannot know, it takes to overlap, and then works on one particle
    // at a time, where for runs of unknown places it asks once whether they overlap, as for any arrays.
    template <size_t k>
    auto* Run() const {
        using Value = std::tuple_element_t<k, std::tuple<T...>>;
        return reinterpret_cast<Value*>(reinterpret_cast<uintptr_t>(block) + capacity * starts[k]);
    }
    // Holder{first run, second run, ...}, each from its `from`-th value on.
    template <class Holder>
    Holder Runs(size_t from = 0) const {
        return RunsOf<Holder>(from, std::index_sequence_for<T...>{});
    }
    // The `counted` values of each of another's runs from its `from`-th on, written over this one's from its `to`-th.
    void CopyFrom(const ParticleColumns& other, size_t from, size_t counted, size_t to) {
        CopyFromOf(other, from, counted, to, std::index_sequence_for<T...>{});
    }
    // Each run in turn, in the order of the block, but the k-th where bit k of `passed` is set.
    template <class Action>
    void ForEachRun(Action action, uint32_t passed = 0) const {
        ForEachRunOf(action, passed, std::index_sequence_for<T...>{});
    }

private:
    static_assert((std::is_trivially_copyable_v<T> && ...));
    static constexpr std::array<size_t, sizeof...(T)> sizes{sizeof(T)...};
    static constexpr size_t rowBytes = (sizeof(T) + ...);
    // Where the k-th run starts, in bytes for each value of room: the runs before it, one value of each. The block
    // starts on a line, and each run's start is a whole number of its own values' alignment whatever the room.
    static constexpr std::array<size_t, sizeof...(T)> starts = [] {
        std::array<size_t, sizeof...(T)> result{};
        size_t offset = 0;
        for (size_t k = 0; k < sizeof...(T); ++k) result[k] = std::exchange(offset, offset + sizes[k]);
        return result;
    }();
    static_assert([] {
        constexpr std::array<size_t, sizeof...(T)> alignments{alignof(T)...};
        for (size_t k = 0; k < sizeof...(T); ++k) {
            if (starts[k] % alignments[k] != 0) return false;
        }
        return true;
    }());
    static constexpr size_t smallRoom = 32;

    template <class Holder, size_t... k>
    Holder RunsOf(size_t from, std::index_sequence<k...>) const {
        return Holder{(Run<k>() + from)...};
    }
    template <size_t... k>
    void CopyFromOf(const ParticleColumns& other, size_t from, size_t counted, size_t to, std::index_sequence<k...>) {
        ((counted ? void(std::memcpy(Run<k>() + to, other.Run<k>() + from, counted * sizes[k])) : void()), ...);
    }
    template <class Action, size_t... k>
    void ForEachRunOf(Action& action, uint32_t passed, std::index_sequence<k...>) const {
        ((passed >> k & 1u ? void() : action(Run<k>())), ...);
    }

    // The block taken holds room for as many as fit in it.
    void Move(size_t room, size_t kept, size_t from) {
        const auto [fresh, freshPower] = ParticleBlocks::Take(room * rowBytes);
        const size_t fitted = ParticleBlocks::BytesOf(freshPower) / rowBytes;
        if (kept) {
            for (size_t k = 0; k < sizeof...(T); ++k) {
                std::memcpy(static_cast<char*>(fresh) + fitted * starts[k],
                            static_cast<const char*>(block) + capacity * starts[k] + from * sizes[k], kept * sizes[k]);
            }
        }
        if (block) ParticleBlocks::Give(block, power);
        block = fresh;
        power = freshPower;
        capacity = static_cast<uint32_t>(fitted);
    }

    void* block = nullptr;
    uint32_t capacity = 0;
    uint8_t power = 0;
};

// A particle's colour as a quad's corners take it, each channel in the vertices' form but the opacity, which is kept
// as it is for the fade: what a system of a white tint draws of a particle whose colour is its own is worked out once
// in its life, where it is first drawn (ParticleList::Hues).
struct VertexHue {
    std::array<uint16_t, 4> channels;  // The opacity's is 0.
    float opacity;
};

// Where the values of a system's living particles lie, particle i being the i-th of each: what a step reads goes down
// one of them at a time and works on several particles at once. They may be changed in place, but for the colour,
// drift, height, climb, turn, spin, depth and space, which only a birth (ParticleList::Set) and the system's step
// write, since the list keeps track of what they hold. They hold until the list grows. In the order in which they lie:
// what the step reads first, then what placing reads, then what drawing reads, so that a small list's passes each read
// a run of lines.
struct ParticleValues {
    float *age, *remainingLife, *lifetime;
    // Across and up the screen, in its own space. How deep it stands and sinks lies apart (`depth`, `sinking`), which
    // only a particle in its emitter's space shows, and most lists hold none of.
    Vec2 *position, *velocity;
    // What gravity, wind and hopping have added along the world's axes.
    Vec2* drift;
    float* size;
    float* luck;  // Where its sway starts and how fast it goes follow from it.
    float *height, *climb;
    float *rotation, *spin;
    int* row;
    // The axis of its turn at birth, FastTurn(-rotation), or Vec2::Right for none: a turn that no spin changes
    // is drawn from it without a sine and cosine each frame. Only a list that none may spin in holds it for each.
    Vec2* axis;
    // What they are adding: written down only by the step of a system whose sprites are aligned with their motion or
    // stretched by it, which read them.
    Vec2* driftVelocity;
    // In a pool, the system that gave birth to it; in any other list, nothing that may be read.
    ParticleSystem** owner;
    Color* color;
    VertexHue* hue;  // The colour's, where ParticleList::Hues has written it.
    // The third axis of its place and speed in its own space, which only a particle in its emitter's space shows.
    float *depth, *sinking;
    uint8_t *local, *mirrored;

    Vec3 Position(size_t i) const { return {position[i], depth[i]}; }
    Vec3 Velocity(size_t i) const { return {velocity[i], sinking[i]}; }
};

// The living particles of a system, oldest first, kept value by value in one block (ParticleValues).
struct ParticleList {
    size_t Size() const { return count; }
    // How many more fit after the last without the list moving: what lies there is never read as a particle's.
    size_t RoomAfterLast() const { return columns.Capacity() - head - count; }
    bool Empty() const { return count == 0; }
    ParticleValues Values() const { return columns.Runs<ParticleValues>(head); }
    // Its age as a share of its life.
    float Progress(size_t i) const {
        const ParticleValues values = Values();
        return Math::Clamp01(1.0f - values.remainingLife[i] / values.lifetime[i]);
    }

    void Add(const Particle& particle);
    // Room for `count` more at the end, whose values are then Set. Most streams' births find room after the last.
    void Grow(size_t added) {
        if (count != 0 && head + count + added <= columns.Capacity()) {
            count += static_cast<uint32_t>(added);
        } else {
            GrowInto(added);
        }
    }
    // One that the last Grow made room for, in their order.
    void Set(size_t i, const Particle& particle);
    // ParticleValues::hue of each, those not yet written worked out: the young, as they are first drawn.
    const VertexHue* Hues();
    void Clear() { head = count = hued = 0, some = {}; }
    // Another list's particles after its own, as they stand, in their order.
    void Append(const ParticleList& other);
    // Keeps those for which `keep` is true, in their order. Without the drift's speeds, which only a system that draws
    // by its particles' motion reads, those left keep speeds that are not their own until the next step writes them;
    // without their owners, which only a pool's list holds, those left keep owners that are not their own. So do the
    // columns of `unread`, values of no particle's that are read (Unread).
    void KeepWhere(std::span<const uint8_t> keep, bool withDriftSpeeds = true, bool withOwners = false,
                   uint32_t unread = 0);

private:
    // Each column's place among them.
    enum Column : size_t {
        ageColumn,
        remainingLifeColumn,
        lifetimeColumn,
        positionColumn,
        velocityColumn,
        driftColumn,
        sizeColumn,
        luckColumn,
        heightColumn,
        climbColumn,
        rotationColumn,
        spinColumn,
        rowColumn,
        axisColumn,
        driftVelocityColumn,
        ownerColumn,
        colorColumn,
        hueColumn,
        depthColumn,
        sinkingColumn,
        localColumn,
        mirroredColumn,
    };

public:
    // Columns of a list whose values may go unread, each as a bit of KeepWhere's `unread`: a pool's settings stay as
    // they are, and say which of its particles' values its step, placing and drawing never read.
    enum Unread : uint32_t {
        climbs = 1u << climbColumn,
        ages = 1u << ageColumn,
        lucks = 1u << luckColumn,
        rows = 1u << rowColumn
    };
    // ParticleValues::owner, where nothing else is needed.
    ParticleSystem** Owners() const { return columns.Run<ownerColumn>() + head; }
    // Asks for the lines of every column that the next `births` after the last write, but the hues, which drawing
    // writes: a pool's streams give birth there all through the step, each newborn into a line of each column.
    void AskForRoomAfterLast(size_t births) const {
        const size_t last = head + count, end = std::min<size_t>(last + births, columns.Capacity());
        if (last >= end) return;
        columns.ForEachRun(
            [last, end](const auto* data) {
                const auto* const first = reinterpret_cast<const char*>(data + last);
                const auto* const after = reinterpret_cast<const char*>(data + end);
                for (const char* line = first; line < after; line += 64) __builtin_prefetch(line, 1);
                __builtin_prefetch(after - 1, 1);
            },
            1u << hueColumn);
    }

    // What some living particle may have, for a step to pass over the values that say it where none has: most systems'
    // particles never hop or turn, and are all of one colour. Each holds from the birth of a particle that has it until
    // the list is empty, or until the step that finds it in none.
    //
    // A height or climb above 0. Where none has, every height is +0, as a birth writes it and a hop leaves it.
    bool MayHop() const { return some.hop; }
    void NoneHops() { some.hop = false; }
    // A spin other than +0, or a turn of -0 (which a spin of +0 would make +0). Where none has, a step leaves every
    // turn as it is.
    bool MaySpin() const { return some.spin; }
    // A turn or spin other than 0. Where none has, every turn is 0 and stays so.
    bool MayBeTurned() const { return some.turn; }
    // A colour other than the first's, to the bit. Where none has, every colour is the first's.
    bool MayDifferInColor() const { return some.hue; }
    // One that lives in its emitter's space. Where none may, each lives in the world.
    bool MayBeLocal() const { return some.local; }
    // A depth or sinking speed other than +0. Where none has, every depth and sinking speed is +0, and stays so: the
    // step passes over them.
    bool MayHaveDepth() const { return some.depth; }
    // Whether a particle of that depth and sinking speed is one that MayHaveDepth asks about.
    static bool HasDepth(float depth, float sinking) {
        return std::bit_cast<uint32_t>(depth) != 0 || std::bit_cast<uint32_t>(sinking) != 0;
    }
    // A drift that a step may have moved from the +0 that a birth writes, as it does where the speed of the drift, its
    // pull or its sway is other than 0. Where none has, every drift is +0: a poison cloud's fumes only rise and fade.
    bool MayDrift() const { return some.drift; }

    struct Some {
        bool hop = false, spin = false, turn = false, hue = false, local = false, drift = false, depth = false;
    };
    // Where each particle written straight into the columns that the last Grow made notes what it has, as Set notes it.
    Some& Noted() { return some; }

private:
    void GrowInto(size_t added);

    // In the order of ParticleValues. What follows may lie in the room left at its end: the list takes 32 bytes, and
    // a system's fields keep to their lines.
    [[no_unique_address]] ParticleColumns<float, float, float, Vec2, Vec2, Vec2, float, float, float, float, float,
                                          float, int, Vec2, Vec2, ParticleSystem*, Color, VertexHue, float, float,
                                          uint8_t, uint8_t>
        columns;
    Some some;
    // Where the first lies in each column: the oldest die first, and those before it are left until the room after
    // the last is needed, rather than each burial moving every column down.
    uint32_t head = 0;
    uint32_t count = 0;
    // How many of the oldest have their hue written.
    uint32_t hued = 0;
};

// What one call of Emit wants otherwise than the settings have it.
struct EmitParams {
    // In the simulation space. It replaces the place that the shape would choose.
    std::optional<Vec3> position;
    std::optional<float> rotation;
    std::optional<Color> color;
    std::optional<float> lifetime;
    std::optional<float> size;
};

// Emits, moves and draws particles; docs/engine/particles.md has recipes. The settings are plain fields, named as in
// templates, that may change at any time. It is unlit and on the sorting layer "Effect" unless told otherwise.
// Times are game seconds; angles are degrees, and a particle's turn clockwise.
//
//     ParticleSystem: {sprite: Effects/Smoke, rate: 12, lifetime: [0.6, 1], speed: 0.5, velocityY: 1.5, grow: [0.6, 1]}
class ParticleSystem : public Renderer, public LiveList<ParticleSystem> {
public:
    // Whether a call also goes to the systems on the objects below.
    enum class Children { Include, Skip };
    static constexpr bool wakesFirst = true;

    ParticleSystem();
    // What `fade` is unless a template says otherwise: the last 30% of a life fades out. Its keys are made once and
    // shared by every system, which is made with every shot's trail.
    static const Curve& FadingOut();
    ~ParticleSystem() override;

    void Bind(Fields& f) override;
    void OnFieldsSet() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Now, at the current pose, whether it plays or not.
    void Emit(int count, const EmitParams& params = {});
    // From now on shows the rows of a book of its own bursts drawn ahead (FlipBook::MakeOfBurst), made from it as it
    // stands, and each Emit gives birth to one particle that plays a row of its choosing where the burst would have
    // begun, and moves as one of no speed: unscaled, white, of no drift. For an emitter whose bursts are all of the
    // book's count, at its scale when the book was made.
    void PlayBurstsAs(const FlipBook& book);
    // Starts emitting by `rate` and `bursts`, from time 0, unless it is already.
    void Play(Children children = Children::Include);
    // Living particles finish their lives. It also clears `autoPlay`.
    void Stop(Children children = Children::Include);
    void Clear(Children children = Children::Include);
    bool IsEmitting() const { return running; }
    // Emitting, or with particles alive.
    bool IsPlaying(Children children = Children::Skip) const;

    // The living ones, oldest first; they may be changed. A pooled system's lie in its pool, and are not among them.
    ParticleList& Particles() { return particles; }
    const ParticleList& Particles() const { return particles; }
    // Those in its pool too.
    int ParticleCount() const { return static_cast<int>(particles.Size() + pooledCount); }
    // The pool that holds the particles that it gives birth to, once it is pooled and one has been made.
    const ParticleSystem* Pool() const { return pool.Get(); }
    // How long it has been playing.
    float PlaybackTime() const { return time; }
    void SetPlaybackTime(float value) { time = value; }
    // Every system starts with a seed of its own.
    void SetSeed(int seed) { rng = Rng(static_cast<uint64_t>(seed)); }
    // The seed that it is made with, drawn from the looks' stream: also for a kept copy that is used again.
    void DrawSeed() { rng = Rng(Random::Looks().Next()); }
    // Once it emits no more, its particles in its pool are left there to live out their lives as they would have, even
    // as it goes out of the scene: it can be put away, or used again, without waiting for them. Only for one whose
    // particles need nothing more of it: in the world and circling nothing. False, and nothing done, where it still
    // emits or holds particles of its own list.
    bool LeaveParticlesToPool();
    // Once it emits no more and its last particle has died, its object is destroyed at the frame's end, sooner than
    // any delay that it was given: for a system left to fade whose object holds nothing else that shows or sounds.
    void GoWhenSpent() { goesWhenSpent = true, Rouse(); }
    // For one that rests between its births (`restsBetweenBirths`): takes it back into the step's walk, its time
    // counted as it would have been. Called before its rates change.
    void SettleRest();

    // A system in the world that shows rows of frames drawn ahead as `like` shows its particles, and gives birth to
    // none of its own: made now, it is drawn where the newest renderer of its layer and order is, as a pool would be.
    static ParticleSystem& MakeFramePlayer(const ParticleSystem& like, const ParticleSheet& frames);

    // The engine calls these.
    static void SimulateAll();
    Surface DrawsOn() const override { return particles.Empty() ? Surface::Nowhere : Surface::World; }
    Rect Bounds() const override;
    void Draw(DrawList& list) override;
    RunDrawer DrawsInRuns() const override { return &DrawRun; }

private:
    // Steps bursts of a system's own off the frame's step, to draw them ahead.
    friend class FlipBook;

    template <class Action>
    void ForEach(Children children, Action action) const;
    void Begin();
    void Prewarm();
    void Simulate(float seconds);
    // With the marks of the living that the step lends it, room that only grows: it holds the marks of this one's
    // particles once it has moved them.
    void Simulate(float seconds, std::vector<uint8_t>& living);
    // Where its newborns go: its pool, or its own list.
    ParticleSystem& Nursery();
    // The pool for systems alike in what moves and shows their particles; null where none has been made yet.
    static ParticleSystem* PoolLike(const ParticleSystem& system);
    static void MakeAskedPools();
    // Whether the two move, place and draw their particles alike, as every one of a pool's must.
    static bool MovesAndLooksAlike(const ParticleSystem& a, const ParticleSystem& b);
    // Takes note of those born into a pool that the last births made room for.
    void Adopt(ParticleSystem& nursery, size_t born) {
        Rouse();
        if (&nursery == this) return;
        ParticleSystem** const owner = nursery.particles.Owners() + nursery.particles.Size();
        // Mostly one, a stream's newborn.
        born == 1 ? void(owner[-1] = this) : std::fill(owner - born, owner, this);
        pooledCount += static_cast<uint32_t>(born);
    }
    // Takes this one's particles out of its pool.
    void LeavePool();
    // Takes them out of its pool into its own list, after its own, in their order.
    void TakeBackFromPool();
    // What of a pool's particles its settings never read (ParticleList::Unread), for its burials to leave as it is.
    uint32_t UnreadOfPool() const;
    void GiveLeftParticlesToPool();
    // Gives the particles of its own list to its pool, where it has one: those that a prewarm gave birth to.
    void JoinPool();
    // Out of the renderers' index while it has no particles of its own, back in once it has.
    void UnindexIfEmpty();
    void IndexOnBirth() {
        if (unindexed) Reindex();
    }
    void Reindex();
    // Back into the step's walk, for what it waits for has come: a birth, a start, or the last of its pooled
    // particles gone.
    void Rouse() {
        if (resting) Wake();
    }
    void Wake();
    // Rests until its rates give its next birth, where that lies beyond the next frame of `frame` seconds.
    void AwaitNextBirth(float frame);
    // Out of the systems that rest until a birth, with the time and the owing counted for it.
    void EndAwaiting();
    static void WakeAwaitingBirths(float delta);
    void RunEmitter(float seconds);
    // The `count` that a stream's rates gave birth to between `from` and `to`, as its emitter came `travel`.
    [[gnu::noinline]] void GiveBirth(int count, float from, float to, Vec2 travel, float seconds);
    void FireBursts(float from, float to);
    void EmitFollowers(int count, std::optional<Vec3> position);
    int RowNearest(float width) const;
    void EmitTogether(int count, const EmitParams& params);
    // What those born together take from the emitter's pose, worked out once for them all.
    struct BirthPose {
        Affine matrix;
        float scale = 1.0f;  // EmitterScale, where a birth asks for it.
        bool mirrored = false;
        float angle = 0.0f;  // In the world, where `turnWithEmitter` asks for it.
    };
    BirthPose PoseForBirths() const;
    // Where a stream's newborn stands in its frame: `shift` back along the way that its emitter came, and `seconds`
    // of the frame left to move it.
    struct FirstStep {
        Vec2 shift;
        float seconds;
    };
    // A newborn's values, drawn in their order, written as ParticleList::Set writes them into `values` at `i`, a place
    // that a Grow made; `born` gathers what Set would note of it. A stream's newborns are asked for nothing
    // (`asked` false), pass over what `params` might have said, and draw their place in the burst themselves, first.
    // One `stepping` where its nursery moves newborns by their speeds alone is shifted by its `step` and takes it,
    // unless it hops: true where it took it, and MoveNewborn moves one that did not.
    // The emitter's time `atTime` places one on an arc that travels round. A `plain` one, in the world, is neither
    // turned nor spun, does not hop and takes no turn or size from its emitter: it is always stepped.
    template <bool asked, bool stepping = false, bool plain = false>
    bool Conceive(const ParticleValues& values, size_t i, float placeInBurst, float atTime, const EmitParams& params,
                  const BirthPose& pose, ParticleList::Some& born, FirstStep step);
    // Those from `first` on, all by the same time. It marks in `living` whether each one lives, from `first` on, and
    // tells whether any has died; the marks take room for three more, which it may write.
    bool Move(size_t first, float seconds, uint8_t* living);
    // Move for one newborn alone, as Move(i, seconds) would move it, to the bit, without a pass for each value: its
    // list's `values`, whether any of the list may spin by now, and where its emitter stands, for an orbit.
    void MoveNewborn(const ParticleValues& values, size_t i, float seconds, bool maySpin, Vec2 emitter);
    // Whether MoveNewborn only moves a newborn that does not hop along its own speed, and turns it by its spin: with
    // no drag (whose keep of 1 leaves the speed whole), orbit or drift, and no sprite that reads the drift's speed,
    // which is written even where it is 0.
    bool MovesNewbornsBySpeedAlone() const {
        return drag == 0.0f && orbit == 0.0f && gravity == 0.0f && wander == 0.0f && !align && !(stretch > 0.0f) &&
               velocityX.IsConstant() && velocityY.IsConstant() && velocityX.At(0.0f) == 0.0f &&
               velocityY.At(0.0f) == 0.0f;
    }
    // Those whose marks say that they have died, a mark for each of its particles at the start of `living`; the heirs'
    // births may add marks for those born into this one.
    void BuryTheDead(std::vector<uint8_t>& living);
    // A pool's burial: the owner of each of the dead, by the marks of its `count` particles, counts it down.
    void DeadOfPool(const uint8_t* marks, size_t count);

    Vec2 WorldPosition(size_t i) const;
    Vec2 WorldVelocity(size_t i) const;
    float EmitterScale() const;
    // Works out where each particle is drawn, unless that is known for the frame being built.
    void Place() const;
    // The upright quads of systems drawn in a row, gathered to be given to the list at once.
    struct UprightRun;
    static void DrawRun(DrawList& list, std::span<Renderer* const> systems);
    // Its quads: the upright ones into the run where their look is the run's, the others into the list, after the run.
    void DrawInto(DrawList& list, UprightRun& run);
    // Asks for the line of its first particle's colour, which DrawInto reads.
    void AskForColors() const;

    // Where each particle is drawn in the frame being built, what Bounds and Draw both need, value by value like the
    // particles themselves: particle i is the i-th of every list. In the order in which they lie: what most systems'
    // drawing reads first, and what few read last.
    struct Placed {
        const Sprite** frame;
        Vec2* position;   // In the world.
        float* reach;     // How far from its position it can reach, in any direction.
        float* progress;  // ParticleList::Progress.
        float* scale;
        Vec2* velocity;  // Only where the sprite is stretched or aligned.
    };
    struct Placements {
        // Room for so many, each of which is then worked out afresh.
        void Resize(size_t placing) { columns.Reserve(placing, 0), count = static_cast<uint32_t>(placing); }
        Placed Values() const { return columns.Runs<Placed>(); }

        // In the order of Placed.
        ParticleColumns<const Sprite*, Vec2, float, float, float, Vec2> columns;
        uint32_t count = 0;
        uint32_t inFrame = 0;  // The frame being built when they were worked out, or 0.
    };

    // A frame reads a playing system in three walks, between which a crowded frame's other reads may have put it out of
    // the cache: its step, its bounds as the renderers are gathered, and its drawing. What each reads lies together:
    // the particles and the state first, which all three read, and on their line what placing and drawing read of the
    // sheet; then where the particles were placed, their tint and their fade, which drawing reads and placing in part;
    // the settings of a step on two lines of their own, then the growth, which placing alone reads, and what only a
    // birth reads after all of that, on the growth's line and three more. A step reads four lines of a system from its
    // state on, placing three and drawing three beside its material.
    ParticleList particles;
    bool running = false, mustPrewarm = false, goesWhenSpent = false;
    bool isPool = false;  // It holds the particles of pooled systems, and emits none of its own.
    // A pool's MovesNewbornsBySpeedAlone, which its settings, made once, say for good.
    bool newbornsBySpeed = false;
    // With no particle of its own it is out of the renderers' index, which asks each of its own in every frame: a
    // pooled system's particles lie in its pool. Its first birth puts it back.
    bool unindexed = false;
    // Neither emitting nor with particles of its own, it is passed over by the step's walk, which would find nothing
    // to do with it, until it is roused; it keeps its place in the walk's order.
    bool resting = false;
    // Resting until its next birth, for which the walk wakes it.
    bool awaitingBirth = false;

public:
    // Its particles live in one pool with those of every other pooled system whose particles move, are placed and are
    // drawn alike, and which is stepped, placed and drawn as one system: a crowd's many short trails cost as one long
    // one. Those of the pool are drawn in the order of their births, at the pool's own place among the renderers. For
    // a system in the world whose settings of motion and looks stay as they are while it plays; others keep their own.
    // Every birth asks, so it lies with the state.
    bool pooled = false;
    // Like `sizeInUnits`, but it shows the row nearest in width, unscaled, so pixels keep their size. Placing and every
    // birth ask, so it lies with the state too.
    bool rowBySize = false;

private:
    // How many of its particles live in its pool, which the pool's burials count down: with `running` and the list's
    // count just before, all that IsPlaying reads, which an effect asks in every frame while its last particles live.
    uint32_t pooledCount = 0;
    float time = 0.0f;
    float owed = 0.0f;  // The fraction of a particle that the rates have run up.
    // Where the emitter was when it last ran.
    std::optional<Vec2> lastOrigin;

public:
    // -- How they look: what placing and drawing read

    ParticleSheet sprite;
    float fps = 0.0f;          // Loops the frames. At 0 they play once over the particle's life.
    bool randomFrame = false;  // Each starts on a frame of its own; at 0 fps it keeps it.
    bool align = false;        // The sprite's +x points the way that it moves.
    bool sizeInUnits = false;  // `size` is the width in the world instead.
    float stretch = 0.0f;      // Lengthens aligned particles by the distance covered in so many seconds.

private:
    mutable Placements placed;
    // The corners of where they reach, as worked out: a rectangle's far corner, its corner plus its size, may round.
    mutable Vec2 placedLow, placedHigh;

public:
    Gradient tint;                 // Times the colour.
    Curve fade = FadingOut();      // Times the opacity.
    int row = -1;                  // Of the sheet; below 0 each particle picks one.
    bool randomFlip = false;       // Half of them are mirrored.
    bool turnWithEmitter = false;  // The emitter's angle in the world is added to `rotation`.
    // What only a start reads, in the room left on the line.
    bool autoPlay = true;  // Plays whenever it is enabled.
    bool prewarm = false;  // A loop starts as if it had been playing all along.
    // Takes its seed from the looks' stream as it wakes; otherwise only once DrawSeed is called, so that a system that
    // the game may never use leaves the looks of all after it as they were.
    bool seedOnWake = true;
    // A stream by time alone whose particles live in its pool rests out of the step's walk between its births: the walk
    // counts its time on and wakes it in the frame of its next birth, which is what it would have been. Only for a loop
    // whose rates nothing changes while it plays but after SettleRest.
    bool restsBetweenBirths = false;

    // -- When particles are born, and how they move: what each step reads

    // What an emitter's run reads first, on the first line of them: a stream whose particles live in its pool reads
    // no other of a step's settings until it gives birth.
    float rate = 0.0f;         // Particles a second.
    float ratePerUnit = 0.0f;  // Particles for each unit that the emitter travels.
    float duration = 1.0f;     // Of a cycle.
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;       // Scales its time.
    bool emission = true;               // While false it plays on, but only Emit gives birth.
    bool loop = true;                   // Otherwise it stops after one.
    std::vector<ParticleBurst> bursts;  // In each cycle. In a template `burst: 12` is short for `bursts: [[0, 12]]`.
    // What moves particles, on the second line.
    float drag = 0.0f;           // A particle slides speed / drag units.
    float gravity = 0.0f;        // Down the screen; a negative one lifts.
    float orbit = 0.0f;          // Degrees a second around the emitter, counter-clockwise.
    float wander = 0.0f;         // The speed of a lazy swaying.
    Curve velocityX, velocityY;  // Added over their lives, along the world's axes.

    // -- How they look: what only placing reads

    Curve grow = 1.0f;  // Times the size, over their lives.

    // -- When particles are born: what only a birth reads, on four lines

    Ref<ParticleSystem> onDeath;  // Emits one where each of these dies.

private:
    // The pool that holds its particles, and how many of them live there. Whose each of a pool's particles is lies in
    // its list (ParticleValues::owner), and so moves with it as the list closes up.
    Ref<ParticleSystem> pool;
    Rng rng;

public:
    // -- How they are born. Shape, speed and size follow the object's scale.

    Gradient color;  // Each takes the colour at a random place.

private:
    // Where it stood at the orbiting pool's step numbered `orbitStep`, which its particles there turn around: asked
    // once a step, where its particles lie among the others of the pool.
    uint32_t orbitStep = 0;
    Vec2 orbitCenter;

public:
    SimulationSpace space = SimulationSpace::World;
    // In a template: `shape` (its kind), `shapeScale`, `shapeOffset`, and the others by their own names.
    EmitterShape shape;
    FloatRange lifetime = 0.5f;
    FloatRange speed = 1.0f;
    FloatRange size = 1.0f;  // Times the sprite's own size. Without a sprite, a square of so many pixels.
    FloatRange rotation;
    FloatRange spin;  // Degrees a second.
    FloatRange hop;   // Thrown up from the floor at this speed, to bounce and come to rest.

    // -- What only an emit of the parent object's system and a start read

    float share = 0.0f;  // Emits this many for each that Emit or a rate asks of the parent object's system.

private:
    // Its particles in its pool stay there as it goes out of the scene, and it counts them down as they die. Those it
    // leaves to a pool as it is freed or plays again are the pool's own, and counted in the pool's pooledCount.
    bool leftInPool = false;
    int burst = 0;  // Only on its way from a template into `bursts`.
    bool playWhenEnabled = false;
    // The book of its bursts drawn ahead that it plays, where it does.
    const FlipBook* burstFrames = nullptr;
    // Where it lies among those resting until a birth.
    uint32_t awaitingSlot = 0;
};

// Switches an emitter's emission on and plays it, or switches it off and lets its particles live out.
inline void SetEmitting(ParticleSystem& pSys, bool emitting) {
    pSys.emission = emitting;
    emitting ? pSys.Play() : pSys.Stop();
}
