#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/entity/target_info.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider_kinds.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/placement.h"  // IWYU pragma: keep (CreateProjectile builds a Placement)
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

class Animator;
class Attack;
struct AttackInfo;
class Body;
class Collider;
class Entity;
class Fields;
class ParticleSystem;
class SpriteRenderer;
class StatData;
class Template;

// The base of everything that flies by itself and carries a hit box; docs/attack-objects.md shows how to add a kind. It
// flies at `moveSpeed` along `moveVector` until its fly time is over, it hits something or it loses a clash, and then
// ends in ResetProjectile or, as a boomerang, turns for home.
//
//     const auto shot = Projectile::CreateProjectile<Fireball>(this, Fireball::Template(), muzzle);
//     shot->attackBox->SetAttackInfo(skillCategory, skillID);
//     shot->Aim(direction);
//
// The timers and the clash damage are taken in Start, so a creator may change anything until then.
class Projectile : public Component {
    // What each physics step and each frame of a flight reads comes first, from the room that the component's own
    // fields leave on its first cache line to the end of its second, which the world's walk over the steps asks for
    // ahead: with thousands of shots in flight none of it is still in the caches from the step before, and each line
    // more is a wait more for every shot. The template sets the first three and the way and speed, Awake finds the
    // references, which stay, and the rest is the flight's own. What its side was found to be follows on the third
    // line, which a step reads only once something that it was told of has changed.
public:
    bool updateVelocity = true;
    bool pointTowardMoveVector = false;  // It is hidden until it has turned.
    bool rotation = false;               // Spins the sprite.
    bool flagForReset = false;
    bool boomerangReturning = false;

private:
    // Whether only its own components hear its colliders' contacts, as they stood when it last looked
    // (`listenersSeen`).
    bool onlyItsOwnListen = false;
    // Whether the hit box's attack lies on the wall collider's object or on this one, and so hears the wall collider's
    // contacts too: a component keeps its object, so this holds while `listenersSeen` names the same two.
    bool attackHearsWalls = false;
    // Whether the hit box or the wall collider lies elsewhere than below its object, with a stamp of its own kept in
    // `apartStamps`.
    bool listenersApart = false;
    // Whether all that KeepToItsSide told its colliders and found of its side stands, so that a step need not look
    // again: cleared by the hit box's attack as it is given another record and by either collider as it is switched or
    // told otherwise, and read together with its object's note of its tree, which a component that comes or goes below
    // it ends, and the count of changes to what records say of their sides (`SideEpoch`).
    bool sideStands = false;

public:
    Ref<Body> rigidbody2D;
    Vec2 moveVector;
    float moveSpeed = 1;
    int flyStopwatchID = noTimer;
    bool isPointedAtMoveVector = false;  // Clear it to make it turn again.
    bool shootAnnounced = false;

private:
    bool visualsOn = true;
    bool destroyed = false;

protected:
    int lifeStopwatchID = noTimer;

private:
    // Of the last KeepToItsSide, and as sure as `sideStands`: the count of changes (`SideEpoch`), and the body with its
    // instance, while it lies at or below its object, whose tree's note then says that it still lives.
    uint32_t sideEpochStanding = 0;
    uint32_t bodyIdStanding = 0;
    Body* bodyStanding = nullptr;

public:
    Ref<Attack> attackBox;
    Ref<Collider> wallCollider;

private:
    // What it last found of its side in its hit box's record, its category's group and the kinds that it strikes,
    // which hold while the record is the same one and nothing noted of records has changed since
    // (AttackInfo::SideChanges): a step that finds them so reads none of the record.
    struct SideSeen {
        // Held so that no other record takes the place of this one in memory meanwhile.
        std::weak_ptr<AttackInfo> record;
        const AttackInfo* recordAt = nullptr;
        uint64_t sideChanges = 0;
        uint32_t kindsNamed = 0;
        uint32_t group = 0;
        ColliderKinds::Mask struck = ColliderKinds::all;
    };
    SideSeen sideSeen;
    // The objects whose contacts it is told, as they were when it last looked for other listeners: its own object, its
    // hit box's and its wall collider's. Its own object's stamp covers those below it, which the other two mostly are,
    // so that asking again whether they changed reads neither of them.
    struct ListenersSeen {
        bool operator==(const ListenersSeen&) const = default;
        uint64_t treeStamp = 0;
        int attackBoxId = 0, wallColliderId = 0;
    };
    ListenersSeen listenersSeen;

public:
    // What is left of a clash must be at least this much for its projectile to fly on.
    static constexpr int minCollisionDiff = 10;

