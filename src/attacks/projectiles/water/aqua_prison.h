#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/stats/stat_mod.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

struct AttackInfo;
class Collider;
class Entity;
class Fields;
class Template;

// A bubble of water that shuts the first foe it strikes inside itself: it rides along with it, keeps it from being
// knocked away, and strikes it again every `hitDelay` a level harder, the last time harder still; then it lets go and
// bursts. A player inside one, in versus play, is let out sooner.
class AquaPrisonProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void HandleCollision(Collider& other) override;
    void ResetProjectile() override;
    void OnDestroy() override;

    // For the template's clips.
    void SetRotationZero() { Object().SetLocalRotation(Quat::Identity); }

    bool targetHit = false;
    Ref<Entity> targetEntity;  // The prisoner.
    int hitCount = 6;          // The first strike included.
    float hitDelay = 1;
    bool prisonDone = false;
    bool releaseAnimPlayed = false;
    float waterDropInterval = 0.2f;

    // Keeps the prisoner from being pushed about.
    static inline const BoolVarStatMod ignoreKnockbackMod{"AquaPrisonSkill", true, 10};

private:
    void OnTargetHit(Entity* hitEntity);
    void HoldPrisoner();
    // Ends the prison: it lets go of the prisoner, even a dead one, and bursts.
    void Release();
    void FreePrisoner();

    Shared<AttackInfo> baseAtkInfo, finalAtkInfo;
    int prisonStopwatchID = noTimer;
    int waterDropEffectTimer = noTimer;
    Vec2 currentPosition;
};
