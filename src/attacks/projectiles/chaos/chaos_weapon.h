#pragma once

#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/element_type.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class Movement;
class ParticleEffect;
class SceneObject;
class Sprite;
class Template;

// One of the seven weapons that the chaos weapons buff summons round its caster, each of an element: a plain blade, a
// flame, a gust, a stone, a bolt, an icicle and a shard of chaos. It hovers at its own place round the caster;
// released, it swings in past the caster's hand, flies straight along the aim, and ends in a burst of its element. A
// weapon whose buff runs out while it hovers releases itself.
class ChaosWeapon : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // Called right after it is made. The duration is the buff's: its fly time.
    void SetVars(std::string_view givenCat, std::string_view givenID, SceneObject* givenTrans, float givenDur,
                 int givenEleIndex, int givenPosIndex);
    // Its place round the caster, behind the caster's way.
    void UpdateOffset(Vec2 direction);
    // Swings in past the caster's attack origin, then flies along the aim.
    void FireWeapon(Vec2 releasePosition, Vec2 aim);
    void SetDirection(bool facingLeft);
    void InitElement();
    void PlayShootEffects();

    bool releaseQueued = false, relCompleted = false, spawnAnimPlayed = false;
    std::string skillCat, skillID;
    int eleIndex = 0, posIndex = 0;
    Ref<SceneObject> followTrans;
    Vec3 followVec, followOffset;
    Vec2 relPos, relVec;
    float relTime = 0.5f;
    float relLerpValue = 0;
    Vec3 startRotationVec, endRotationVec;
    std::vector<const Sprite*> eleSprites;
    Ref<ParticleEffect> lightningEffect, iceEffect;
    Ref<SceneObject> fireEffectObj, windEffectObj;
    bool isBladeRight = true;
    ElementType currentElement = ElementType::Chaos;
    Ref<Movement> movement;

private:
    MadeDraws draws;  // When it lets go.

    bool Spins() const { return eleIndex == 0 || eleIndex == 2 || eleIndex == 5; }
    void EndBurst();

    int relStopwatchID = noTimer;
    bool resetDone = false;
};
