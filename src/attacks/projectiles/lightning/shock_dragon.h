#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A dragon of lightning that weaves from side to side of its way in arcs, turns back once or twice, then rears up and
// drops on the nearest foe in a burst. The ultimate's eight fly wider, through walls, and drop one after another round
// their caster.
class ShockDragon : public Projectile {
public:
    static constexpr int emitCount = 10;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void HandleWallCollision(Collider& other) override;

    // Its way, the level it strikes at, its place in the volley, the side its first arc sweeps from, and who it never
    // drops on.
    void Init(Vec2 vector, int level, int index, bool positiveArc, bool empowered, bool ultimate,
              const ObjectList& exclude);
    void PlayBounceAudio() const;
    void CreateDropBurst(Vec2 at);

    Ref<ParticleSystem> lightEmitter;
    Ref<SceneObject> spriteTrans;
    int skillLevel = 1, shotIndex = 0;
    bool isEmpowered = false, isUltimate = false;
    ObjectList excludeList;  // Its own copy: the caster's list may be gone before it falls.

    Stopwatch arcStopwatch{1};
    float arcLerpValue = 0;
    bool arcPositive = true, arcCompleted = false;
    Vec2 initMoveVector, lerpExtVector, boundVector;
    float arcRange = 4, arcAccuracy = 1.125f, arcVariance = 1.25f;
    int arcMaxCount = 4, arcFlipCount = 2, arcCounter = 0;
    bool arcFlipped = false;
    float burstRadius = 2;
    bool riseStarted = false, riseCompleted = false, dropCompleted = false;
    int dropStopwatchID = noTimer;
    Vec2 currentPosition;
    bool useParentPosition = false;

private:
    MadeDraws draws;  // Where it looks for a foe to fall on.
    void Weave();
    void EndArc();
    void Rise();
    void ChooseDropPoint();
    void Drop();
    bool AnimDone(std::string_view clip) const;
    void PointSprite(Vec2 direction) const;
};
