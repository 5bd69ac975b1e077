#pragma once

#include <string>
#include <vector>

#include "allies/ally_draws.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

class Attack;
class EnemyFireball;
class Fields;
class Projectile;
class Rng;
class Template;
class ThrownItem;

// Phantoms: see-through warriors of chaos that the chaos arcana call out of portals. Each steps out of a portal, fights
// on its own for a short, fixed programme and leaves through a portal again. None has a state machine: its programme is
// a chain of flags and timers that its frame and physics steps advance. They search only the enemies' list, and every
// hit box they arm carries their owner's category and the arcana's id, so that their hits are the owner's.
//
//     const auto archer = MakeCopy<PhantomArcher>(PhantomArcher::Template(), spot);
//     archer->parentEnt = parent;
//     archer->playerSummonsList = &parent->playerSummonsList;
//     archer->skillCategory = parent->skillCategory;
//     archer->skillID = skillID;
//     archer->draws.SeedFrom(CastDraws());

// What all phantoms share: the sparks, portals and sounds of their coming and going.
namespace PhantomFX {

// Sparks of chaos at a point.
void Sparks(Vec2 position, int count);
// The portal's "Spawn" or "Depart", turned about the view axis.
void Portal(Vec2 position, std::string_view clip, float normalizedTime = 0, float angle = 0);
// The crackle of chaos that closes a programme.
void Crackle(Vec2 position, float volume = 1);
// Sparks, the portal and a burst of chaos.
void Arrive(Vec2 position, int sparks, int burst);
// The charge particles, the portal's "Depart" and the dying sound. Destroys nothing.
void Depart(Vec2 position, int chargeParticles, float portalAngle = 0);
// The quieter leaving of the mage and the rogue: a wisp of sparks and a portal already half closed.
void Vanish(Vec2 position);
// The owner's side of a search: its summons and its own object are skipped, and the layers block sight. Give the owner
// as a live handle's pointer: without it, its summons list is not read either.
TargetFilter OwnerFilter(const ObjectList* summons, const SceneObject* owner, LayerMask sight);
// One of the found objects, drawn at random; an empty one if there is none.
TargetInfo RandomPick(ObjectList& found, Rng& draws);
// The point of a unit disc, normalised: a random way to go.
Vec2 RandomDirection(Rng& draws);

// The outline of a phantom and of its shots.
inline constexpr Color outline{1, 1, 1, 0.2f}, mageOutline{1, 1, 1, 0.4f}, shotOutline{1, 1, 1, 0.1f};

}  // namespace PhantomFX

// An archer that back-dashes out of its portal, looses a five-arrow spread at its own level and then up to four aimed
// arrows, stepping back at random between shots and leaping toward targets that are too far.
class PhantomArcher : public Entity {
public:
    static const ::Template* Template();
    static const ::Template* ProjTemplate();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Faces the way, or away from it, and dashes along it.
    void StartDash(Vec2 vector, bool reverse);
    bool FindTarget();
    // With the timer it re-aims at most once in `aimStopwatch`'s delay.
    void AimTowardsTarget(bool useTimer);
    Ref<Projectile> CreateProjectile(Vec2 position, Vec2 vector, int level, bool release);
    void CreateSpreadShot();
    void ReleaseProjectile(Projectile& projectile, Vec2 vector, bool endOnHit) const;
    void EndAttack();
    void Reset();
    Vec2 BodyPosition() const { return Position() + Vec2(0, 1); }

    // -- Set by the template

    Ref<SceneObject> bowArm, arrowSpawn;

    // -- Set by the creator

    Ref<Entity> parentEnt;
    const ObjectList* playerSummonsList = nullptr;
    std::string skillID;
    int skillLv = 1;  // The level of its spread shot.
    Vec2 initDashVec;

    // -- State

    ObjectList targetList;
    TargetInfo targetInfo;
    Vec2 currentPos;
    int delayStopwatchID = noTimer, windStopwatchID = noTimer, resetStopwatchID = noTimer;
    Stopwatch aimStopwatch{0.125f};
    bool isFirstAtk = true;
    bool dashCompleted = false, atkStarted = false, atkCompleted = false, resetQueued = false;
    Ref<Projectile> currentProj;  // The arrow on the string.
    Vec2 aimVector{1, 0};
    Vec3 rotationDirection, armVector;
    int maxAtkCount = 5;
    AllyDraws draws;  // Seeded by its maker, before its first frame.

private:
    bool departed = false;  // Its portal has closed behind it.
};

// A knight that charges, dashes at the nearest enemy, strikes and lunges through it, three to six times, and fades.
// The signature's five knights each take one level, with its own tint and rhythm.
class PhantomKnight : public Entity {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void AcquireTarget();
    void DestroyKnight();
    // The tint, the dash count and the rhythm of a level, counted from 0.
    void SetElementParams(int index);
    void Reset() { dashStarted = moveDone = frameSkipped = false; }
    Vec2 BodyPos() const { return Position() + Vec2(0, 1); }

    // -- Set by the creator

    Ref<Entity> targetEntity;
    bool moveDone = false, frameSkipped = false, dashStarted = false;
    int hitCount = 3;
    float targetRange = 12;
    std::string skillID;
    int skillLevel = -1;  // -1 hits at the skill's current level.
    bool isUltimate = false;
    const ObjectList* playerSummonsList = nullptr;
    Ref<SceneObject> parentObj;

    // -- State

    NumVarStatMod finalAtkMoveSpeedMod, firstAtkMoveSpeedMod;
    float failSafeTime = 2;
    Stopwatch failSafeTimer{2};
    bool destroyQueued = false;
    Stopwatch destroyStopwatch{0.35f};
    float chargeAnimThreshold = 1, chargeAnimStartTime = 0.25f, dashAnimThreshold = 0.75f;

private:
    bool departed = false;  // Its portal has closed behind it.
};

