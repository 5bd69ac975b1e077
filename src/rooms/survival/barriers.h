#pragma once

#include "core/directions.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class Template;

// A piece of wall that a survival room raises when it locks, and lowers when it ends.
class RetractableWall : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override { activated ? Activate(true) : Disable(true); }

    void Activate(bool onCreation = false);
    void Disable(bool onCreation = false);

    bool activated = false;
    bool destroyOnDeactivation = false;
    MapDirections wallType = MapDirections::None;  // The sides of the room that it closes.

private:
    void SetRaised(bool raised);
};

// Marks one piece of a survival room's gates.
class GateUnit : public Component {
public:
    void Bind(Fields& f) override { f("horizontal", horizontal); }

    bool horizontal = true;
};

// An arch over a hallway, which may come boarded up.
class Archway : public Component {
public:
    static const Template* BarricadeTemplate();

    void Bind(Fields& f) override { f("barricadeChance", barricadeChance); }
    // Whether it comes boarded up is drawn as it is made, from the generator that makes the floor's dressing, so that
    // two devices that dress one floor board up the same arches.
    void Awake() override;
    void Start() override;

    float barricadeChance = 0;

private:
    bool barricaded = false;
};
