#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>

#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_values.h"
#include "engine/render/renderer.h"

// Where particles live once they are born: with their emitter, or left behind in the world.
NAMED_ENUM(SimulationSpace, Local, World);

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

// One value of each living particle of a system, the i-th being particle i's: a run within the block that its list
// keeps for all of them.
template <class T>
class ParticleColumn {
public:
    T& operator[](size_t i) const { return values[i]; }
    T* data() const { return values; }

private:
    friend class ParticleColumns;
    T* values = nullptr;
};

// Runs of values side by side in one block of memory, the i-th of each being one thing's, which grows as a whole and
// keeps its room: a system of a few particles reads a few lines for all of its values, where a vector for each took a
// line or two of its own. A holder lists its columns to it in a fixed order.
class ParticleColumns {
public:
    ParticleColumns() = default;
    ParticleColumns(const ParticleColumns&) = delete;
    ParticleColumns& operator=(const ParticleColumns&) = delete;
    ~ParticleColumns() { std::free(block); }

    size_t Capacity() const { return capacity; }
    // Room for `wanted` in each of the holder's columns, the first `kept` values of each kept. Each column grows at
    // least half again, so that one at a time costs a copy now and then.
    template <class Holder>
    void Reserve(Holder& holder, size_t wanted, size_t kept) {
        if (wanted > capacity) Move(holder, std::max(wanted, capacity + capacity / 2), kept);
    }

private:
    template <class Holder>
    void Move(Holder& holder, size_t room, size_t kept);
    static size_t Aligned(size_t offset, size_t alignment) { return (offset + alignment - 1) & ~(alignment - 1); }

    void* block = nullptr;
    size_t capacity = 0;
};

// The living particles of a system, oldest first, kept value by value: particle i is the i-th of every column, so that
// a step goes down one column at a time and works on several particles at once. They may be changed in place.
struct ParticleList {
    size_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    // Its age as a share of its life.
    float Progress(size_t i) const { return Math::Clamp01(1.0f - remainingLife[i] / lifetime[i]); }

    void Add(const Particle& particle);
    // Room for `count` more at the end, whose values are then Set.
    void Grow(size_t added);
    void Set(size_t i, const Particle& particle);
    void Clear() { count = 0; }
    // Keeps those for which `keep` is true, in their order.
    void KeepWhere(std::span<const uint8_t> keep);
    // Each column in turn, in the order of the block.
    template <class Action>
    void ForEachColumn(Action action);

    ParticleColumn<float> lifetime, remainingLife;
    ParticleColumn<Color> color;
    ParticleColumn<float> size, rotation, spin;
    ParticleColumn<Vec3> position, velocity;  // In its own space.
    // What gravity, wind and hopping have added, and are adding, along the world's axes.
    ParticleColumn<Vec2> drift, driftVelocity;
    ParticleColumn<float> height, climb;
    ParticleColumn<float> age;
    ParticleColumn<float> luck;  // Where its sway starts and how fast it goes follow from it.
    ParticleColumn<int> row;
    ParticleColumn<uint8_t> local, mirrored;

private:
    size_t count = 0;
    ParticleColumns columns;
};

template <class Holder>
void ParticleColumns::Move(Holder& holder, size_t room, size_t kept) {
    size_t bytes = 0;
    holder.ForEachColumn([&]<class T>(ParticleColumn<T>&) { bytes = Aligned(bytes, alignof(T)) + room * sizeof(T); });
    // On a line of its own, so that a small system's values take as few as they can.
    constexpr size_t line = 64;
    void* const fresh = std::aligned_alloc(line, Aligned(bytes, line));
    if (!fresh) throw std::bad_alloc();
    size_t offset = 0;
    holder.ForEachColumn([&]<class T>(ParticleColumn<T>& column) {
        static_assert(std::is_trivially_copyable_v<T>);
        offset = Aligned(offset, alignof(T));
        T* const values = reinterpret_cast<T*>(static_cast<char*>(fresh) + offset);
        if (kept) std::memcpy(values, column.values, kept * sizeof(T));
        column.values = values;
        offset += room * sizeof(T);
    });
    std::free(std::exchange(block, fresh));
    capacity = room;
}

template <class Action>
void ParticleList::ForEachColumn(Action action) {
    action(lifetime), action(remainingLife), action(color), action(size), action(rotation), action(spin);
    action(position), action(velocity), action(drift), action(driftVelocity), action(height), action(climb);
    action(age), action(luck), action(row), action(local), action(mirrored);
}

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

    void Bind(Fields& f) override;
    void OnFieldsSet() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Now, at the current pose, whether it plays or not.
    void Emit(int count, const EmitParams& params = {});
    // Starts emitting by `rate` and `bursts`, from time 0, unless it is already.
    void Play(Children children = Children::Include);
    // Living particles finish their lives. It also clears `autoPlay`.
    void Stop(Children children = Children::Include);
    void Clear(Children children = Children::Include);
    bool IsEmitting() const { return running; }
    // Emitting, or with particles alive.
    bool IsPlaying(Children children = Children::Skip) const;

    // The living ones, oldest first; they may be changed.
    ParticleList& Particles() { return particles; }
    int ParticleCount() const { return static_cast<int>(particles.Size()); }
    // How long it has been playing.
    float PlaybackTime() const { return time; }
    void SetPlaybackTime(float value) { time = value; }
    // Every system starts with a seed of its own.
    void SetSeed(int seed) { rng = Rng(static_cast<uint64_t>(seed)); }

    // The engine calls these.
    static void SimulateAll();
    Rect Bounds() const override;
    void Draw(DrawList& list) override;

