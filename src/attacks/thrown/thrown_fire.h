#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/directions.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CastingCircle;
class Fields;
class Template;

// A lobbed fireball that raises a pillar of fire where it lands.
class ThrownFireball : public ThrownItem {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Initialize(std::string_view givenCat, std::string_view givenID, int givenLv, Vec3 givenRotationVec = {});

    std::string skillCat, skillID;
    int skillLv = 1;
    float atkRadius = 2;
    float atkDuration = 0.5f;
    Vec2 atkVector;  // The way that the pillar pushes.
    bool useCastCircle = true;
    bool initialized = false;
    Vec3 startAngleVec, endAngleVec;

protected:
    void OnLanding() override;

private:
    Ref<CastingCircle> currentCastingCircle;
};

// The flame archer's flask. It bursts where it lands, and a line of fire runs out to either side.
class ThrownFireTrail : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // Without this before its first frame it removes itself.
    void Initialize(std::string_view givenCategory, std::string_view givenID, Vec2 givenVector,
                    FacingDirection givenFacing);

    std::string skillCategory, skillID;
    Vec2 trailVector;
    int trailCount = 5;
    float explosionSize = 1.5f;
    float rotationsPerSecond = 1;
    FacingDirection facingDir = FacingDirection::Right;
    Color castColor;
    bool initialized = false;

protected:
    void OnLanding() override;

private:
    void MarkTheLine();
    void Explode();
    void CreateFireTrail(Vec2 direction) const;
};
