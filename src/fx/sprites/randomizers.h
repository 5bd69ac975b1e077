#pragma once

#include "core/entity/component_base.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class SceneObject;
class Template;

// Small components that make the copies of one template differ. Each acts once. What they decide about a floor's look
// comes out the same on both devices of a two-device game.

// Mirrors its object, or its entity, half of the time.
class RandomizeXY : public ComponentBase {
public:
    // In 0..1; in two-device play, the next of a fixed round.
    static float GetRandomValue();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    bool randomizeOnStart = false;    // Only then does it know its entity.
    bool useFacingDirection = false;  // Turns the entity left or right instead.
    float xOffset = 0;                // How far a mirrored object moves.

private:
    void Randomize();
    void RandomizeFacing();
    void RandomizeFlip();
};

class RandomRotation : public Component {
public:
    // One of the values or, with none, a rotation between the two bounds.
    static void Rotate(SceneObject& object, const std::vector<Vec3>& values, Vec3 min = {}, Vec3 max = {});

    void Bind(Fields& f) override;
    void Start() override;

    bool rotateOnStart = true;
    Vec3 rotationRangeMin, rotationRangeMax;
    std::vector<Vec3> rotationValues;
};

struct SpawnableWeightedTemplate {
    void Bind(Fields& f);

    const Template* source = nullptr;  // "template" in templates; none spawns nothing.
    int weight = 1;
    Vec2 spawnLocation;
    Vec3 localScale = Vec3::One;
    float additionalYOffset = 0;  // For its sorters.
    std::string sortingLayerName;
    std::string spriteName;  // The child that goes on that layer.
};

// Spawns one of several templates under itself. One with a light appears only on a dark stage.
class SpawnRandomTemplate : public Component {
public:
    void Bind(Fields& f) override { f("templates", templates); }
    void Start() override;

    std::vector<SpawnableWeightedTemplate> templates;
};

struct ColorWeightedItem {
    void Bind(Fields& f) { f("color", color)("weight", weight); }

    Color color;
    int weight = 1;
};

class SpriteColorRandomizer : public Component {
public:
    void Bind(Fields& f) override { f("colorVariations", colorVariations); }
    void Awake() override;

    std::vector<ColorWeightedItem> colorVariations;
};

struct SpriteWeightedItem {
    void Bind(Fields& f) { f("sprite", sprite)("weight", weight); }

    const Sprite* sprite = nullptr;
    int weight = 1;
};

//     SpriteRandomizer: {spriteVariations: [{sprite: Props/Urn, weight: 3}, {sprite: Props/CrackedUrn}]}
class SpriteRandomizer : public Component {
public:
    void Bind(Fields& f) override { f("randomizeOnAwake", randomizeOnAwake)("spriteVariations", spriteVariations); }
    void Awake() override;
    // From the game's numbers, as a floor's dressing draws; a sprite that only comes and goes, as a scorch mark, draws
    // from Random::Looks().
    void Randomize(Rng& draws = Random::Of(Purpose::Dressing));

    bool randomizeOnAwake = true;
    std::vector<SpriteWeightedItem> spriteVariations;
};

class SpritePaletteSwapper : public Component {
public:
    void Bind(Fields& f) override { f("selectedPaletteIndex", selectedPaletteIndex); }
    void Start() override;

    int selectedPaletteIndex = 0;
};

// Starts a clip at a random point, and may then repeat it or take turns with a second.
class AnimationRandomizer : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    std::string animName, animName2;
    bool alternate = false, repeatOne = false;
    float animEndTime = 1, animEndTime2 = 1;
    float minTime = 0, maxTime = 1;
    float animSpeed = 1;

protected:
    bool playFirst = true;
};
