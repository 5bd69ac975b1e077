#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class AudioSource;
class CastingCircle;
class CircleCollider;
class Fields;
class SpriteRenderer;
class Template;
struct Vec2;

// One great meteor, from a pool. Its clips drive it: "Spawn" is the warning, and a "Drop" clip the fall and the blast.
//
//     const auto meteor = PoolManager::GetPoolItem<MeteorStrike>()->Initialize(spot, true, false);
//     meteor->attack->SetAttackInfo(skillCategory, skillID);
class MeteorStrike : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override { Reset(); }
    void FixedUpdate() override;

    Ref<MeteorStrike> Initialize(Vec2 position, bool useCastingCircle = true, bool useEnemyColor = false);

    // The clips' events.
    void PlayMeteorAudio();
    void DropMeteor();
    void Explode();
    void Reset();

    Ref<Animator> anim;  // Its speed shortens only the warning.
    Ref<Attack> attack;
    std::string forceAnimDirection;  // "DropLeft" or "DropRight", in place of "Drop".
    float shakeIntensity = 1;

private:
    Ref<SpriteRenderer> sprite;
    Ref<CircleCollider> attackCol;
    Stopwatch atkStopwatch{0.125f};
    Ref<AudioSource> currentAudio;
    Ref<CastingCircle> currentCastingCircle;
};
