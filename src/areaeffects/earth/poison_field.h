#pragma once

#include "attacks/made_draws.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Entity;
class Template;

// A haze of poison that travels with its holder: a few times a second it may drop a small poison strike on one foe
// inside it, chosen at random. Its picture's width sets its reach.
class PoisonField : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Update() override;

    void Initialize(Entity* holder, std::string_view category, std::string_view id);

    Ref<Entity> parentEntity;
    float atkRadius = 3;
    float atkChance = 0.075f;
    Vec2 atkPosition;
    std::string atkCategory, atkID;
    MadeDraws draws;  // Whether it strikes at a tick, and whom.

private:
    Stopwatch atkStopwatch{0.25f};
    ObjectList targetList;
};
