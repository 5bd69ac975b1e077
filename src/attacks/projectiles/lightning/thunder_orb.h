#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"

struct AttackInfo;
class Collider;
class SectionedTrailEmitter;
class Template;
struct Vec2;

// The thunder orb basic's orb. It bursts on what it meets, the burst as strong as the combo's step; empowered, it
// ricochets to the nearest foe after each hit.
class ThunderOrbProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void OnDestroy() override {
        Projectile::OnDestroy();
        StopEmitter();
    }
    void UpdateCalculatedDamage(bool initDamageOverride) override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;
    void CreateBurst(Vec2 point);
    void StopEmitter();

    int burstLevel = 2;  // Of the record that its bursts carry, and of its strength in a clash.
    float ricochetMoveSpeed = 32;

protected:
    void OnRicochet() override;

private:
    Ref<SectionedTrailEmitter> lstEmitter;
    Shared<AttackInfo> burstInfo;
    bool burstCreated = false;
    bool destroyQueued = false;
};