    // The contact group of the shots of a category while they alone hear their colliders, or 0 before any has been
    // met: a trigger that acts on no shot of that category may join it, and is then never paired with them.
    static uint32_t SideGroupOf(std::string_view category);

    template <class Kind = Projectile>
    static Ref<Kind> CreateProjectile(Entity* parentEntity, const Template* source, Vec2 givenPosition = {},
                                      Quat givenQuaternion = {}, SceneObject* givenTrans = nullptr) {
        return Spawn(parentEntity, source, {givenPosition, givenQuaternion, givenTrans}).As<Kind>();
    }

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override { CallOnDisable(); }
    // Its fly and life timers go with it: a shot that ends its own way, fading out, never reset them. Those who
    // override it call it.
    void OnDestroy() override { StopTimers(); }
    void OnTriggerEnter(Collider& other) override { HandleProjectileCollision(other); }

    // -- Flight

    // Sends it that way: it flies, pushes and, if it points, turns along the unit vector.
    void Aim(Vec2 direction);
    // Turns its up axis to the point.
    void RotateTowardsTarget(Vec2 targetPosition);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Switches the objects of the hit box and the wall collider, as for a shot that is held before it is loosed.
    void SetArmed(bool armed);
    float GetFlightTime() const;
    // Restarts the timers, unless it has been forced back.
    virtual void RefreshFlightTime(bool flyTimeOnly = false);
    virtual void SetTimedIgnoreWalls(float givenTime) { StartRoutine(TimedIgnoreWalls(givenTime)); }

    // -- Ending

    // Destroys or deactivates it. It is called again every frame until this class's version has run, so a kind may
    // put that off to play an ending.
    virtual void ResetProjectile();
    // Its holder takes it back unfired. For kinds that are held.
    virtual void RecycleProjectile() {}
    // Ends the flight for good: a boomerang flies home, anything else resets.
    virtual void ForceProjectileToReturn();
    // It has been reset, and waits to be destroyed or to be used again.
    bool IsSpent() const { return destroyed || !Object().IsActiveSelf(); }
    // Whether a player threw it, so that its looks are a player's (PlayersEffects).
    bool IsPlayers() const;

    // -- Contacts

    // A hit that its attack has accepted, a wall, or a lost clash.
    virtual void HandleCollision(Collider& other);
    virtual void HandleWallCollision(Collider& other);
    // Takes a reflector's direction and damage factor, or refuses to.
    virtual bool OnReflect(Vec2 reflectedMoveVector, float damageModifier);
    // Settles a clash for this projectile and, with `doCalculations`, for the other one too.
    virtual void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations);
    // Works out the clash damage from the hit record; the flag first undoes what earlier clashes have cost it.
    virtual void UpdateCalculatedDamage(bool initDamageOverride);
    // Whether the object is its thrower, a part of it, or on its side.
    bool IsParentObject(const SceneObject& other) const;
    ObjectList& TargetsHitList() { return targetsHitList; }

    // -- Set by the template or the creator

    Ref<SceneObject> parentObject;  // The thrower.
    Ref<Entity> parentEntity;
    float flyTime = 1;
    float lifeTime = 10;  // Bounds everything, a boomerang's way back included.
    bool flipPointTowardMoveVector = false;
    float rotationsPerSecond = 1;

    bool disableOnHit = true;
    bool returnOnHit = false;
    bool goThroughWalls = false;
    std::string impactAudioID;

    bool boomerang = false;
    bool resetAttackOnBoomerangReturn = true;  // Re-arms the hit box at the turn.
    float returningSnapDistance = 0.5f;

    bool ricochet = false;  // Needs `disableOnHit` off.
    float ricochetRadius = 8;
    int ricochetAmount = 8;
    const ObjectList* targetGroup = nullptr;  // Each activation makes it the enemies.

    bool ignoreReflect = false;
    bool ignoreNegate = false;
    bool ignoreProjectileCollisions = false;
    bool alwaysWinCollision = false;
    float projectileCollisionModifier = 1;  // From hit damage to clash damage.

    bool destroyOnDisable = false;  // Otherwise a reset only deactivates it, for its holder to use again.
    bool particleEffectOnReset = false;
    std::string particleEffectName;
    int particleEmitCount = 0;
    Vec2 particleEmitOffset;

    // -- Found in Awake

    Ref<Animator> anim;
    // The sprite's spin, in degrees a second, on the line of the sprite that a spin turns; the line's rest holds the
    // wall collider's radius or width, so that the references after it do not reach across the next.
    Vec3 rotationVector;
    Ref<SceneObject> projectileSprite;
    float thickness = 0;
    Ref<SpriteRenderer> projectileSpriteRenderer;
    Ref<SceneObject> projectileLight;
    Ref<ParticleSystem> trail;  // The child "Trail", which is left to fade when the projectile is destroyed.

    // -- State

    bool forcedReturn = false;
    TargetInfo nextTargetInfo;
    int calculatedDamage = 0;  // Its strength in a clash.
    std::vector<Ref<Projectile>> collidedProjectiles;

    // -- Events

    static inline Event<Projectile&> projectileSpawnEvent;
    static inline Event<Projectile&> projectileShootEvent;  // Once, when it first moves.
    static inline Event<Projectile&, Projectile&> globalProjectileCollisionEvents;
    static inline Event<Projectile&> globalProjectileWallCollisionEvents;
    Event<Projectile&> wallCollisionEvents;

