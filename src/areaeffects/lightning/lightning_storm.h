#pragma once

#include "attacks/made_draws.h"
#include "core/entity/target_info.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Entity;
class Fields;
class Health;
class Rng;
class Routine;
class SceneObject;
class SpriteRenderer;
class Template;

// Points scattered about a centre.
namespace VectorExtension {
// A point in a random direction from the origin, at a distance drawn between `minRadius` and `radius`; `range` from 0
// to 1 narrows the draw towards `minRadius`.
Vec2 Randomize(Vec2 origin, float range, float radius, float minRadius, Rng& rng);
}  // namespace VectorExtension

// A storm cloud that rides over its owner and, at each attempt, may call a bolt down on one of the foes under it. In a
// bolt deluge it strikes every foe under it ten times a second for a moment, or a spot near it when there is none.
//
//     const auto storm = Spawning::MakeCopy<LightningStorm>(LightningStorm::Template(), &player, player.Position());
//     storm->parentEntity = &player;
class LightningStorm : public Component {
public:
    static const ::Template* Template();
    static const ::Template* LightningTemplate();

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    void StrikeLocation(Vec2 at);
    void BoltDeluge();
    void SetAnimSpeed(float speed);
    void DestroySelf();

    std::string skillCategory, skillID;
    MadeDraws draws;  // When it tries, whether a bolt falls, and on whom.
    int skillLevel = 0;
    Ref<Animator> anim;
    Ref<SpriteRenderer> cloudSprite;
    float radius = 0;
    bool overdriveReady = false;
    float strikeDelay = 0.5f, strikeChance = 0.25f, pvpStrikeChance = 0.08f;
    int strikeDelayStopwatchID = noTimer;
    bool strikeAllTargets = false;
    Ref<Entity> parentEntity;
    Ref<Health> parentHealth;
    ObjectList validTargets;
    const ObjectList* doNotTargetList = nullptr;
    Ref<SceneObject> currentStrike;
    Vec2 ultPosition;
    int targetIndex = 0;

private:
    bool OwnerCanStrike() const;
    void Attempt();
    Routine Deluge();
};
