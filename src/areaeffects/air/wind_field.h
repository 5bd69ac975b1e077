#pragma once

#include "attacks/made_draws.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class AirChannel;
class Entity;
class Template;
struct Vec2;

// A field of wind about the player who wears it. Four times a second it may, one time in ten, loose a gust of wind at
// a foe within its reach, starting a step short of that foe on the field's side. It stays as long as its wearer keeps
// it.
class WindField : public Component {
public:
    static const ::Template* Template();

    void Update() override;

    void Initialize(Entity* owner, std::string_view category, std::string_view id);

    Ref<Entity> parentEntity;
    float atkRadius = 4.5f;
    float atkChance = 0.1f;
    Ref<AirChannel> currentAirChannel;

private:
    void Attack(Vec2 atkPosition);

    Stopwatch atkStopwatch{0.25f};
    std::string atkCategory, atkID;
    MadeDraws draws;  // Whether it strikes at a tick, and whom.
};
