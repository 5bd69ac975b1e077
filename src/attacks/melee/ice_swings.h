#pragma once

#include "attacks/melee/melee_attack_object.h"
#include "engine/base/ref.h"

class Fields;
class SceneObject;
class Template;
struct Vec2;

// The ice dagger basic's stab. When its stab ends it breaks into shards on the floor, its box still live, and is gone
// once the break has played.
class IceDagger : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void EndAttack() override;

    bool playBreakAnim = true;
    bool attackEnded = false;
};

// The ice charge sword basic's sword of ice, held at the caster's attack origin until it is swung. A charged swing
// shows its larger blade and ends in a burst of ice ahead, which its clip calls with the burst's range.
class IceChargeSword : public MeleeAttackObject {
public:
    static constexpr float empScale = 1.25f;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void EndAttack() override;

    void Init(std::string_view category, std::string_view id, int level, Vec2 vector, bool empowered, bool primary,
              bool isDouble);
    void OnCharged();
    void Swing(bool charged);
    // Lets go of the caster and finishes in place, or, forced, ends at once.
    void Reset(bool forceEnd);
    void CreateIceBurst(float range);

    Ref<SceneObject> baseSwordTrans, chargeSwordTrans;
    std::string skillCat, skillID;
    bool isEmpowered = false, isPrimary = false, isCharged = false;
    int burstLevel = 4;
    float burstRadius = 2, rangeMultiplier = 1;

private:
    bool ended = false;
};