protected:
    // What a physics step of the flight does first, for a shot whose own step stands in for the flight's while it waits
    // to be loosed: its parts keep to its side, so that the crowd it rises among is not paired with them.
    void StayWithItsSide() {
        if (!SideStands()) KeepToItsSide();
    }
    // Starts the fly and life timers afresh, in place of those held.
    virtual void InitTimers();
    void StopTimers();
    // Resets it if its life is over or a reset is flagged, and says whether it did.
    virtual bool CheckMaxLifeTime();
    virtual void HandleRotation();
    virtual void CallOnDisable();
    virtual void OnBoomerangReturn();
    // Steers home, in every frame of the way back.
    virtual void HandleBoomerang();
    virtual void OnRicochet() {}
    // Starts a clash if the collider belongs to a hostile projectile. A kind that also acts on touching the projectiles
    // of its own side says so in MeetsItsOwnSide.
    virtual void HandleProjectileCollision(Collider& other);
    virtual bool MeetsItsOwnSide() const { return false; }
    void OffsetSortingLayer() const;

    int ricochetCounter = 0;
    int calcDamageActual = 0;  // What a clash has left of the hit damage.
    int calcDamageDiff = 0;
    int startAttackBoxDamageOverride = -1;
    Shared<StatData> projectileStatData;
    Ref<Projectile> colProj;  // The projectile touched last.

private:
    static Ref<Projectile> Spawn(Entity* parentEntity, const Template* source, const Placement& placement);

    // Its thickness from the "WallCollider" child, if it has one.
    void MeasureWallCollider(const SceneObject* wall);
    void SetVisible(bool visible);
    void AnnounceShot();
    void EndFlight();
    void FlyHome();
    void PointAlongFlight();
    void Ricochet(SceneObject& struck);
    bool ClashesWith(const Projectile& other) const;
    // Keeps the hit box and the wall collider out of touch with the projectiles of its side, which it can do nothing
    // to, as long as nothing else listens to what they touch.
    void KeepToItsSide();
    // Whether what KeepToItsSide did last still holds, read from this projectile and its object alone.
    bool SideStands() const { return sideStands && Object().TreeStandsAsNoted() && sideEpochStanding == SideEpoch(); }
    // Moves whenever a record that a shot has noted says otherwise of its side, or more kinds of collider are named.
    static uint32_t SideEpoch();
    // Its body, not asked whether it lives while its side stood at the step's start and it is the one noted then.
    Body& FlightBody(bool sideStood) const {
        return sideStood && bodyStanding && rigidbody2D.InstanceId() == static_cast<int>(bodyIdStanding) ? *bodyStanding
                                                                                                         : *rigidbody2D;
    }
    // The contact group of its side, from its hit box's attack, or 0 while it must meet its own side.
    uint32_t SideGroup(const Attack* attack);
    // Whether no component but its own hears the contacts of its colliders, whatever their side.
    bool OnlyItsOwnListen() const;
    const SideSeen& SideOf(const Shared<AttackInfo>& record);
    // SideOf for a record, or a change to records, not seen before.
    const SideSeen& NoteSide(const Shared<AttackInfo>& record);
    // Whether its colliders' listeners are as they were when it last looked; if not, it notes them as they are now.
    bool ListenersStandAsChecked();
    // The same for a hit box or wall collider that lies apart, or listeners not seen before.
    bool ListenersApartStandAsChecked(const ListenersSeen& seen);
    void TradeDamage(Projectile& other);
    Routine TimedIgnoreWalls(float seconds);

    // Of the two in `listenersSeen`, while `listenersApart`.
    std::array<uint64_t, 2> apartStamps{};
    ObjectList targetsHitList;
};

// On a projectile's "WallCollider": reports the walls that it touches.
class ProjectileWallDetector : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    Ref<Projectile> parentProjectile;
    LayerMask collisionLayermask;
    bool forceParentHandleWallCol = false;  // Reports walls even while the projectile goes through them.
    bool collideWithRailings = false;
};
