#pragma once

#include "rooms/destructibles/destructible.h"

struct AttackInfo;
class Collider;
class Entity;

// A candle that no blow can break: anything but fire puts it out, and fire lights it again.
class Candle : public Destructible {
public:
    void Awake() override;
    void InitComponents() override;
    void Start() override;
    void OnTriggerEnter(Collider&) override {}

    void Light();
    void BlowOut();
    void TakeDamageEventHandler(AttackInfo& hit, Entity* attacker);

    bool Off() const { return off; }

private:
    static constexpr std::string_view idleAnimNames[] = {"Idle0", "Idle1"};
    static constexpr std::string_view offAnimNames[] = {"Off0", "Off1"};

    int animIndex = 0;  // Which of the two flames it has.
    bool off = false;
};
