#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class Movement;
class SceneObject;
class SpriteRenderer;
class Template;

// A shadow of the caster made of lightning. It appears, waits its time, then dashes through its target, half its
// vector beyond, striking what it passes; at the end it may burst, and it is gone.
//
//     const auto shadow = Spawning::MakeCopy<LightningShadow>(LightningShadow::Template(), nullptr, spot);
//     shadow->Initialize(false, skillCategory, skillID, target, aim, 0.1f, true, false);
class LightningShadow : public Component {
public:
    static const ::Template* Template();
    // The actors' palette row of lightning, which a shadow of the caster wears.
    static constexpr float paletteIndex = 30;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Initialize(bool empowered, std::string_view category, std::string_view id, SceneObject* target, Vec2 vector,
                    float time, bool burst, bool reverseSpawn);
    // Turns to face its target.
    void UpdateFacingDir();
    // Ends the dash: the burst, if it has one, and the shadow is gone.
    void Reset();

    Ref<Animator> anim;
    Ref<SpriteRenderer> sprite;
    Ref<Movement> movement;
    Ref<Attack> attack;
    std::string skillCat, skillID;
    bool isEmpowered = false;
    Ref<SceneObject> targetTrans;
    Vec2 targetVector;
    float dashTime = 0;
    Stopwatch dashStopwatch{1};
    bool dashStarted = false, dashCompleted = false;
    std::string facingDirStr = "Down";
    int burstLevRadius = 2;
    Vec2 currentPosition, targetPosition;
    bool useBurst = true, reverseSpawnAnim = false;

private:
    void StartDash();
};