// A lancer that leaps onto random enemies four times, raising a pillar of chaos where it lands and a storm of chaos
// after its last, longer leap.
class PhantomLancer : public Entity {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool FindTarget();
    void OnLanding();
    void CreatePillar() const;
    void CreateCircle() const;
    void EndAttack();
    void Reset();

    // -- Set by the creator

    Ref<ThrownItem> throwScript;
    Ref<SceneObject> parentObj;
    const ObjectList* playerSummonsList = nullptr;
    std::string skillID;
    float targetRange = 10;

    // -- State

    ObjectList targetList;
    TargetInfo targetInfo;
    Vec2 targetPosition, currentPosition;
    int resetStopwatchID = noTimer;
    bool resetQueued = false;
    int delayStopwatchID = noTimer;
    bool delayCompleted = false, jumpStarted = false, jumpCompleted = false, fallAnimPlayed = false;
    int maxJumpCount = 4;
    AllyDraws draws;  // Seeded by its maker, before its first frame.

private:
    bool departed = false;  // Its portal has closed behind it.
};

// A mage that steps out beside a chaos dash and casts three fans of fireballs along it, five, four and three.
class PhantomMage : public Entity {
public:
    static const ::Template* Template();
    static const ::Template* ProjTemplate();
    static constexpr Color phantomColor{0.4f, 0.4f, 1, 0.2f};

    static Ref<PhantomMage> Create(Entity* owner, float x, float y, float vectorX, float vectorY,
                                   std::string_view category, std::string_view id, bool forceFlip, bool flip);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void CreateFireball(float x, float y, Vec2 vector);
    void QueueDestroy();
    void DestroyMage();
    Vec2 BodyPosition() const { return bodyTrans ? bodyTrans->Position() : Position(); }

    Ref<SceneObject> bodyTrans;
    Vec2 atkVec{1, 0};
    Vec2 currentPos;
    std::string skillID;
    int delayStopwatchID = noTimer, destroyStopwatchID = noTimer;
    bool atkStarted = false, destroyQueued = false;
    Ref<EnemyFireball> currentEnemyFireball;
    Ref<Entity> parentEntity;
    int maxAtkCount = 3;
    bool flipForced = false, isFlipped = false;

private:
    bool departed = false;  // Its portal has closed behind it.
};

// A rogue that dashes out with a basic strike; on a hit it passes through its target, turns and strikes it twice.
class PhantomRogue : public Entity {
public:
    static const ::Template* Template();

    static Ref<PhantomRogue> Create(float x, float y, float vectorX, float vectorY, std::string_view category,
                                    std::string_view id);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void StartDash(Vec2 vector, bool reverse);
    void OnTargetHit(Entity* entity);
    void QueueDestroy();
    void DestroyRogue();
    Vec2 BodyPosition() const { return bodyTrans ? bodyTrans->Position() : Position(); }

    Ref<SceneObject> bodyTrans;
    Ref<::Attack> atkCircle, atkBox;
    Vec2 initDashVec{1, 0};
    Vec2 currentPos;
    int delayStopwatchID = noTimer;
    bool dashCompleted = false, atkStarted = false, atkCompleted = false, animPlayed = false;
    bool destroyQueued = false, targetHit = false;
    Ref<Entity> targetEntity;
    Vec2 atkVector;
    Vec3 rotationDirection;
    Stopwatch destroyStopwatch{0.25f};
    AllyDraws draws;  // Seeded by its maker, before its first frame.

private:
    bool departed = false;  // Its portal has closed behind it.
};

class PhantomOrb;

// A summoner that conjures three orbs round itself and sends them dashing at enemies, three or four volleys.
class PhantomSummoner : public Entity {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void CreateOrb(float x, float y, Vec2 vector);
    void QueueOrbAttack();
    bool OrbsExist();
    void QueueDestroy();
    void DestroySummoner();
    Vec2 BodyPosition() const { return bodyTrans ? bodyTrans->Position() : Position(); }

    Ref<SceneObject> bodyTrans;
    Ref<Entity> parentEnt;
    const ObjectList* playerSummonsList = nullptr;
    std::string skillID;
    Vec2 atkVector{1, 0};
    Vec2 currentPos;
    int delayStopwatchID = noTimer, destroyStopwatchID = noTimer;
    bool spawnCompleted = false, atkStarted = false, destroyQueued = false;
    int maxAtkCount = 3;
    Ref<PhantomOrb> currentPhantomOrb;
    std::vector<Ref<PhantomOrb>> orbList;
    AllyDraws draws;  // Seeded by its maker, before its first frame.

private:
    bool departed = false;  // Its portal has closed behind it.
};

// A summoner's orb: at each order it turns toward a random enemy, dashes through it and glides to a halt.
class PhantomOrb : public Entity {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // One dash at a target; with `endAfterwards` it ends after it.
    void Attack(bool endAfterwards);
    bool FindTarget();
    void DestroyOrb();
    Vec2 BodyPosition() const { return bodyTrans ? bodyTrans->Position() : Position(); }

    Ref<SceneObject> bodyTrans;
    Ref<SceneObject> parentObj;
    const ObjectList* playerSummonsList = nullptr;
    ObjectList targetList;
    TargetInfo targetInfo;
    float windLerpValue = 0;
    int windupStopwatchID = noTimer, destroyStopwatchID = -1, lifeStopwatchID = noTimer;
    Vec2 currentPos, atkVector;
    float originAngle = 0, targetAngle = 0;
    bool atkStarted = false, atkCompleted = false, rotationCompleted = false, destroyQueued = false;
    AllyDraws draws;  // Seeded by its maker, before its first frame.

private:
    bool departed = false;  // Its portal has closed behind it.
};
