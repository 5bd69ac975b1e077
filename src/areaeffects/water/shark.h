#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/entity/entity.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class Fields;
class IceDecoy;
class Player;
class Template;
struct Vec2;

// A shark that circles under a decoy of ice, its fin cutting the floor, and then bursts up through it in one great
// bite. Its clip "Chomp" opens the bite, calls ChompBiteEffect at its height, and removes it.
class Shark : public Entity {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    void ChompBiteEffect();
    void ChompEndEffect() {}
    // Drops from so many points of a circle about it.
    void EmitWaterDropCircle(int pointCount, float radius, int particleCount) const;

    Ref<IceDecoy> iceDecoy;  // What it circles under.
    bool attackStarted = false;
    bool useDuration = false;  // It bites after `duration`, not after one round.
    float duration = 1;
    int biteAtkLevel = 2;

private:
    void Chomp();

    Stopwatch durationStopwatch;
};

// A bait of ice that is thrown ahead and, where it lands, raises a decoy that foes go for and a shark beneath it.
class SharkBait : public ThrownItem {
public:
    static const ::Template* Template();

    std::string namePostfix;  // On the names of the decoy and the shark.
    std::string skillCategory, skillID;
    Ref<Player> player;  // Without a caster it lands to no effect.
    bool isEmpowered = false;

protected:
    void OnLanding() override;

private:
    void RaiseDecoy(Vec2 spot);

    Ref<IceDecoy> currentIceDecoy;
    Ref<Shark> currentShark;
};
