/*
 * Lays out one piece of railing from a table keyed by its type. Awake gathers the child sprites
 * and colliders, and Start runs InitRailingType, which places the main sprite and the floor
 * collider and then deals with the joining pieces. SetRailingType runs the same layout again at
 * any time. The connection flags are read only during a layout, so they must be set before it.
 */
#include "rooms/stage/railing.h"

#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/sprites/elemental_variants.h"
#include "fx/sprites/sorting.h"

REGISTER_COMPONENT(Railing);

namespace {

using Type = Railing::RailingType;
using Params = Railing::RailingParams;

// Raises the sprites of the bottom pieces by 0.1875; the others sit at the origin.
constexpr Vec2 bottomSprite{0, 0.1875f};

const OrderedMap<Type, Params>& RailingParamDict() {
    // Each row gives the sprite's position, the collider's position, its size and the sprite
    // index. Index 0 belongs to the corners alone, and InitRailingType relies on that to decide
    // which pieces may be mirrored. Left pieces have their collider at x 0.625 and right ones at
    // 0.375.
    static const OrderedMap<Type, Params> table{
        {Type::TopLeftCorner, {{}, {0.625f, 0.25f}, Railing::horColSize, 0}},
        {Type::TopRightCorner, {{}, {0.375f, 0.25f}, Railing::horColSize, 0}},
        {Type::TopHorizontalCenter, {{}, {0.5f, 0.25f}, Railing::horColSizeFull, 1}},
        {Type::TopHorizontalConnector, {{}, {0.5f, 0.25f}, Railing::horColSizeFull, 2}},
        {Type::BotLeftCorner, {bottomSprite, {0.625f, 0.75f}, Railing::horColSize, 0}},
        {Type::BotRightCorner, {bottomSprite, {0.375f, 0.75f}, Railing::horColSize, 0}},
        {Type::BotHorizontalCenter, {bottomSprite, {0.5f, 0.75f}, Railing::horColSizeFull, 1}},
        {Type::BotHorizontalConnector, {bottomSprite, {0.5f, 0.75f}, Railing::horColSizeFull, 2}},
        {Type::LeftVerticalCenter, {{}, {0.625f, 0.5f}, Railing::vertColSizeFull, 3}},
        {Type::LeftVerticalConnector, {{}, {0.625f, 0.5f}, Railing::vertColSizeFull, 4}},
        {Type::RightVerticalCenter, {{}, {0.375f, 0.5f}, Railing::vertColSizeFull, 3}},
        {Type::RightVerticalConnector, {{}, {0.375f, 0.5f}, Railing::vertColSizeFull, 4}},
    };
    return table;
}

// The corner across the piece: where a connection's collider stands.
Type Opposite(Type corner) {
    switch (corner) {
        case Type::TopLeftCorner: return Type::BotRightCorner;
        case Type::TopRightCorner: return Type::BotLeftCorner;
        case Type::BotLeftCorner: return Type::TopRightCorner;
        // Stands for BotRightCorner, but would also take any straight type, so callers check for a
        // corner first.
        default: return Type::TopLeftCorner;
    }
}

void Show(SpriteRenderer* sprite, bool visible) {
    // Switches the whole object rather than just the renderer, so whatever else sits on that
    // object goes with it.
    if (sprite) sprite->Object().SetActive(visible);
}

void SetLocalY(SceneObject& object, float y) {
    const Vec3 at = object.LocalPosition();
    object.SetLocalPosition(Vec3(at.x, y, at.z));
}

}  // namespace

const Railing::RailingParams* Railing::Params(RailingType type) {
    const auto& table = RailingParamDict();
    const auto found = table.find(type);
    // The table is static and constant, so the pointer stays good for the rest of the run.
    return found == table.end() ? nullptr : &found->second;
}

void Railing::Bind(Fields& f) {
    f("railingType", _railingType)("hasBotConnection", hasBotConnection)("hasTopConnection", hasTopConnection);
    f("hasRightConnection", hasRightConnection)("hasLeftConnection", hasLeftConnection);
}

void Railing::InitComponents() {
    eleSpriteSel = Get<ElementalSpriteSelector>();
    spriteRenderer = Object().Find<SpriteRenderer>("RailingSprite");
    spriteSorter = Object().Find<SortSpriteLayer>("RailingSprite");
    floorCollider = Object().Find<BoxCollider>("RailingFloorCollider");
    topConSprite = Object().Find<SpriteRenderer>("RailingTopConSprite");
    botConSprite = Object().Find<SpriteRenderer>("RailingBotConSprite");
    botConSorter = Object().Find<SortSpriteLayer>("RailingBotConSprite");
    botConCollider = Object().Find<BoxCollider>("RailingBotConCollider");
    topConCollider = Object().Find<BoxCollider>("RailingTopConCollider");
    rightConSprite = Object().Find<SpriteRenderer>("RailingRightConSprite");
    leftConSprite = Object().Find<SpriteRenderer>("RailingLeftConSprite");
}

