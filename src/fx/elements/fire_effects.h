#pragma once

#include <string>

#include "core/element_type.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"

class Animator;
class Attack;
class Entity;
class FollowTransform;
class ParticleSystem;
class Routine;
class Template;
struct Vec2;

// The rows of a kind of burst drawn ahead, and where they begin in the sheet of every kind's.
struct BurstFramesDrawn;

// The pooled blast of everything fiery that hits or bursts. At scale 1 it is about three units across.
class FireExplosion : public Component {
public:
    // Counts below 1 are the usual ones.
    static void SpawnExplosion(Vec2 spawnPosition, float newScale = 1, float particleSizeMod = 1,
                               int firstEmitCount = 0, int secondEmitCount = 0);

    void Bind(Fields& f) override { f.Method("Disable", this, &FireExplosion::Disable); }
    void Awake() override;
    void Start() override;
    void Disable() { Object().SetActive(false); }

    // Draws ahead, once, the kinds of blast that the foes of a Fire floor throw, so that no frame of play draws them;
    // a foe of fire asks as it wakes, while its floor is peopled. Nothing before the pool of blasts is filled.
    static void DrawAhead();

    static inline Ref<FireExplosion> currentExplosion;

    // Forgets every kind drawn, as the engine starts again.
    static void ForgetDrawnKinds();

private:
    void Explode(float particleSizeModifier, int primaryEmitCount, int secondaryEmitCount);
    void FindParts();
    bool PartsHoldNone() const;
    // Sets the parts' sizes and speeds for a blast of that size, as a blast thrown by them would take them.
    void ReadyParts(float particleSizeModifier);

    static constexpr int defaultEmitCount = 15;

    // The blast as drawn ahead for its scale, sizes and counts, made at the first of its kind; null where it cannot be.
    const BurstFramesDrawn* FramesOf(float particleSizeModifier, int primaryEmitCount, int secondaryEmitCount);
    struct DrawnKinds;
    static DrawnKinds& Drawn();

    // The first of the pool, which draws the kinds ahead.
    static inline Ref<FireExplosion> drawer;

    bool exploded = false;
    bool seeded = false;  // Whether the frames have drawn their seed, at its first blast.
    Ref<Animator> animator;
    Ref<ParticleSystem> primaryBlast, secondaryBlast, fireball, frames;
};

// A FireExplosion set off where a newly made object starts, in the order of the frame's starts, as a burst's own is;
// for a blast that strikes nothing, which needs no burst around it. Its object goes once it has.
class FireExplosionAtStart : public Component {
public:
    static void Spawn(Vec2 position, float newScale, int firstEmitCount, int secondEmitCount);

    void Start() override;

private:
    float scale = 1;
    int firstCount = 0, secondCount = 0;
};

// A bomb that sticks to an entity and goes off when its fuse ends, unless the entity has died by then.
class FireBomb : public Component {
public:
    static void SpawnFireBomb(Vec2 spawnPos, std::string_view skillCategory, std::string_view skillID, Entity* entity,
                              float fuseTime = 1, bool isEmpowered = false,
                              std::optional<Vec2> knockbackOverwriteVector = {});

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

private:
    Routine Explode();

    Ref<Attack> attack;
    Ref<Entity> targetEntity;
    Ref<SceneObject> targetTrans;
    Stopwatch fuseTimer;
    bool exploding = false;
};

// Velocities over life that replace the template's for one burst: 0 is the main emitter, 1 the secondary one.
struct FireBurstCurves {
    std::optional<Curve> xVelCurve0, yVelCurve0, xVelCurve1, yVelCurve1;
};

// Tongues of flame with embers: the wake of fire spells, and the fire boss's aura.
class FireBurst : public ParticleEffect {
public:
    static const ::Template* Template();

    void Awake() override;

    void EmitSingle(const EmitOptions& options = {}, const FireBurstCurves& curves = {}, bool useSorter = false);
    // Follows up with two thirds as many, a moment later.
    void EmitDouble(EmitOptions options, const FireBurstCurves& curves = {}, bool useSorter = false);
    void SetXYCurves(const FireBurstCurves& curves);

private:
    Ref<ParticleSystem> secondaryEmitter;
    FireBurstCurves startCurves;
};

// A ring of flame tongues with embers thrown up around a spot: a pillar's eruption, a shield's burst. A ring thrown at
// once where it stands, by its count and radius, plays as one particle of frames drawn ahead for its kind, as a blast
// does; any other by its particles.
class FlameCircleBurst : public ParticleEffect {
public:
    void Awake() override;
    void Emit(EmitOptions options = {}) override;

    // Draws ahead, once, the ring that a Fire floor's pillars throw, so that no frame of play draws it.
    static void DrawAhead();
    // Forgets every kind drawn, as the engine starts again.
    static void ForgetDrawnKinds();

private:
    // False where the ring is not one to play from frames, or its kind cannot be drawn: its particles throw it.
    bool EmitFrames(const EmitOptions& options);
    // The ring of that count, as the emitter now stands, made at the first of its kind; null where it cannot be.
    const BurstFramesDrawn* FramesOf(int count);
    struct DrawnKinds;
    static DrawnKinds& Drawn();

    // The first of the pool, which draws the kinds ahead.
    static inline Ref<FlameCircleBurst> drawer;

    bool seeded = false;  // Whether the frames have drawn their seed, at its first ring.
    Ref<ParticleSystem> embers, frames;
};

// A great explosion, with its dust, rubble, smoke and burn marks.
class FireExplosionEffect : public ParticleEffect {
public:
    void Bind(Fields& f) override;
    void EmitSingle(const EmitOptions& options = {});

private:
    Ref<ParticleEffect> subEffect;
};

// The pop of a small fireball: red for Fire, and purple for anything else. A red pop thrown at once where it stands
// plays as one particle of frames drawn ahead for its count, as a blast does, all of them by one player drawn where
// the pops' pools would be; any other by its particles.
class SmallFireballExplosion : public ParticleEffect {
public:
    void Awake() override;
    // The pops of the last scene go with it, as its own particles do.
    void OnSceneLoaded(const std::string& sceneName) override;
    void EmitSingle(const EmitOptions& options = {}, ElementType element = ElementType::Neutral);

    // Draws ahead, once, the red pops that a Fire floor's shots and foes make, so that no frame of play draws them.
    static void DrawAhead();
    // Forgets every kind drawn, as the engine starts again.
    static void ForgetDrawnKinds();

private:
    // False where the pop is not one to play from frames, or its kind cannot be drawn: its particles throw it.
    bool EmitFrames(const EmitOptions& options);
    // The red pop of that count, made at the first of its kind; null where it cannot be.
    const BurstFramesDrawn* FramesOf(int count);
    struct DrawnKinds;
    static DrawnKinds& Drawn();

    // The first of the pool, which draws the kinds ahead.
    static inline Ref<SmallFireballExplosion> drawer;

    Ref<ParticleSystem> redBlast, redEmbers;
};

// The flames around a leaping caster.
class FireRapidEffect : public Component {
public:
    static const ::Template* Template();

    // Leaves them behind to burn out.
    void Reset();
};

// The fire boss's wings, which the boss animates and moves.
class FireWings : public Component {
public:
    static const ::Template* Template();

    void Awake() override;

    Ref<FollowTransform> followTrans;
    Ref<Animator> anim;
};
