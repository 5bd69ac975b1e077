#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
struct AttackInfo;
class CircleCollider;
class Fields;
class ParticleSystem;
class Template;

// The shortest area effect: it strikes a circle for an eighth of a second and throws its element's particles. Each kind
// is made by its CreateBurst, from a skill or from a hit record; with an empty skill, or no record, it is only a sight.
class ElementalBurst : public Component {
public:
    static Ref<ElementalBurst> CreateBurst(const Template* source, Vec2 position, std::string_view skillCategory,
                                           std::string_view skillID, int level = 1, float scale = 1,
                                           bool isUltimate = false);
    static Ref<ElementalBurst> CreateBurst(const Template* source, Vec2 position, const AttackInfo* record,
                                           float scale = 1);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    float scaleValue = 1;  // The radius.
    float destroyDelay = 1;
    Ref<Attack> attack;
    Ref<CircleCollider> atkCollider;
    Stopwatch atkStopwatch{0.125f};
    bool atkCompleted = false;

protected:
    bool hitBoxIsSight = false;  // It was told to seek nothing, having no record.

    // So many particles for each unit of radius.
    int Scaled(float count) const { return Math::ToInt(scaleValue * count); }
};

// Gives a kind its two factories, from its Template().
template <class Kind>
class BurstOf : public ElementalBurst {
public:
    static Ref<Kind> CreateBurst(Vec2 position, std::string_view skillCategory, std::string_view skillID, int level = 1,
                                 float scale = 1) {
        return ElementalBurst::CreateBurst(Kind::Template(), position, skillCategory, skillID, level, scale)
            .template As<Kind>();
    }
    static Ref<Kind> CreateBurst(Vec2 position, const AttackInfo* record, float scale = 1) {
        return ElementalBurst::CreateBurst(Kind::Template(), position, record, scale).template As<Kind>();
    }
};

class FlameBurst : public BurstOf<FlameBurst> {
public:
    static constexpr std::string_view standardSkillID = "FlameBurst", burnSkillID = "FlameBurstBurn";

    static const ::Template* Template();
    static Ref<FlameBurst> CreateBurst(Vec2 position, std::string_view skillCategory, std::string_view skillID,
                                       int level = 1, float scale = 1, bool useEffects = true);
    static Ref<FlameBurst> CreateBurst(Vec2 position, const AttackInfo* record, float scale = 1,
                                       bool useEffects = true);

    void Start() override;

    bool playEffect = true;
};

class EarthBurst : public BurstOf<EarthBurst> {
public:
    static constexpr std::string_view standardSkillID = "EarthBurst", floorSkillID = "EarthBurstFloor";

    static const ::Template* Template();

    void Awake() override;
    void Start() override;

    bool skipParticleEmit = false;

private:
    Ref<ParticleSystem> partSys, subPartSys;
};

class IceBurst : public BurstOf<IceBurst> {
public:
    static constexpr std::string_view standardSkillID = "IceBurst", floorSkillID = "IceBurstFloor";

    static const ::Template* Template();

    void Awake() override;
    void Start() override;

private:
    Ref<ParticleSystem> partSys;
};

class ChaoticBurst : public BurstOf<ChaoticBurst> {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;

    Ref<ParticleSystem> chaosPartSys, floorPartSys;
};
