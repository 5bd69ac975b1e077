#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Collider;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A spire of brass that rises from the floor and, when triggered, launches a shock net orb that looses a lightning
// stream at each of its points in turn. Left alone it sinks away after eight seconds.
//
//     const auto spire = Instantiate<MetalOrb>(MetalOrb::Template(), {.position = spot});
//     spire->SetSkillInfo(skillCategory, skillID, 1);
//     spire->lsList = {a, b};
//     ...
//     spire->ActivateNet();
class MetalOrb : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetSkillInfo(std::string_view category, std::string_view id, int level);
    // Only the first of these three does anything. The net strikes the given points, or `lsList`.
    void ActivateNet(std::optional<std::vector<Vec2>> targets = {}, float delay = 0, float givenDestroyTime = 0);
    void ActivateBurst();
    // It vanishes without striking.
    void Reset();

    bool showWarning = true;
    Ref<SceneObject> ionTrans;
    Ref<ParticleSystem> ionPartSys;
    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<Collider> atkCol;
    int hitCount = 5;
    float destroyTime = 0.25f;
    bool destroyQueued = false, activated = false;
    std::string skillCategory, skillID;
    int skillLevel = 1;
    std::vector<Vec2> lsList;

private:
    Stopwatch lifeStopwatch{8};
};
