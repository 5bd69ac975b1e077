#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/entity/target_info.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Entity;
class Fields;
class ParticleEffect;
class ParticleSystem;
class SceneObject;
class Template;

// A dart of lightning. Set to bounce, it leaps from each foe it strikes to a random one ahead of it, or springs back
// at random when none is in reach.
class ShockDart : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void HandleCollision(Collider& other) override;
    void ResetProjectile() override;

    // From a single strike to a bouncing one.
    void InitBounce();

    Ref<ParticleSystem> lightPartSys;
    ObjectList targetList;
    bool targetHit = false;

protected:
    void OnRicochet() override;

private:
    MadeDraws draws;  // Which foe it leaps on to, or which way it strays.
};

// A spear of lightning held in the hand, then thrown. Set to ricochet, on its first strike it vanishes into a chain
// that leaps on to further foes, a bolt drawn from each to the next, striking a level harder from the second on.
class ShockSpear : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void ResetProjectile() override;

    // "Idle" in the hand, harmless; "Flying"; "Ricochet", unseen between foes.
    void SetMode(std::string_view mode);
    void HandleEntityCollision(Entity* entity);

    Ref<Entity> lastHitEntity;
    bool targetHit = false;
    Vec2 targetHitPosition;
    bool ricochetCalled = false;
    int ricochetAtkLevel = 2;
    Ref<ParticleEffect> lightningEmitter;
};

class LightningStream;

// A bolt that sticks its charge into the first foe it strikes, recoils a little, and when its flight is over looses a
// stream of lightning into that foe, striking it again and again.
class CurrentBurst : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void ResetProjectile() override;

    // The record and the strikes of the stream it looses.
    void SetVars(std::string_view givenCat, std::string_view givenID, int givenLv, bool givenUlt, int givenCount);

    Vec2 currentPos;
    Ref<LightningStream> currentLightningStream;
    Ref<SceneObject> targetTrans;
    bool targetHit = false;
    std::string skillCat, skillID;
    int skillLv = 1;
    bool skillUlt = false;
    int hitCount = 5;

private:
    void OnTargetHit(Entity* entity);
    void FireLightningStream();

    Ref<ParticleEffect> auraEffect;
};
