#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"

class Fields;
class IcicleFormEffect;
class Routine;
class Template;
struct Vec2;
struct Vec3;

// A shard of ice that its owner forms and holds before it flies. While held it cannot be negated and never times out;
// PointIceShard flashes it and turns it to its heading, ReleaseIceShard looses it. Its owner may take it back unfired
// with RecycleProjectile and hold it again.
//
//     const auto shard = Spawning::MakeCopy<IceShard>(IceShard::Template(), holder, spot);
//     shard->attackBox->SetAttackInfo(skillCategory, skillID);
//     shard->PointIceShard(Vec3(heading, 0), true);
//     ...
//     shard->moveSpeed = 20;
//     shard->ReleaseIceShard(heading);
class IceShard : public Projectile {
public:
    static const ::Template* Template();
    static const ::Template* ArrowTemplate();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override {
        Projectile::OnDestroy();
        StopEffects();
    }

    void PointIceShard(Vec3 rotationVector, bool playAnim);
    void ReleaseIceShard(Vec2 moveVec);
    // Breaks it where it is held; an aim still to come is passed over. Clips may call it.
    void DestroyIceShard();
    void StopEffects();

    void ResetProjectile() override;
    void RecycleProjectile() override;

    bool released = false;
    bool attackWhileSpinning = false;   // Its hit box is on while it is held.
    bool releaseWhileSpinning = false;  // It keeps spinning once aimed.
    bool playFormSound = true;
    bool forming = true;
    bool playFormEffect = true;
    float flashDuration = 0.2f;
    bool flashDone = false;
    bool destroyCalled = false;

private:
    static constexpr float formEffectShare = 0.75f;  // Of its forming clip, after which the frost stops gathering.

    Routine FlashIceShard(Vec3 rotationVector, bool playAnim);
    void Form();

    Ref<IcicleFormEffect> icicleFormEffect;
};
