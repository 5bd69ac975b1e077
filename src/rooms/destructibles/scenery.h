#pragma once

#include "core/element_type.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "fx/elements/earth_effects.h"
#include "fx/sprites/elemental_variants.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/wooden.h"

struct AttackInfo;
class Collider;
class Entity;
class SpriteRenderer;
class Template;

// Stone that bursts into rubble at several points.
class RockDestructible : public Destructible {
public:
    struct ParticleEmitPos {
        void Bind(Fields& f) { f("emitCount", emitCount)("emitPos", emitPos); }

        int emitCount = 0;
        Vec2 emitPos;
    };

    void Bind(Fields& f) override;
    void Awake() override;
    void Break() override;

    RockDebrisType rockDebrisType = RockDebrisType::Default;
    std::vector<ParticleEmitPos> particleEmitPos;
};

// Drops its table whoever breaks it.
class HealthCrystal : public Destructible {
public:
    static const ::Template* Template();

    void Break() override;
};

// A stone bowl with a bush, which sheds leaves when it is hit.
class Planter : public Destructible {
public:
    NESTED_ENUM(PlanterType, LargeRound);

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void InitFSM() override;
    void Break() override;

    PlanterType planterType = PlanterType::LargeRound;

private:
    class PlanterHurtState;

    // Where the leaves and the stones fly from, for each kind of planter.
    static const std::vector<Vec2>& LeafPositions(PlanterType type);
    static const std::vector<Vec2>& StonePositions(PlanterType type);

    void EmitLeaves(int count) const;

    Ref<SpriteRenderer> plantSprite;
};

// A barrier that counts as a foe once a player has come near, until it is broken.
class Blockade : public WoodDestructible {
public:
    void Bind(Fields& f) override;
    void InitComponents() override;
    void InitFSM() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Break() override;

    bool breakAsGroup = false;  // It takes those under the same parent with it.
    bool ignoreActivation = false;
    bool autoResetActivation = false;  // It is a foe only while a player is near.
    bool isActivated = false;

private:
    class BlockadeDeadState;

    void Withdraw();
};

// Grass that the first blow cuts down to stubble.
class TallGrass : public Component {
public:
    void Bind(Fields& f) override { f("spriteVars", spriteVars)("cutSprites", cutSprites); }
    void Awake() override;

private:
    void CutGrass(AttackInfo& hit, Entity* attacker);

    static constexpr Vec3 cutOffset{0, 0.5f, 0};

    std::vector<const Sprite*> spriteVars, cutSprites;
    Ref<SpriteRenderer> spriteRenderer;
    int spriteIndex = 0;
    bool cut = false;
};

// A statue that takes the look of the level's element.
class Statue : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;

private:
    bool autoSelectElement = true, randomizeSprite = true;
    ElementType element = ElementType::Neutral;
    ElementalSpriteVars statueVars, baseVars, floorVars;
    Ref<SpriteRenderer> statueRenderer, baseRenderer, floorRenderer;
};
