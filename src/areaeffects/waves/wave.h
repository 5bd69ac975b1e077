#pragma once

#include "core/entity/target_info.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

class Animator;
class Attack;
struct AttackInfo;
class Collider;
class Fields;
class SceneObject;
class Template;

// The base of every area effect that advances in steps. It makes a pool of columns, each with a hit box, and places one
// after another along `moveVector` until it has placed them all or is stopped. Hostile waves that meet trade damage.
//
//     const auto wall = Spawning::MakeCopy<FireWall>(FireWall::Template(), nullptr, origin);
//     wall->SetSkillData(skillCategory, skillID);
//     wall->moveVector = direction;
//     wall->SetColumnCount(7);
class Wave : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The columns get the skill in Start or, with `apply`, now.
    virtual void SetSkillData(std::string_view category, std::string_view id, int level = -1, bool ultimate = false,
                              bool apply = false);
    virtual void ApplySkillData();
    // What a clash has left of it. With nothing left it is removed.
    virtual void ApplyDamageOverride(int damage);
    // So many columns, none of them used twice. Before its first frame.
    void SetColumnCount(int count) { maxWaveCount = wavePoolSize = count; }
    // A new pace, for `max` more columns or else for those that are left.
    virtual void ChangeInterval(float interval, int max = -1, float firstDelay = 0);
    // Placed columns stay until the wave's time is up.
    virtual void StopWave(bool stop = true);
    virtual void OnNegate();
    // One frame's share of the removal.
    virtual void DestroyWave();
    // Starts it over from where it now is; for a wave with `destroyWaveOnStop` off.
    virtual void ResetWave();
    bool IsSpawning() const { return !stopSpawning; }

    // -- Columns

    const Template* columnTemplate = nullptr;  // "template" in templates.
    std::string templateFilePath;              // Read when there is none.
    int maxWaveCount = 5;
    int wavePoolSize = 5;
    std::string waveAnimName;
    std::string waveSoundID;
    bool playSoundOnce = false;
    bool ignoreSoundTimeRestriction = true;

    // -- Where and when they stand

    Vec2 moveVector;
    Ref<SceneObject> spawnTransform;  // If set, each stands wherever this is.
    bool spawnAtOrigin = false;
    float initSpacing = 1;  // To the first.
    float spacing = 1;
    bool lerpSpacing = false;  // Eases from the one to the other.
    float lerpSpacingTime = 1;
    float initSpawnRate = 0;  // Seconds to the first.
    float spawnRate = 1;      // Seconds between two.

    bool homing = false;
    bool autoTarget = false;  // Seeks the nearest of `targetGroup` at each column.
    Ref<SceneObject> targetTrans;
    const ObjectList* targetGroup = nullptr;
    const ObjectList* ignoreGroup = nullptr;
    Ref<SceneObject> parentObject;  // Never sought.
    float homingRange = 5;
    float homingDelay = 0;
    int homingBias = 5;  // Each column turns it by one part in so many.

    // -- What stops it

    LayerMask stopLayerMask;
    float layerMaskRadius = 0.125f;
    bool spawnWaveThroughStopLayermask = false;  // Skips a blocked spot instead.
    bool stopWaveOnHit = false;

    bool ignoreWaveCollisions = false;
    bool loseDamageOnCollisions = true;
    bool persistentWaves = false;  // It still clashes once stopped.
    bool waveCollideOnlyAtHead = true;
    float collisionDetectRadius = 0.5f;

    float destroyDelay = 1;          // From the last column to the removal.
    bool destroyInSequence = false;  // Oldest column first, at the pace at which they came.
    bool destroyWaveOnStop = true;   // Otherwise it is only deactivated.

    // -- State

    std::string waveSkillCategory, waveSkillID;
    int waveSkillLevel = -1;
    bool waveIsUltimate = false;
    Shared<AttackInfo> waveAtkInfo;  // A copy of the first column's record.
    int calculatedDamage = 0;        // Its strength in a clash.

    // By the column's place in the pool.
    std::vector<Ref<SceneObject>> wavePoolTrans;
    std::vector<Ref<Animator>> wavePoolAnims;
    std::vector<Ref<Attack>> wavePoolAttacks;
    std::vector<Ref<SceneObject>> wavePoolColDetectors;
    int waveCount = 0;  // The place of the latest.
    int wavesElapsed = 0;

    Vec2 origin;
    Vec2 activationPosition;  // Of the latest column, placed or blocked.
    Vec2 lastWavePosition;    // What the next is spaced from.
    float calculatedSpacing = 1;
    TargetInfo targetInfo;
    Ref<Wave> otherWave;  // Of the latest clash.

    bool layerMaskHit = false;      // The latest spot was blocked,
    bool hitStopLayerMask = false;  // and that stopped it.
    bool collisionOccurred = false;
    bool stopSpawning = false;
    bool destroyQueued = false;
    bool setToDestroy = false;

    Event<Wave&> stopWaveEventHandler;

protected:
    virtual bool LoadTemplate();
    virtual Ref<SceneObject> CreateWaveCollisionDetector(SceneObject& parent);
    virtual void InitStartCalculations();
    virtual void InitHomingVars();
    virtual void HandleLerpSpacing();
    // Places the next column. A kind adds its effects afterwards, unless `layerMaskHit`.
    virtual void ActivateWave();
    virtual Vec2 GetHomingVector(Vec2 position);
    // A column has struck something.
    virtual void HandleCollision(Collider& other);
    virtual void OnWaveCollision(Collider& other);
    virtual void DestroyColumn(int index);
    // The end of the removal, once all columns are gone.
    virtual void Vanish();

    // How many of the columns first placed, in the order of placing, have switched their hit boxes off for good: the
    // step passes them by rather than reading each again. A kind whose columns may strike again leaves it at 0.
    size_t columnsDone = 0;

    // Of the latest column. A column may lack an attack.
    Ref<SceneObject> CurrentColumn() const { return wavePoolTrans[waveCount]; }
    Ref<Attack> CurrentAttack() const { return wavePoolAttacks[waveCount]; }

    Ref<SceneObject> waveColliderDetector;  // The one at the head.
    Vec2 homingVector;
    int spawnStopwatchID = noTimer;
    int lerpStopwatchID = noTimer;
    int homingStopwatchID = noTimer;
    int destroyStopwatchID = noTimer;
    int destroySequenceStopwatchID = noTimer;
    bool destroySequenceStarted = false;
    bool soundPlayed = false;

private:
    // Places the next column when its time has come, or ends the wave once all have stood.
    void Advance();
    void KeepColumnsToTheirTargets();
    void AddColumn();
    void HookColumns(bool hooked);
    void StepForward();
    void PlaceColumn();
    bool ClashesWith(const Wave& other) const;
    void RemoveNow();
    void Remove(SceneObject* object) const;
};

// The trigger with which a wave feels for other waves. While it alone hears its collider, the collider is a kind of its
// own and seeks only the parts of waves, so that the shots and actors that a wave rises among are not paired with it.
class WaveCollisionDetector : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override { AnnounceCollisionEvent(other); }
    void AnnounceCollisionEvent(Collider& other) const { waveCollisionEventHandler(other); }

    Ref<Wave> parentWave;
    Event<Collider&> waveCollisionEventHandler;

private:
    Ref<Collider> collider;
    bool toldItsKind = false;
};
