/*
 * Varies how an object looks by drawing a mirror side, an angle, a tint, a sprite, a clip's
 * starting point or a child to spawn. Weighted choices go through DrawByWeight, and the generator
 * decides who sees the same result: Random::Looks() serves plain looks, while SpawnRandomTemplate
 * and SpriteRandomizer can draw from other sources. Tint and sprite are settled in Awake, and
 * spawning, rotation, palette and clip in Start. RandomizeXY can act in either, and it removes
 * itself once it has acted, as SpritePaletteSwapper does.
 */
#include "fx/sprites/randomizers.h"

#include "core/animation/animation_tools.h"
#include "core/directions.h"
#include "core/entity/component_base.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/spawning.h"
#include "core/util/weighted_randomizer.h"
#include "engine/animation/animator.h"
#include "engine/base/place_seed.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/sorting.h"
#include "game/game_screens.h"
#include "net/battle_server_manager.h"

REGISTER_COMPONENT(RandomizeXY);
REGISTER_COMPONENT(RandomRotation);
REGISTER_COMPONENT(SpawnRandomTemplate);
REGISTER_COMPONENT(SpriteColorRandomizer);
REGISTER_COMPONENT(SpriteRandomizer);
REGISTER_COMPONENT(SpritePaletteSwapper);
REGISTER_COMPONENT(AnimationRandomizer);

namespace {

// There must be at least one.
template <class Entry>
const Entry& DrawByWeight(const std::vector<Entry>& entries, Rng& draws) {
    // The table holds pointers into `entries`, and the group ID that it draws is used as an index
    // into the same vector, so groups have to be numbered in the order of Add. The result refers
    // to an element of `entries` and is valid as long as that vector is.
    WeightedRandomizer<const Entry*> table;
    for (const Entry& entry : entries) table.Add(&entry, entry.weight);
    return entries[static_cast<size_t>(table.GetRandomGroupID(draws))];
}

// A stage without a light counts as dark, and an intensity of exactly 0.4 as bright.
bool StageIsBright() { return GameScreens::stageLight && GameScreens::stageLight->intensity >= 0.4f; }

}  // namespace

float RandomizeXY::GetRandomValue() {
    if (!BattleServerManager::IsNetworked()) return Random::Looks().Value();
    static constexpr float randomValue[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f, 0, 1};
    static size_t currentRandomValue = 0;
    currentRandomValue = (currentRandomValue + 1) % std::size(randomValue);
    return randomValue[currentRandomValue];
}

void RandomizeXY::Bind(Fields& f) {
    f("randomizeOnStart", randomizeOnStart)("useFacingDirection", useFacingDirection)("xOffset", xOffset);
}

void RandomizeXY::Awake() {
    // Exactly one of Awake and Start acts, according to the flag. Here the base class's Start has
    // not run yet.
    if (!randomizeOnStart) Randomize();
}

void RandomizeXY::Start() {
    ComponentBase::Start();
    if (randomizeOnStart) Randomize();
}

void RandomizeXY::Randomize() {
    useFacingDirection ? RandomizeFacing() : RandomizeFlip();
    DestroyComponent();
}

void RandomizeXY::RandomizeFacing() {
    // Without an entity or a state machine nothing is turned, though Randomize still removes the
    // component. In networked play the test below stops at its first half: the entity faces left
    // and the shared round does not move on.
    if (!entityScript || !ParentFSM()) return;
    const bool left = BattleServerManager::IsNetworked() || GetRandomValue() < 0.5f;
    entityScript->facingDirection = left ? FacingDirection::Left : FacingDirection::Right;
}

void RandomizeXY::RandomizeFlip() {
    // The value is drawn before anything else is looked at, so every call moves the networked
    // round on by one, whether or not it ends in a flip.
    if (GetRandomValue() >= 0.5f) return;
    SceneObject& target = entityScript ? entityScript->Object() : Object();
    target.SetLocalScale(target.LocalScale3() * GameNumbers::ScaleVecFlipX);
    target.Translate({xOffset, 0});
    if (!entityScript) return;
    // The entity's own record of its facing has to match the mirrored scale. A plain object has no
    // such record.
    entityScript->facingDirection = FacingDirection::Left;
    entityScript->isFacingRight = false;
}

// Listed values take precedence over the bounds. The three axes are drawn separately, so bounds of
// (0, 0, -15) and (0, 0, 15) tilt the object about z alone. The result replaces the local rotation
// and is not added to it.
void RandomRotation::Rotate(SceneObject& object, const std::vector<Vec3>& values, Vec3 min, Vec3 max) {
    Rng& rng = Random::Looks();
    const Vec3 angles = values.empty() ? Vec3{rng.Range(min.x, max.x), rng.Range(min.y, max.y), rng.Range(min.z, max.z)}
                                       : rng.Pick(values);
    object.SetLocalRotation(Quat::Euler(angles));
}

