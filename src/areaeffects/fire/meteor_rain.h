#pragma once

#include <optional>

#include "attacks/made_draws.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Animator;
struct AttackInfo;
class Fields;
class SceneObject;
class SpriteRenderer;
class Template;

// One small meteor, which falls by its clip and bursts.
class MeteorRain : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void SetSkillInfo(Shared<AttackInfo> record, std::string_view animName);

    Ref<SpriteRenderer> sprite;
    bool useReducedEffects = false;  // For storms of them.

private:
    Ref<Animator> anim;
    Ref<SceneObject> partSysObj;
    Shared<AttackInfo> atkInfo;
    std::string skillAnim = "Drop";
    bool destroyQueued = false;
};

// A spot on which small meteors fall: a quick ring of five, and then `rainCount` more here and there.
class MeteorRainCloud : public Component {
public:
    static const ::Template* Template();

    void Start() override { StartRoutine(Rain()); }
    void SetSkillInfo(Shared<AttackInfo> record, std::string_view animName, int count);
    void CreateMeteorRain(Vec2 position) const;

    bool useReducedEffects = false;
    std::optional<Vec2> playerPos;  // If set, meteors farther up the screen than this are dimmer.

private:
    Routine Rain();

    Shared<AttackInfo> atkInfo;
    MadeDraws draws;  // Where and when its meteors fall.
    std::string skillAnim = "Drop";
    int rainCount = 5;
};
