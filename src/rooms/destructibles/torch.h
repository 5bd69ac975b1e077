#pragma once

#include "engine/base/named_enum.h"
#include "rooms/destructibles/destructible.h"

class Fields;
class Template;

// A flame that lights its surroundings until it is broken. It keeps its name, by which scenes find it.
class Torch : public Destructible {
public:
    NESTED_ENUM(TorchColor, Orange, Green, Purple, Red, Blue);

    void Bind(Fields& f) override;
    void Start() override;
    void Break() override;

    // Shows `torchColor`, a row of its sprite's palette.
    void SetColor();
    void Toggle(bool light);

    TorchColor torchColor = TorchColor::Orange;
    bool lightOnStart = true;
    bool autoAdjustBrightness = true;  // It is dimmer on a bright stage.
    bool lit = true;

protected:
    void ReSetName() override {}
};

class WallTorch : public Torch {
public:
    static const ::Template* Template();
};

// Bursts in chaos when it breaks.
class FinalBossTorch : public Torch {
public:
    void Break() override;
};
