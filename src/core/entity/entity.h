#pragma once

#include <optional>

#include "core/directions.h"
#include "core/element_type.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"  // IWYU pragma: keep (a default argument of Color)
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

class AnimSpeedHandler;
class Animator;
class Attack;
struct AttackInfo;
class Body;
class CircleCollider;
class Collider;
class DoTManager;
class Fall;
class Fields;
class HeadPosition;
class Health;
class Inventory;
class Movement;
class NodeMap;
class Rng;
class Routine;
class SpriteRenderer;
class TileGrid;

// The kinds of actor that the rules of a hit tell apart. Player, Enemy and Destructible say so in their Awake.
NAMED_ENUM(EntityKind, Other, Player, Enemy, Destructible);

// The root component of every actor that fights or can be hit. It gathers the actor's other components, any of which
// may be missing, and does what all actors do each frame. A subclass builds `fsm` in its Awake, after this class's; it
// calls the base of each callback that it overrides, and steps the machine from FixedUpdate if its states need that.
class Entity : public Component {
public:
    // The reactions that all actors share; see entity_states.h.
    class FallState;
    class DeadState;
    class FrozenState;
    class HurtState;

    enum class PathProgress { NoPath = -1, OnTheWay = 0, Arrived = 1 };

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    // The state machine, then the sprite's facing, the status effects and the tile underfoot.
    void Update() override;
    void LateUpdate() override;
    void OnSceneLoaded(const std::string& sceneName) override;
    // A prop at rest wakes as it or anything above it moves or scales.
    void OnMoved() override { Rouse(); }

    // Called by Awake. Subclasses extend it to find components of their own.
    virtual void InitComponents();
    virtual void InitDecorations() {}
    virtual void OnEvade() {}
    virtual void RecordTilePos();
    void OnLevelGenerated() {
        worldInfoInitialized = false;
        Rouse();
    }
    // What the damage over time says as it takes its first effect and as its last one ends.
    void HoldDots(bool held) {
        dotsHeld = held;
        if (held) Rouse();
    }

    // Whether the current state's name contains the text; false without a machine.
    bool IsInState(std::string_view part) const { return fsm && fsm->IsIn(part); }
    bool MovementEnabled() const;
    Vec2 HurtBoxPosition() const { return hurtBoxTransform ? hurtBoxTransform->Position() : Position(); }

    // -- Facing

    virtual void Flip();
    // Mirrors the object if, and only if, it faces left.
    virtual void SetXScale();
    // From the end of a name such as "RunLeft".
    void SetDirectionByStateName(std::string_view direction);
    // With two axes it faces only left or right. With four, a tie goes to up or down.
    FacingDirection FaceTarget(Vec2 targetPosition, int validAxisCount = 4, bool useHurtBox = false);
    // Faces the point, and plays the clip if that changed the facing. Says whether it did.
    bool PlayAnimOnFaceDirChange(std::string_view animName, Vec2 targetPosition, int validAxisCount = 4,
                                 bool appendFacingDirection = true, float animStartTime = 0);
    static constexpr Vec2 GetFacingDirectionVector(FacingDirection facingDir) { return DirectionVector(facingDir); }

    // -- Being hit

    // Shrugs off knockback, hit-stun or both, until it is called again without arguments.
    virtual void Endure(bool ignoreKnockback = false, bool ignoreHurtState = false, bool faceHurtDirection = true);
    // Replaces the body's velocity with the hit's knockback, and says whether it did.
    virtual bool ApplyKnockback(const AttackInfo& atkInfo);
    // The same for the hit taken last, if there is one.
    void ApplyLastKnockback();
    // The collider that keeps it from walking into pits. It stays off while the actor is over one.
    void TogglePreventFallCollider(bool status);
    void AnnounceStatusEffectEvent(ElementType givenElement, bool givenStatus) const;
    // Flashes the sprite's outline white, and leaves it in the given colours.
    Routine FlashInOutline(Color givenColor, std::optional<Color> givenColor2 = {});

    // -- Looking around. In versus mode a search of any other list also searches the allies.

    // A point beyond the range is out of sight or, with `adjustToRange`, tested as far as the range goes.
    static bool HasLineOfSight(Vec2 position, Vec2 targetPosition, float maxRange, LayerMask layerMask,
                               bool adjustToRange = false);
    static bool TargetInRange(Vec2 position, Vec2 targetPosition, float range, bool requireLOS = false,
                              LayerMask LOSLayerMask = {});
    static ObjectList GetAllTargetsInRange(const ObjectList& targetList, Vec2 originatorPosition, float range,
                                           const TargetFilter& filter = {});
    // Whether there is any, stopping at the first.
    static bool AnyTargetInRange(const ObjectList& targetList, Vec2 originatorPosition, float range,
                                 const TargetFilter& filter = {});
    // Of two equally near, the earlier in the list. False when there is none.
    static TargetInfo GetClosestTarget(const ObjectList& targetList, Vec2 originatorPosition, float range,
                                       const TargetFilter& filter = {});
    static TargetInfo GetTargetInfoFromObject(SceneObject* givenObj, float givenDist = 0);
    // On the object or on its parent.
    static Ref<Entity> GetEntityFromObject(const SceneObject* givenObj);
    // With no mask, by anything that bars the way on foot.
    static bool IsPathObstructed(Vec2 origin, Vec2 dir, float dist = 1, std::optional<LayerMask> layerMask = {});
    // Of the origin and its eight neighbours, those with room to stand.
    static std::vector<Vec2> GetAvailableNearbyLocations(Vec2 origin, bool excludeOrigin = false);
    // One of those, drawn from `draws`, or without them the first; (0, 0) when there is none. A caller names the
    // numbers that it draws from, as on two devices each device draws some of its own and some alike.
    static Vec2 GetAvailableNearbyLocation(Vec2 origin, Rng* draws, bool excludeOrigin = false);

