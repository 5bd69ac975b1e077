/*
 * Dresses a tree as it awakes, then plays out its wounds and its fall. Initialize finds the
 * renderers, draws a look at random and subscribes to the health's damage event; that look settles
 * smallTree and leafColor, which the leaf effects read later. Break runs the common breaking
 * first, then adds splinters and leaves and turns the trunk's renderer into the stump.
 */
#include "rooms/destructibles/tree.h"

#include "core/combat/health.h"
#include "core/pools/pool_manager.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "rooms/destructibles/destructible.h"

class Entity;
struct AttackInfo;

const ::Template* Tree::Template() { return ::Template::Find("Environment/Earth/Tree"); }

REGISTER_COMPONENT(Tree);

// An index outside the list, negative ones included, gives an empty value, which is a null pointer
// for the sprite lists here.
template <class T>
static T Pick(const std::vector<T>& items, int index) {
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : T{};
}

void Tree::Bind(Fields& f) {
    Destructible::Bind(f);
    f("treeMode", treeMode)("spriteVars", spriteVars)("trunkVars", trunkVars)("destroyedVars", destroyedVars);
    f("floorBaseSprites", floorBaseSprites)("skipRandomSprite", skipRandomSprite)("skipRandomFlip", skipRandomFlip);
    f("skipLeafEmit", skipLeafEmit)("treeIndex", treeIndex);
}

void Tree::Awake() {
    Destructible::Awake();
    destroyedAudioID = "WoodBreak";
    Initialize();
}

void Tree::Start() {
    Destructible::Start();
    if (!initialized) Initialize();
}

void Tree::Initialize() {
    spriteRenderer = Find<SpriteRenderer>("TreeSprite");
    trunkRenderer = Find<SpriteRenderer>("TreeTrunkSprite");
    shadowSprite = Find<SpriteRenderer>("TreeShadowSprite");
    floorBaseRenderer = Find<SpriteRenderer>("TreeFloorSprite");
    // The mirrored scale comes from the tree's own object, not from the crown's, and the trunk
    // copies it so that both face the same way.
    if (!skipRandomFlip && spriteRenderer && Random::Looks().Value() >= 0.5f) {
        const Vec2 scale = Object().LocalScale();
        spriteRenderer->Object().SetLocalScale(Vec2(-scale.x, scale.y));
        if (trunkRenderer) trunkRenderer->Object().SetLocalScale(spriteRenderer->Object().LocalScale());
    }
    // One draw settles crown, trunk, size and leaf colour together, so the order of spriteVars
    // matters: a look of 4 takes trunk 4 % 3 = 1, is not small and sheds purple leaves. When this
    // block is skipped, the floor base keeps its sprite too.
    if (!skipRandomSprite && spriteVars.size() >= 2) {
        const int look = Random::Looks().Range(0, static_cast<int>(spriteVars.size()) - 1);
        if (spriteRenderer) spriteRenderer->sprite = spriteVars[static_cast<size_t>(look)];
        if (trunkRenderer) trunkRenderer->sprite = Pick(trunkVars, look % 3);
        smallTree = look % 3 == 0;
        leafColor = look > 2 ? LeafEmitter::LeafColor::Purple : LeafEmitter::LeafColor::Green;
        if (floorBaseRenderer) floorBaseRenderer->sprite = Pick(floorBaseSprites, static_cast<int>(treeMode));
    }
    if (health) health->takeDamageEventHandlers.Add(this, &Tree::TakeDamageEvent);
    initialized = true;
}

void Tree::TakeDamageEvent(AttackInfo&, Entity*) {
    if (skipLeafEmit) return;
    EmitLeaves("FallingLeafEmitter", Random::Looks().Range(2, 4),
               Position() + (smallTree ? lowLeafEmitPos : defaultLeafEmitPos));
}

void Tree::EmitLeaves(std::string_view pool, int count, Vec2 at) const {
    PoolManager::GetPoolItem<LeafEmitter>(pool)->EmitSingle({count, at}, leafColor);
}

void Tree::Break() {
    Destructible::Break();
    const Vec2 trunk = HurtBoxPosition();
    const auto splinters = PoolManager::GetPoolItem<WoodBreakEffect>();
    splinters->EmitSingle({20, trunk + Vec2(0, 1.5f)}, WoodBreakEffect::WoodColor::Tree);
    splinters->EmitSingle({10, trunk}, WoodBreakEffect::WoodColor::Tree);
    if (!skipLeafEmit) {
        EmitLeaves("FallingLeafEmitter", 20, trunk + Vec2(0, 3));
        EmitLeaves("FallingLeafBurstEmitter", 30, trunk + Vec2(0, 2));
        EmitLeaves("FallingLeafBurstEmitter", 20, trunk + Vec2(0, 4));
    }
    // The stump goes by treeIndex, not by the look drawn earlier, and an index without a sprite
    // keeps the present trunk. Coming after the base Break, these calls have the last word on
    // whether trunk and floor base show.
    if (trunkRenderer) {
        if (const Sprite* stump = Pick(destroyedVars, treeIndex)) trunkRenderer->sprite = stump;
        trunkRenderer->SetEnabled(true);
        trunkRenderer->SetSortingLayer("Wall");
    }
    if (floorBaseRenderer) floorBaseRenderer->SetEnabled(true);
}
