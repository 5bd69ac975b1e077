#pragma once

#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/particles/emitters.h"
#include "rooms/destructibles/destructible.h"

class ElementalSpriteSelector;
class Fields;
class Light;
class Sprite;
class SpriteRenderer;
class Template;
class Text;

// A bunch of balloons, or a balloon arch over a doorway, that bursts into confetti.
class BalloonDestructible : public Destructible {
public:
    static constexpr ParticleSystemOverride BalloonPopOverride{.startSpeed = 10, .radius = 0.15f};

    void Bind(Fields& f) override;
    void OnDestroy() override;
    void Break() override;

    // A burst of `particleCounts`[i] pieces at each of these offsets.
    std::vector<Vec2> emitPositions;
    std::vector<int> particleCounts;
    bool breakOnDestroy = false;  // Going away with its room pops it too.
    bool isArchway = false;       // The arch's two wooden posts splinter as well.

private:
    static constexpr float archwayHalfWidth = 2.5f;
    static constexpr int archwaySplinters = 15;
};

// A three-branched candlestick. Its candles go out in smoke when it falls.
class Candelabra : public Destructible {
public:
    void Break() override;

private:
    static constexpr int candleCount = 3;
};

// Ice that grows from the floor of frozen halls.
class Icicle : public Destructible {
public:
    static const ::Template* Template();

    void Awake() override;
    void Break() override;

private:
    static constexpr ParticleSystemOverride pSysSettings{.startSpeed = 5, .radius = 0.5f, .startLifetime = 0.7f};

    Ref<SpriteRenderer> floorSpriteRenderer;
};

// Glass in a wall's face. Broken, it lets more daylight in.
class Window : public Destructible {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Break() override;

    const Sprite* brokenSprite = nullptr;  // Without a selector, for every element.
    Vec2 breakEffectOffset{0, -0.7f};

private:
    static constexpr int glassShards = 22;
    static constexpr float brokenLightIntensity = 1.5f;

    Ref<ElementalSpriteSelector> eleSpriteSel;  // Its second variation holds the broken looks.
    Ref<Light> light;
    Ref<SpriteRenderer> lightSprite;
};

// A potted plant: leaves fly, and the broken pot stays behind.
class PlantDestructible : public Destructible {
public:
    void Bind(Fields& f) override;
    void Break() override;

    std::vector<LeafAuxParticleEffect> leafEmitEntry;
    const Sprite* breakSprite = nullptr;
    Ref<SpriteRenderer> destructibleRenderer;
};

// A shoot of rock and moss on earthen floors. Its stump is left where it stood.
class EarthSprout : public Destructible {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Break() override;

    // Whole and broken looks, pairwise.
    std::vector<const Sprite*> spriteVars, destroySprites;
    int spriteIndex = 0;
};

// Hangs in the players' room and counts the days: one more for every death.
class WallCalendar : public Destructible {
public:
    void Awake() override;
    void Start() override;

    // What the page shows for that many deaths so far; a negative count is one that could not be read.
    static std::string PageFor(int deaths);

private:
    static constexpr int pageLimit = 100;

    Ref<Text> deathCounter;
};
