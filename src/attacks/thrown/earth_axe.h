#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Attack;
class EarthBurst;
class Fields;
class ParticleSystem;
class SceneObject;
class Sprite;
class SpriteRenderer;
class Template;

// A stone axe thrown a short way ahead, spinning: it strikes the floor with a small burst of earth, bounces on along
// the aim, spinning higher, and strikes again with the main burst before it goes. The last axe of a volley is larger,
// bounces higher and longer, and stuns harder.
class EarthAxe : public ThrownItem {
public:
    static const ::Template* Template();
    static constexpr Vec3 leftRotation{0, 0, 135}, rightRotation{0, 0, 225};

    void Bind(Fields& f) override;
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void ThrowToTargetVector(Vec2 givenPosition) override;

    void SetVars(std::string_view givenCat, std::string_view givenID, int givenLv, bool givenUlt, bool givenEmp,
                 float givenRange, Vec2 givenVec, Vec2 givenOffset);
    void SetFinal();

    Ref<ParticleSystem> dustTrailEmitter;
    Ref<Attack> burstAtk;
    Ref<EarthBurst> earthBurst;
    std::vector<const Sprite*> spriteVars;
    Vec2 positionOffset, currentPosition;
    std::string skillCat, skillID;
    int skillLv = 1;
    bool skillUlt = false, isEmpowered = false;
    Vec2 atkVector, atkOffset;
    float atkRange = 4, atkRadius = 2.5f;
    bool isFirstDrop = true, hitPit = false, useReducedEffects = false, isFinal = false;

protected:
    void OnLanding() override;
    void HandleRotateSprite() override;

private:
    void Burst(Vec2 point, int level, float radius);
    void StrikeEffects(Vec2 point, bool crack) const;

    Ref<SceneObject> spriteTrans;
    Ref<SpriteRenderer> itemSprite;
    Stopwatch audioStopwatch{1};
    Vec3 spinFrom, spinTo;
};
