/*
 * Gives room ornaments their own looks on top of the shared breaking in Destructible. The Break
 * overrides add confetti, smoke, shards or a swapped sprite, and call Destructible::Break for
 * loot, colliders and the rest; as Break is virtual, hits and touches both reach them. Sprites and
 * child objects are looked up in Awake or set through Bind, and those that may be absent are
 * checked before use. The calendar differs: it shows a number drawn from the saved count of
 * deaths.
 */
#include "rooms/destructibles/ornaments.h"

#include "core/pools/pool_manager.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/elemental_variants.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "rooms/destructibles/destructible.h"

const ::Template* Icicle::Template() { return ::Template::Find("Environment/Ice/Icicle"); }
const ::Template* EarthSprout::Template() { return ::Template::Find("Environment/Earth/EarthSprout"); }

REGISTER_COMPONENT(BalloonDestructible);
REGISTER_COMPONENT(Candelabra);
REGISTER_COMPONENT(Icicle);
REGISTER_COMPONENT(Window);
REGISTER_COMPONENT(PlantDestructible);
REGISTER_COMPONENT(EarthSprout);
REGISTER_COMPONENT(WallCalendar);

// -- Balloons

void BalloonDestructible::Bind(Fields& f) {
    Destructible::Bind(f);
    f("emitPositions", emitPositions)("particleCounts", particleCounts);
    f("breakOnDestroy", breakOnDestroy)("isArchway", isArchway);
}

void BalloonDestructible::OnDestroy() {
    // Balloons removed without having been broken still pop if `breakOnDestroy` is set. The check
    // on `destroyed` keeps those that already popped from doing so again on removal.
    if (breakOnDestroy && !destroyed) Break();
}

void BalloonDestructible::Break() {
    const auto confetti = PoolManager::GetPoolItem<ConfettiEffect>();
    // The two lists are read in pairs, so the shorter one sets the number of bursts: five
    // positions with three counts give three.
    const size_t bursts = std::min(emitPositions.size(), particleCounts.size());
    for (size_t i = 0; i < bursts; ++i)
        confetti->EmitSingle({particleCounts[i], Position() + emitPositions[i], BalloonPopOverride});
    if (isArchway) {
        const auto splinters = PoolManager::GetPoolItem<WoodBreakEffect>();
        // One burst of splinters at each foot of the arch, the same distance left and right of its
        // centre.
        for (const float side : {-archwayHalfWidth, archwayHalfWidth})
            splinters->EmitSingle({archwaySplinters, Position() + Vec2(side, 0)});
    }
    Destructible::Break();
}

// -- Candelabra

void Candelabra::Break() {
    Destructible::Break();
    for (int i = 0; i < candleCount; ++i) {
        // Candles are looked up by number from "Candle0" up, and a number with no child is
        // skipped, so a candelabra may carry fewer than `candleCount`.
        const Ref<SceneObject> candle = Find(Format("Candle{}", i));
        if (!candle) continue;
        candle->SetActive(false);
        const Vec2 wick = candle->Position();
        EmitEffect("SmokeSmallEmitter", {4, wick + Vec2(0, 1.25f)});
        EmitEffect("SmokeEmitter", {3, wick + Vec2::Up});
    }
}

// -- Icicle

void Icicle::Awake() {
    Destructible::Awake();
    floorSpriteRenderer = Find<SpriteRenderer>("DestructibleFloorSprite");
}

void Icicle::Break() {
    Destructible::Break();
    // The base hides sprites only under `hideSpritesOnBreak`; these two go whatever that flag
    // says.
    for (const Ref<SpriteRenderer>& renderer : {spriteRenderer, floorSpriteRenderer}) {
        if (renderer) renderer->SetEnabled(false);
    }
    // If the hurt box sits on the icicle's own object, switching it off would switch off the whole
    // icicle, so that case is left out.
    if (hurtBoxTransform && hurtBoxTransform != &Object()) hurtBoxTransform->SetActive(false);
    // Sixty pieces in four bursts, two at height 2 and then one each at 1 and 0.4, so that the
    // whole length seems to shatter.
    EmitEffect("IcicleBreakEffect", {10, Position() + Vec2(0, 2), pSysSettings});
    EmitEffect("IcicleBreakEffect", {10, Position() + Vec2(0, 2)});
    EmitEffect("IcicleBreakEffect", {20, Position() + Vec2::Up});
    EmitEffect("IcicleBreakEffect", {20, Position() + Vec2(0, 0.4f)});
    Sounds::PlayAudioWithDistance("Shatter", Position());
}

// -- Window

void Window::Bind(Fields& f) {
    Destructible::Bind(f);
    f("brokenSprite", brokenSprite)("breakEffectOffset", breakEffectOffset);
}