    // Call it every frame to walk to `end`. It plans a path when it has none, or when told to start a new one.
    PathProgress FindAndTraversePath(NodeMap& map, Vec2 start, Vec2 end, float boundRadius = 1,
                                     std::string_view animationName = {}, bool appendFacingDirection = true,
                                     int validAxisCount = 2, bool startNew = false);

    // -- What a frame reads of every actor: its machine and its state's name, its facing, the tile underfoot, the
    // components that its states step and whether it flies. They lie together after the component's own fields, on the
    // object's first few lines, as a crowd's actors are each reached cold in every frame; the rest follows.

    Shared<FSM> fsm;
    std::string currentStateName;  // As of this actor's latest Update.
    // The sprite follows at the next Update.
    FacingDirection facingDirection = FacingDirection::Down;
    FacingDirection previousFacingDirection = FacingDirection::Up;
    bool isFacingRight = true;

protected:
    bool worldInfoInitialized = false;

public:
    // Whether the damage over time may hold an effect: it says so as it takes one and as its last one ends (HoldDots),
    // and the frame steps it only then, where it read its list in every frame to find it empty.
    bool dotsHeld = false;
    // The tile underfoot; -1 where there is no floor.
    int lastTileRow = -1, lastTileCol = -1;

private:
    // The state whose name currentStateName holds, by its instance. A state keeps its name, so the name is copied only
    // as the machine changes state, and a frame reads neither the state nor its name to learn that it has not.
    int namedState = 0;
    // A plain prop, whose updates are this class's and find nothing to do while it stands where it stood, facing as it
    // faced, and wears nothing: it rests between changes, as a floor's hundreds of tufts of grass.
    bool restsWhileIdle = false;

public:
    Shared<DoTManager> dotManager;
    Ref<Animator> anim;
    Ref<Movement> movement;
    Ref<Attack> attack;  // The first on an active object at or below it.
    Ref<Body> rigidbody2D;
    LayerMask lineOfSightLayerMask;
    // While true it does not fall into pits.
    BoolVarStat airborneStat;

    // -- Set by templates

    ElementType element = ElementType::Neutral;
    bool elementFromTileSet = false;  // Takes the floor's element when it starts.
    std::string skillCategory;        // Where its skills' numbers are looked up.
    bool multiAnimHurt = false;       // It has HurtUp, HurtRight and HurtDown in place of Hurt.
    bool disablePreventFallCollider = false;
    int quality = 0;

    // -- Found or made by InitComponents, besides those above

    Shared<AnimSpeedHandler> animSpeedHandler;  // Only with an animator.
    Ref<Health> health;
    Ref<Fall> fall;
    Ref<SceneObject> hurtBoxTransform;  // The child with "HurtBox" in its name, or else the actor itself.
    Ref<Collider> hurtBoxCollider;
    Ref<SceneObject> floorContact;  // The child with "FloorContact" in its name.
    Ref<Collider> floorCollider;
    Ref<CircleCollider> preventFallCollider;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<SpriteRenderer> shadowSprite;
    Ref<HeadPosition> headPosition;
    Shared<Inventory> inventory;

    // -- State

    EntityKind entityKind = EntityKind::Other;
    bool paused = false;
    // Its pose when it woke.
    Vec2 myOrigin;
    Vec3 originalRotation;
    Vec3 originalScale = Vec3::One;

    // How many plays of the hurt clip the current hit-stun lasts.
    float hitStunDurationModifier = 1;
    // Lets the next hit cut short the stun that is running.
    bool ignorePrevHitStunDuration = false;

    // The waypoints being walked, and the next of them.
    std::vector<Vec2> foundPath;
    int pathIndex = 0;

    // A status effect of that element has begun, or ended. Freezing counts as Water.
    Event<ElementType> statusApplyEventHandlers;
    Event<ElementType> statusRemoveEventHandlers;

    // The floor that all actors stand on: its tiles, and the object at its top left corner.
    static inline Shared<TileGrid> worldTileGrid;
    static inline Ref<SceneObject> worldTransform;

private:
    void FindNamedChildren();
    void AddPreventFallCollider();
    static void FindFloor();
};

// A relic's switch that leaves summoned allies with 1 health. While it is on, they add the modifier to their health
// when they start.
class SummonedEntity {
public:
    static inline bool useHealthOverride = false;
    static inline const NumVarStatMod healthOverrideMod{"SummonedEntity", 1, 0, VarStatModType::Override};
};
