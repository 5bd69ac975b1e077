#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/particles/emitters.h"
#include "rooms/destructibles/destructible.h"

struct AttackInfo;
class Entity;
class Fields;
class Sprite;
class SpriteRenderer;
class Template;

// A tree of one of several looks, which sheds leaves when it is hit and leaves a stump when it falls.
class Tree : public Destructible {
public:
    NESTED_ENUM(TreeMode, Planter, Grass, FloorCrack);

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Break() override;

    void Initialize();
    void TakeDamageEvent(AttackInfo& hit, Entity* attacker);

    TreeMode treeMode = TreeMode::Planter;  // What it grows from.
    // Crowns: green small, middling and large, then the same in purple; the last is only ever chosen by hand.
    std::vector<const Sprite*> spriteVars;
    std::vector<const Sprite*> trunkVars;  // Small, middling and large.
    std::vector<const Sprite*> destroyedVars, floorBaseSprites;
    bool skipRandomSprite = false, skipRandomFlip = false, skipLeafEmit = false;
    int treeIndex = 0;  // The stump that it leaves.

    bool smallTree = false;
    LeafEmitter::LeafColor leafColor = LeafEmitter::LeafColor::Green;

private:
    static constexpr Vec2 defaultLeafEmitPos{0, 3.5f}, lowLeafEmitPos{0, 2.5f};

    void EmitLeaves(std::string_view pool, int count, Vec2 at) const;

    Ref<SpriteRenderer> trunkRenderer, floorBaseRenderer;
    bool initialized = false;
};