void RandomRotation::Bind(Fields& f) {
    f("rotateOnStart", rotateOnStart)("rotationRangeMin", rotationRangeMin)("rotationRangeMax", rotationRangeMax);
    f("rotationValues", rotationValues);
}

void RandomRotation::Start() {
    if (rotateOnStart) Rotate(Object(), rotationValues, rotationRangeMin, rotationRangeMax);
}

void SpawnableWeightedTemplate::Bind(Fields& f) {
    f("template", source)("weight", weight)("spawnLocation", spawnLocation)("localScale", localScale);
    f("additionalYOffset", additionalYOffset)("sortingLayerName", sortingLayerName)("spriteName", spriteName);
}

void SpawnRandomTemplate::Start() {
    if (templates.empty()) return;
    // It starts at a moment of each device's own, so it draws from where it stands.
    Rng draws = PiecesDraws(Position(), BattleServerManager::IsNetworked());
    // The draw comes before the check for a source, so an entry without one works as a weighted
    // chance of nothing: beside a template of weight 3, an empty entry of weight 1 leaves about
    // one spawner in four bare.
    const SpawnableWeightedTemplate& entry = DrawByWeight(templates, draws);
    if (!entry.source) return;
    const auto spawned = Spawning::MakeCopy(entry.source, nullptr, Position() + entry.spawnLocation);
    spawned->SetLocalScale(entry.localScale);
    spawned->SetParent(&Object());

    // The offset adds to what the template already set. A sorter takes 16 steps off the order for
    // each unit, so an extra 0.5 puts its sprites 8 steps further back. The layer name has to be
    // in place before the sorter's Start, which keeps just the renderers on that layer.
    for (SortSpriteLayer* sorter : spawned->GetAllInChildren<SortSpriteLayer>()) {
        sorter->yValueOffset += entry.additionalYOffset;
        if (!entry.sortingLayerName.empty()) sorter->sortingLayer = entry.sortingLayerName;
    }
    if (!entry.spriteName.empty()) {
        if (const auto sprite = spawned->Find<SpriteRenderer>(entry.spriteName))
            sprite->SetSortingLayer(entry.sortingLayerName);
    }
    // A light anywhere in the copy hides the whole copy, not just the light. It stays under the
    // spawner, inactive.
    if (spawned->GetInChildren<Light>() && StageIsBright()) spawned->SetActive(false);
}

void SpriteColorRandomizer::Awake() {
    const auto renderer = Get<SpriteRenderer>();
    if (renderer && !colorVariations.empty()) renderer->color = DrawByWeight(colorVariations, Random::Looks()).color;
}

void SpriteRandomizer::Awake() {
    if (randomizeOnAwake) Randomize();
}

void SpriteRandomizer::Randomize(Rng& draws) {
    const auto renderer = Get<SpriteRenderer>();
    // Nothing is drawn from `draws` when the renderer or the variations are missing, so such an
    // object does not shift the numbers for those that share the generator.
    if (renderer && !spriteVariations.empty()) renderer->sprite = DrawByWeight(spriteVariations, draws).sprite;
}

void SpritePaletteSwapper::Start() {
    if (const auto renderer = Get<SpriteRenderer>())
        renderer->GetMaterial().paletteIndex = static_cast<float>(selectedPaletteIndex);
    DestroyComponent();
}

void AnimationRandomizer::Bind(Fields& f) {
    f("animName", animName)("animName2", animName2)("alternate", alternate)("repeatOne", repeatOne);
    f("animEndTime", animEndTime)("animEndTime2", animEndTime2)("minTime", minTime)("maxTime", maxTime);
    f("animSpeed", animSpeed);
}

void AnimationRandomizer::Start() {
    const auto anim = Get<Animator>();
    if (anim) {
        anim->SetSpeed(animSpeed);
        anim->Play(animName, Random::Looks().Range(minTime, maxTime));
    }
    // Update plays clips on the animator without checking it, so the component stays on only if
    // there is one and a further clip to start.
    if (anim && (repeatOne || alternate)) return;
    SetEnabled(false);
    DestroyComponent();
}

void AnimationRandomizer::Update() {
    const auto anim = Get<Animator>();
    // The end time has to be that of the clip now playing, so it is chosen before playFirst
    // changes.
    if (!AnimPlayed(anim, playFirst ? animEndTime : animEndTime2)) return;
    // With `alternate` alone, playFirst goes true, false, true, and the clips take turns. With
    // repeatOne it stays true, even if `alternate` is set too. Later rounds start at 0; the random
    // starting point is for the first one.
    playFirst = repeatOne || !playFirst;
    anim->Play(playFirst ? animName : animName2, 0);
}