void Window::Awake() {
    Destructible::Awake();
    eleSpriteSel = Get<ElementalSpriteSelector>();
    light = GetInChildren<Light>();
    // Looked up only when there is a light, which is why Break can return early for a window
    // without one.
    if (light) lightSprite = Find<SpriteRenderer>("WindowLightSprite");
}

void Window::Break() {
    Destructible::Break();
    if (spriteRenderer) {
        const Sprite* broken = brokenSprite;
        // The second variation holds the broken look for the window's element. With fewer than two
        // variations the plain `brokenSprite` serves instead.
        if (eleSpriteSel && eleSpriteSel->variations.size() > 1)
            broken = eleSpriteSel->variations[1].GetSpriteOfElement(element);
        spriteRenderer->sprite = broken;
    }
    if (hurtBoxTransform && hurtBoxTransform != &Object()) hurtBoxTransform->SetActive(false);
    EmitEffect("GlassBreakEffect",
               {glassShards, HurtBoxPosition() - breakEffectOffset, ParticleEffectOverrides::LayerOverlayDoodad});
    Sounds::PlayAudioWithDistance("Shatter", Position());
    if (!light) return;
    // The light stays on after the break, at its broken intensity, and its sprite becomes fully
    // opaque.
    light->intensity = brokenLightIntensity;
    if (lightSprite) lightSprite->color.a = 1;
}

// -- Potted plant

void PlantDestructible::Bind(Fields& f) {
    Destructible::Bind(f);
    f("leafEmitEntry", leafEmitEntry)("breakSprite", breakSprite)("destructibleRenderer", destructibleRenderer);
}

void PlantDestructible::Break() {
    const auto leaves = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafBurstEmitter");
    // Each entry makes its own burst, with its own count, place and leaf colour; an empty list
    // sheds no leaves.
    for (const LeafAuxParticleEffect& entry : leafEmitEntry)
        leaves->EmitSingle({entry.particleCount, Position() + entry.positionOffset}, entry.leafColor);
    if (destructibleRenderer && breakSprite) destructibleRenderer->sprite = breakSprite;
    Destructible::Break();
}

// -- Earth sprout

void EarthSprout::Bind(Fields& f) {
    Destructible::Bind(f);
    f("spriteVars", spriteVars)("destroySprites", destroySprites);
}

void EarthSprout::Awake() {
    Destructible::Awake();
    if (spriteVars.empty()) return;
    // The index is kept because Break uses it to choose the matching remains. It has to stay below
    // the size: three sprites allow 0, 1 and 2.
    spriteIndex = Random::Looks().Range(0, static_cast<int>(spriteVars.size()));
    if (spriteRenderer) spriteRenderer->sprite = spriteVars[static_cast<size_t>(spriteIndex)];
}

void EarthSprout::Break() {
    Destructible::Break();
    const auto rubble = PoolManager::GetPoolItem<RockMedDebrisEmitter>();
    rubble->EmitSingle({2, HurtBoxPosition()});
    rubble->EmitSingle({4, HurtBoxPosition(), RockMedDebrisEmitter::SmallCircleExplosionOverride});
    if (spriteRenderer) {
        // There may be fewer remains than whole sprites: index 2 with only two remains keeps the
        // sprite it had.
        if (static_cast<size_t>(spriteIndex) < destroySprites.size())
            spriteRenderer->sprite = destroySprites[static_cast<size_t>(spriteIndex)];
        // The base's Break may just have hidden this sprite, and the remains have to show.
        spriteRenderer->SetEnabled(true);
        spriteRenderer->SetSortingLayer("FloorDoodad2");
        // The remains are handed to the sprout's parent before DestroyObject below, so that they
        // stay on the floor when the sprout goes.
        spriteRenderer->Object().SetParent(Object().Parent());
    }
    DestroyObject();
}

// -- Wall calendar

void WallCalendar::Awake() {
    Destructible::Awake();
    deathCounter = Find<Text>("Canvas/Counter");
}

void WallCalendar::Start() {
    Destructible::Start();
    // The count is read once, at the start, so the page does not turn while the calendar hangs
    // there.
    if (deathCounter) deathCounter->SetText(PageFor(GameDataManager::gameData.GetIntStat(GameData::Stat::Death)));
}

std::string WallCalendar::PageFor(int deaths) {
    if (deaths < 0) return "1";
    // The page is one ahead of the deaths: none shows "1" and four show "5". From `pageLimit` - 1
    // deaths on, a star stands in for the number. A negative count is treated as none.
    if (deaths >= pageLimit - 1) return "\u2605";
    return Format("{}", deaths + 1);
}
