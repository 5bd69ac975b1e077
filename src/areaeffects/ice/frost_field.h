#pragma once

#include "attacks/made_draws.h"
#include "core/entity/target_info.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Entity;
class Health;
class Template;
struct Vec2;

// A field of frost about its owner that now and then freezes one foe within it, with a small hit where that foe
// stands. It lasts as long as the one who made it keeps it.
class FrostField : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    std::string skillCategory, skillID;
    MadeDraws draws;  // When it tries, whether it freezes, and whom.
    int skillLevel = 1;
    float radius = 0;  // Of its picture.
    float freezeDelay = 0.4f, freezeChance = 0.2f, pvpFreezeChance = 0.08f;
    Ref<Entity> parentEntity;
    Ref<Health> parentHealth;
    const ObjectList* doNotTargetList = nullptr;

private:
    void FreezeLocation(Vec2 position);

    int freezeDelayStopwatchID = -1;
    Ref<Attack> atkBox;
    bool atkBoxDisableQueued = false;
};