private:
    template <class Action>
    void ForEach(Children children, Action action) const;
    void Begin();
    void Prewarm();
    void Simulate(float seconds);
    void RunEmitter(float seconds);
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
    // A newborn's values, drawn in their order.
    Particle Conceive(float placeInBurst, const EmitParams& params, const BirthPose& pose);
    // False if there is no room. The newborn is the last of the list.
    bool GiveBirth(float placeInBurst, const EmitParams& params, const BirthPose& pose);
    // Those from `first` on, all by the same time.
    void Move(size_t first, float seconds);
    void BuryTheDead();

    Vec2 WorldPosition(size_t i) const;
    Vec2 WorldVelocity(size_t i) const;
    const Sprite* FrameOf(size_t i, float progress) const;
    float EmitterScale() const;
    // Works out where each particle is drawn, unless that is known for the frame being built.
    void Place() const;

    // Where each particle is drawn in the frame being built, what Bounds and Draw both need, value by value like the
    // particles themselves: particle i is the i-th of every list.
    struct Placements {
        // Room for so many, each of which is then worked out afresh.
        void Resize(size_t placing) { columns.Reserve(*this, count = placing, 0); }
        template <class Action>
        void ForEachColumn(Action action) {
            action(frame), action(scale), action(progress), action(position), action(velocity), action(reach);
        }

        ParticleColumn<const Sprite*> frame;
        ParticleColumn<float> scale;
        ParticleColumn<float> progress;  // ParticleList::Progress.
        ParticleColumn<Vec2> position;   // In the world.
        ParticleColumn<Vec2> velocity;   // Only where the sprite is stretched or aligned.
        ParticleColumn<float> reach;     // How far from its position it can reach, in any direction.
        size_t count = 0;
        ParticleColumns columns;
    };

    // What a frame reads of every playing system, from its simulation to its drawing, lies first and together, with the
    // settings that it reads; what only a birth reads follows, and the rest.
    bool running = false, mustPrewarm = false;
    float time = 0.0f;
    float owed = 0.0f;  // The fraction of a particle that the rates have run up.
    // Where the emitter was when it last ran.
    std::optional<Vec2> lastOrigin;
    ParticleList particles;

public:
    // -- When particles are born

    bool autoPlay = true;               // Plays whenever it is enabled.
    bool emission = true;               // While false it plays on, but only Emit gives birth.
    float rate = 0.0f;                  // Particles a second.
    float ratePerUnit = 0.0f;           // Particles for each unit that the emitter travels.
    std::vector<ParticleBurst> bursts;  // In each cycle. In a template `burst: 12` is short for `bursts: [[0, 12]]`.
    float duration = 1.0f;              // Of a cycle.
    bool loop = true;                   // Otherwise it stops after one.
    bool prewarm = false;               // A loop starts as if it had been playing all along.
    int maxParticles = 1000;
    float share = 0.0f;            // Emits this many for each that Emit or a rate asks of the parent object's system.
    Ref<ParticleSystem> onDeath;   // Emits one where each of these dies.
    float simulationSpeed = 1.0f;  // Scales its time.

    // -- How they move

    float drag = 0.0f;           // A particle slides speed / drag units.
    float gravity = 0.0f;        // Down the screen; a negative one lifts.
    float orbit = 0.0f;          // Degrees a second around the emitter, counter-clockwise.
    float wander = 0.0f;         // The speed of a lazy swaying.
    Curve velocityX, velocityY;  // Added over their lives, along the world's axes.

    // -- How they look

    ParticleSheet sprite;
    int row = -1;              // Of the sheet; below 0 each particle picks one.
    float fps = 0.0f;          // Loops the frames. At 0 they play once over the particle's life.
    bool randomFrame = false;  // Each starts on a frame of its own; at 0 fps it keeps it.
    bool randomFlip = false;   // Half of them are mirrored.
    bool align = false;        // The sprite's +x points the way that it moves.
    float stretch = 0.0f;      // Lengthens aligned particles by the distance covered in so many seconds.
    bool sizeInUnits = false;  // `size` is the width in the world instead.
    bool rowBySize = false;    // Likewise, but it shows the row nearest in width, unscaled, so pixels keep their size.
    bool turnWithEmitter = false;                      // The emitter's angle in the world is added to `rotation`.
    Curve grow = 1.0f;                                 // Times the size, over their lives.
    Curve fade = Curve({{0.7f, 1.0f}, {1.0f, 0.0f}});  // Times the opacity.
    Gradient tint;                                     // Times the colour.

private:
    mutable Placements placed;
    mutable Rect placedBounds;
    mutable uint32_t placedInFrame = 0;

public:
    // -- How they are born. Shape, speed and size follow the object's scale.

    // In a template: `shape` (its kind), `shapeScale`, `shapeOffset`, and the others by their own names.
    EmitterShape shape;
    SimulationSpace space = SimulationSpace::World;
    FloatRange lifetime = 0.5f;
    FloatRange speed = 1.0f;
    FloatRange size = 1.0f;  // Times the sprite's own size. Without a sprite, a square of so many pixels.
    FloatRange rotation;
    FloatRange spin;  // Degrees a second.
    FloatRange hop;   // Thrown up from the floor at this speed, to bounce and come to rest.
    Gradient color;   // Each takes the colour at a random place.

private:
    Rng rng;
    int burst = 0;  // Only on its way from a template into `bursts`.
    bool playWhenEnabled = false;
};