bool Railing::IsCorner() const {
    return _railingType == Type::TopLeftCorner || _railingType == Type::TopRightCorner ||
           _railingType == Type::BotLeftCorner || _railingType == Type::BotRightCorner;
}

void Railing::InitRailingType() {
    // SetRailingType may come before Awake, so the children are looked up here if any of these is
    // missing. Only the main sprite and the floor collider are required to go on; each joining
    // piece is tested where it is used.
    if (!spriteRenderer || !floorCollider || !topConSprite || !botConSprite || !botConCollider || !topConCollider ||
        !rightConSprite || !leftConSprite)
        InitComponents();
    const RailingParams* params = Params(_railingType);
    if (!params || !spriteRenderer || !floorCollider) return;

    // The floor's element picks the set; a corner is turned either way about as often.
    if (eleSpriteSel) {
        eleSpriteSel->Initialize();
        spriteRenderer->sprite = eleSpriteSel->GetSpriteForVariation(params->spriteIndex);
    }
    SceneObject& sprite = spriteRenderer->Object();
    sprite.SetLocalPosition(params->spritePos);
    const Vec3 scale = sprite.LocalScale();
    // The index is tested first, so only corners draw a random number. Each layout draws anew, and
    // a corner may therefore turn the other way when its type is set again.
    const bool mirrored = params->spriteIndex == 0 && Random::Looks().Range(0.0f, 1.0f) > 0.5f;
    // Mirroring flips the sprite about its origin, and the step to the right makes up for it: a
    // picture spanning 0 to 1 would flip to -1 to 0, and the shift brings it back to 0 to 1.
    if (mirrored) sprite.SetLocalPosition(params->spritePos + Vec2::Right);
    // The x scale is set outright instead of being multiplied, so repeated layouts do not flip an
    // already flipped sprite back.
    sprite.SetLocalScale({mirrored ? -1.0f : 1.0f, scale.y, scale.z});

    floorCollider->Object().SetLocalPosition(params->floorColPos);
    floorCollider->SetSize(params->floorColSize);

    const bool corner = IsCorner();
    const bool top = _railingType == Type::TopLeftCorner || _railingType == Type::TopRightCorner;
    if (corner && hasBotConnection && botConSprite && botConCollider) {
        Show(botConSprite, true);
        botConCollider->SetEnabled(true);
        // The joining collider takes the place of the opposite corner's: a BotLeftCorner, with its
        // own at (0.625, 0.75), puts this one at (0.375, 0.25).
        botConCollider->Object().SetLocalPosition(Params(Opposite(_railingType))->floorColPos);
        // Below a top corner only the sprite joins; the collider stays on for bottom corners
        // alone.
        if (top) botConCollider->SetEnabled(false);
        SetLocalY(botConSprite->Object(), top ? -0.9375f : -0.6875f);
    } else if (botConSprite && botConCollider) {
        // Reached by straight pieces and by corners without this connection. It undoes an earlier
        // layout, and the collider, now off, is parked on the floor collider.
        Show(botConSprite, false);
        botConCollider->SetEnabled(false);
        botConCollider->Object().SetLocalPosition(floorCollider->Object().LocalPosition());
    }
    if (corner && hasTopConnection && topConSprite && topConCollider) {
        // The reverse of the connection below: here the top corners get the collider, so a
        // TopLeftCorner puts it at (0.375, 0.75), while a bottom corner only shows its sprite.
        if (top) {
            topConCollider->SetEnabled(true);
            topConCollider->Object().SetLocalPosition(Params(Opposite(_railingType))->floorColPos);
        }
        Show(topConSprite, true);
        SetLocalY(topConSprite->Object(), top ? 1.875f : 2.0625f);
    } else if (topConSprite && topConCollider) {
        Show(topConSprite, false);
        topConCollider->SetEnabled(false);
        topConCollider->Object().SetLocalPosition(Vec3());
    }
    for (const auto& [connected, piece] :
         {std::pair{hasRightConnection, rightConSprite}, {hasLeftConnection, leftConSprite}}) {
        // Each side is handled by itself, so a piece that lacks one of these sprites can still
        // show the other.
        if (!piece) continue;
        Show(piece, corner && connected);
        if (corner && connected) {
            const Vec3 at = piece->Object().LocalPosition();
            // Takes its height from the main sprite, which must already be placed: 0 for a top
            // corner and 0.1875 for a bottom one. Its own x is kept.
            piece->Object().SetLocalPosition(Vec3(at.x, sprite.LocalPosition().y, 0));
        }
    }
}
