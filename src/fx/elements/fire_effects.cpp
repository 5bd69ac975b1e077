#include "fx/elements/fire_effects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/combat/attack.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "enemies/uniques/moving_statue.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/flip_book.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

const ::Template* FireBurst::Template() { return ::Template::Find("Effects/FireBurst"); }
const ::Template* FireRapidEffect::Template() { return ::Template::Find("Effects/FireRapidEffect"); }
const ::Template* FireWings::Template() { return ::Template::Find("Effects/Fire/FireWings"); }

struct BurstFramesDrawn {
    // Shared by the kinds drawn ahead together, whose rows lie on its pages one kind after another.
    std::shared_ptr<const FlipBook> book;
    int firstRow = 0;  // In the sheet of every kind's.
    int bookRow = 0;   // In the book's own.
};

namespace {

// The scale that a system's births take from its object.
float EmitterScaleOf(const SceneObject& object) {
    const Vec3 scale = object.WorldScale();
    return std::max(std::abs(scale.x), std::abs(scale.y));
}

// A kind of blast: its scale, the size of its flames and embers, and how many of each it throws.
using BlastKind = std::tuple<float, float, int, int>;

// The kinds that the foes of a Fire floor throw, drawn as the first of them wakes, while the floor is peopled behind
// the loading screen, so that no frame of play draws them: the flame mage's ignition orb as it sets off and its fire
// arc as it hits and as it goes, the fire shuriken's, the thrown fireball's (the flame lancer's), the fire minion's
// (the flame summoner's), the flame knight's, the flame archer's flask's and the flame rogue's dash's. Any other is
// drawn at its first blast.
constexpr BlastKind drawnAhead[] = {{1.0f, 1.0f, 15, 25}, {0.5f, 0.5f, 4, 4},   {0.5f, 0.5f, 8, 8},
                                    {0.5f, 0.5f, 15, 15}, {1.0f, 1.0f, 40, 40}, {0.25f, 0.5f, 6, 8},
                                    {0.5f, 0.5f, 10, 5},  {1.0f, 1.0f, 15, 15}, {2.0f, 1.0f, 40, 50}};

// Bursts of a kind look alike but for these rows, each drawn from the kind's own numbers, and their flips.
constexpr int rowsOfAKind = 3;
// The pages' pixels that the kinds may take in all, some 4 MB on the device at half a byte a pixel: a crowd's usual
// blasts take a few hundred thousand each, those drawn ahead 6.2 million (the flame rogue's 3.3), and a kind that would
// take more than is left blasts by its particles, as before.
constexpr size_t mostPixels = 8'000'000;

// The numbers that a kind's frames are drawn from: the same whichever burst of the pool draws them, and whenever.
uint64_t SeedOf(std::initializer_list<uint64_t> parts) {
    uint64_t seed = 0xcbf29ce484222325u;
    for (const uint64_t part : parts) seed = (seed ^ part) * 0x100000001b3u;
    return seed;
}
uint64_t SeedOf(const BlastKind& kind) {
    const auto& [scale, size, primary, secondary] = kind;
    return SeedOf({uint64_t{std::bit_cast<uint32_t>(scale)}, uint64_t{std::bit_cast<uint32_t>(size)},
                   static_cast<uint64_t>(primary), static_cast<uint64_t>(secondary)});
}

// A kind of flame ring: its scale, its radius and how many tongues it throws.
using RingKind = std::tuple<float, float, int>;

// The ring of a fire pillar's eruption, which a Fire floor's flame mages raise. Any other is drawn at its first throw.
constexpr std::pair<float, int> ringsDrawnAhead[] = {{1.25f, 30}};

// The pages' pixels that the rings may take in all: a pillar's takes some 0.7 million, a small one 0.6.
constexpr size_t mostRingPixels = 3'000'000;

// The kinds of a burst drawn so far, each with its frames or none where they could not be drawn, and the pages' pixels
// that they take: drawn once for as long as the game runs, and forgotten with the scenes they were drawn for when the
// engine starts again, so that the next game has the whole budget and draws its floors' kinds ahead anew.
template <class Kind>
struct KindsDrawnAhead {
    std::map<Kind, BurstFramesDrawn> kinds;
    size_t pixels = 0;
    // The rows of every kind drawn so far, one after another, and the sheet of them that the bursts show.
    std::vector<std::vector<const Sprite*>> frames;
    ParticleSheet rows;
    bool drawnAhead = false;

    // Keeps the frames of these kinds, drawn one after another into one book, where the pages' pixels allow: false,
    // and none kept, where they would take more than `most` in all.
    bool Keep(std::span<const Kind> drawnKinds, std::unique_ptr<FlipBook> made, size_t most) {
        if (!made || pixels + made->PixelCount() > most) return false;
        pixels += made->PixelCount();
        const std::shared_ptr<const FlipBook> book = std::move(made);
        for (size_t k = 0; k < drawnKinds.size(); ++k) {
            const int bookRow = static_cast<int>(k) * rowsOfAKind;
            kinds[drawnKinds[k]] = {book, static_cast<int>(frames.size()), bookRow};
            for (int r = bookRow; r < bookRow + rowsOfAKind; ++r) {
                const SheetRow& row = book->Sheet().rows[static_cast<size_t>(r)];
                frames.emplace_back(row.begin(), row.end());
            }
        }
        rows = ParticleSheet(frames);
        return true;
    }

    // One burst of a kind drawn, as one particle of `player` that plays a row of the kind's, chosen by the looks'
    // stream, at the frames' own pixel size whatever the burst's scale. Those of the last bursts, which may be of other
    // kinds, play on in the rows that they took.
    void Play(ParticleSystem& player, const BurstFramesDrawn& drawn, float scale) const {
        const int row = Random::Looks().Range(0, rowsOfAKind);
        if (player.sprite.rows.size() != rows.rows.size()) player.sprite = rows;
        player.row = drawn.firstRow + row;
        player.size = 1.0f / scale;
        player.Emit(1, {.lifetime = drawn.book->Lifetime(static_cast<size_t>(drawn.bookRow + row))});
    }
};

// Whether a burst's overrides say no more than where it stands, and, where its kind holds them, how large it is and
// its radius.
bool OnlyPlace(const ParticleSystemOverride& o, bool orScaleAndRadius = false) {
    return !o.localEulerAngles && !o.startRotation && !o.startRotation3D && !o.startColor && !o.startSize &&
           !o.startSpeed && !o.emissionRate && !o.loop && !o.boxThickness && !o.angle && !o.sortingLayer &&
           !o.sortingOrder && !o.simulationSpace && !o.startLifetime &&
           (orScaleAndRadius || (!o.localScale && !o.radius));
}

// The counts of the red pops that a Fire floor's shots make as they end, and its fireballs. Any other is drawn at its
// first pop.
constexpr int popsDrawnAhead[] = {4, 20};

// The pages' pixels that the pops may take in all: the two drawn ahead take some 0.45 million.
constexpr size_t mostPopPixels = 1'000'000;

}  // namespace

struct FireExplosion::DrawnKinds : KindsDrawnAhead<BlastKind> {};

FireExplosion::DrawnKinds& FireExplosion::Drawn() {
    static DrawnKinds drawn;
    return drawn;
}

void FireExplosion::ForgetDrawnKinds() { Drawn() = {}; }
ENGINE_HOOK(Phase::Reset, 0, FireExplosion::ForgetDrawnKinds);

REGISTER_COMPONENT(FireExplosion);
REGISTER_COMPONENT(FireExplosionAtStart);
REGISTER_COMPONENT(FireBomb);
REGISTER_COMPONENT(FireBurst);
REGISTER_COMPONENT(FireExplosionEffect);
REGISTER_COMPONENT(FlameCircleBurst);
REGISTER_COMPONENT(SmallFireballExplosion);
REGISTER_COMPONENT(FireRapidEffect);
REGISTER_COMPONENT(FireWings);

void FireExplosion::SpawnExplosion(Vec2 spawnPosition, float newScale, float particleSizeMod, int firstEmitCount,
                                   int secondEmitCount) {
    currentExplosion = PoolManager::GetPoolItem<FireExplosion>();
    if (!currentExplosion) return;
    currentExplosion->SetPosition(spawnPosition);
    currentExplosion->Object().SetLocalScale(Vec3::One * newScale);
    currentExplosion->Explode(particleSizeMod, firstEmitCount < 1 ? defaultEmitCount : firstEmitCount,
                              secondEmitCount < 1 ? defaultEmitCount : secondEmitCount);
}

void FireExplosion::Awake() {
    if (!drawer) drawer = this;
}

void FireExplosion::DrawAhead() {
    DrawnKinds& drawn = Drawn();
    if (!drawer || std::exchange(drawn.drawnAhead, true)) return;
    FireExplosion& blast = *drawer;
    blast.FindParts();
    if (!blast.PartsHoldNone()) return;
    const Vec2 scale = blast.Object().LocalScale();
    // All in one book, so that blasts of different kinds drawn one after another share its pages.
    FlipBook::Maker maker;
    std::vector<BlastKind> added;
    for (const auto& [blastScale, size, primary, secondary] : drawnAhead) {
        blast.Object().SetLocalScale(Vec3::One * blastScale);
        const BlastKind kind{EmitterScaleOf(blast.Object()), size, primary, secondary};
        if (drawn.kinds.contains(kind)) continue;
        blast.ReadyParts(size);
        const FlipBook::Burst bursts[] = {
            {blast.fireball.Get(), 1}, {blast.primaryBlast.Get(), primary}, {blast.secondaryBlast.Get(), secondary}};
        if (maker.Add(bursts, rowsOfAKind, SeedOf(kind))) added.push_back(kind);
    }
    if (!added.empty() && !drawn.Keep(added, maker.Finish(), mostPixels)) {
        // Past what the pages have left: each kind alone, while they have room.
        for (const BlastKind& kind : added) {
            blast.Object().SetLocalScale(Vec3::One * std::get<0>(kind));
            blast.FramesOf(std::get<1>(kind), std::get<2>(kind), std::get<3>(kind));
        }
    }
    blast.Object().SetLocalScale(scale);
    // The device paints their pages in frames that take no other picture, before the first blast shows them.
    for (const BlastKind& kind : added) {
        if (const auto found = drawn.kinds.find(kind); found != drawn.kinds.end() && found->second.book)
            found->second.book->ExpectDrawing();
    }
}

bool FireExplosion::PartsHoldNone() const {
    return fireball->ParticleCount() == 0 && primaryBlast->ParticleCount() == 0 && secondaryBlast->ParticleCount() == 0;
}

void FireExplosion::ReadyParts(float particleSizeModifier) {
    primaryBlast->size = secondaryBlast->size = particleSizeModifier;
    primaryBlast->speed = 2 * particleSizeModifier;
    secondaryBlast->speed = 30 * particleSizeModifier;
}

void FireExplosion::FindParts() {
    // Its parts are found at its first blast, and kept for the thousands after.
    if (animator) return;
    animator = Get<Animator>();
    primaryBlast = Find<ParticleSystem>("FirePrimaryBlast");
    secondaryBlast = Find<ParticleSystem>("FireSecondaryBlast");
    fireball = Find<ParticleSystem>("Fireball");
    frames = Find<ParticleSystem>("FireBlastFrames");
}

void FireExplosion::Start() {
    if (!exploded) Disable();
}

void FireExplosion::Explode(float particleSizeModifier, int primaryEmitCount, int secondaryEmitCount) {
    exploded = true;
    Object().SetActive(true);
    FindParts();
    // The looks of a scene without blasts are as they would be without the frames.
    if (!std::exchange(seeded, true)) frames->DrawSeed();
    animator->Play("Explode", 0);
    if (const BurstFramesDrawn* drawn = FramesOf(particleSizeModifier, primaryEmitCount, secondaryEmitCount))
        return Drawn().Play(*frames, *drawn, EmitterScaleOf(Object()));
    const auto blast = [&](ParticleSystem& emitter, float speed, int count) {
        emitter.size = particleSizeModifier;
        emitter.speed = speed * particleSizeModifier;
        emitter.Emit(count);
    };
    blast(*primaryBlast, 2, primaryEmitCount);
    blast(*secondaryBlast, 30, secondaryEmitCount);
    fireball->Emit(1);
}

const BurstFramesDrawn* FireExplosion::FramesOf(float particleSizeModifier, int primaryEmitCount,
                                                int secondaryEmitCount) {
    DrawnKinds& drawn = Drawn();
    const BlastKind kind{EmitterScaleOf(Object()), particleSizeModifier, primaryEmitCount, secondaryEmitCount};
    if (const auto found = drawn.kinds.find(kind); found != drawn.kinds.end())
        return found->second.book ? &found->second : nullptr;
    // The parts are drawn ahead from where they hold no particle, as they never do once every kind has its frames.
    if (!PartsHoldNone()) return nullptr;
    ReadyParts(particleSizeModifier);
    const FlipBook::Burst bursts[] = {
        {fireball.Get(), 1}, {primaryBlast.Get(), primaryEmitCount}, {secondaryBlast.Get(), secondaryEmitCount}};
    const BlastKind kinds[] = {kind};
    if (!drawn.Keep(kinds, FlipBook::Make(bursts, rowsOfAKind, SeedOf(kind)), mostPixels)) {
        drawn.kinds[kind] = {};
        return nullptr;
    }
    return &drawn.kinds[kind];
}

struct FlameCircleBurst::DrawnKinds : KindsDrawnAhead<RingKind> {};

FlameCircleBurst::DrawnKinds& FlameCircleBurst::Drawn() {
    static DrawnKinds drawn;
    return drawn;
}

void FlameCircleBurst::ForgetDrawnKinds() { Drawn() = {}; }
ENGINE_HOOK(Phase::Reset, 0, FlameCircleBurst::ForgetDrawnKinds);

void FlameCircleBurst::Awake() {
    ParticleEffect::Awake();
    embers = Find<ParticleSystem>("Embers");
    frames = Find<ParticleSystem>("Frames");
    if (!drawer) drawer = this;
}

void FlameCircleBurst::Emit(EmitOptions options) {
    if (!EmitFrames(options)) ParticleEffect::Emit(std::move(options));
}

bool FlameCircleBurst::EmitFrames(const EmitOptions& options) {
    const int count = options.particleCount.value_or(defaultParticleCount);
    // One thrown later, following something, turned, tuned otherwise or with more to set off, throws its particles.
    if (count <= 0 || options.delayTime > 0 || options.followTransform || options.localEulerAngles ||
        !OnlyPlace(options.overrides, true) || !soundOnEmit.empty() || !auxParticleEffects.empty() || !embers ||
        !frames)
        return false;
    // As a throw by its particles would stand; where its kind cannot be drawn, that throw does all of this again.
    Object().SetActive(true);
    RestoreEmitter();
    ResetParticleSorter(options.sortYOffset);
    if (options.position) effectEmitter->SetPosition(*options.position);
    followTransform = nullptr;
    ApplyOverrides(*effectEmitter, options.overrides);
    const BurstFramesDrawn* drawn = FramesOf(count);
    if (!drawn) return false;
    // The looks of a scene without rings are as they would be without the frames.
    if (!std::exchange(seeded, true)) frames->DrawSeed();
    Drawn().Play(*frames, *drawn, EmitterScaleOf(effectEmitter->Object()));
    return true;
}

const BurstFramesDrawn* FlameCircleBurst::FramesOf(int count) {
    DrawnKinds& drawn = Drawn();
    const RingKind kind{EmitterScaleOf(effectEmitter->Object()), effectEmitter->shape.radius, count};
    if (const auto found = drawn.kinds.find(kind); found != drawn.kinds.end())
        return found->second.book ? &found->second : nullptr;
    // Drawn from where the ring holds no particle, as it never does once its kinds have their frames.
    if (effectEmitter->IsPlaying(ParticleSystem::Children::Include)) return nullptr;
    const int emberCount = Math::ToInt(static_cast<float>(count) * embers->share);
    const FlipBook::Burst bursts[] = {{effectEmitter.Get(), count}, {embers.Get(), emberCount}};
    const auto& [scale, radius, tongues] = kind;
    const RingKind kinds[] = {kind};
    const uint64_t seed = SeedOf({uint64_t{std::bit_cast<uint32_t>(scale)}, uint64_t{std::bit_cast<uint32_t>(radius)},
                                  static_cast<uint64_t>(tongues)});
    if (!drawn.Keep(kinds, FlipBook::Make(bursts, rowsOfAKind, seed), mostRingPixels)) {
        drawn.kinds[kind] = {};
        return nullptr;
    }
    return &drawn.kinds[kind];
}

void FlameCircleBurst::DrawAhead() {
    DrawnKinds& drawn = Drawn();
    // A ring that plays waits for the next floor.
    if (!drawer || drawn.drawnAhead || !drawer->embers ||
        drawer->effectEmitter->IsPlaying(ParticleSystem::Children::Include))
        return;
    drawn.drawnAhead = true;
    FlameCircleBurst& ring = *drawer;
    for (const auto& [radius, count] : ringsDrawnAhead) {
        ring.RestoreEmitter();
        ring.effectEmitter->shape.radius = radius;
        // The device paints their pages in frames that take no other picture, before the first ring shows them.
        if (const BurstFramesDrawn* made = ring.FramesOf(count)) made->book->ExpectDrawing();
    }
    ring.RestoreEmitter();
}

void FireExplosionAtStart::Spawn(Vec2 position, float newScale, int firstEmitCount, int secondEmitCount) {
    const Ref<SceneObject> object = SceneObject::Create("FireExplosionAtStart");
    object->SetPosition(position);
    const auto blast = object->Add<FireExplosionAtStart>();
    blast->scale = newScale;
    blast->firstCount = firstEmitCount;
    blast->secondCount = secondEmitCount;
}

void FireExplosionAtStart::Start() {
    FireExplosion::SpawnExplosion(Position(), scale, 1, firstCount, secondCount);
    DestroyObject();
}

void FireBomb::SpawnFireBomb(Vec2 spawnPos, std::string_view skillCategory, std::string_view skillID, Entity* entity,
                             float fuseTime, bool isEmpowered, std::optional<Vec2> knockbackOverwriteVector) {
    if (!entity) return;
    const auto bomb = Spawning::MakeCopy<FireBomb>("Effects/Fire/FireBomb", nullptr, spawnPos);
    bomb->targetEntity = entity;
    bomb->targetTrans = entity->hurtBoxTransform;
    bomb->fuseTimer.SetDelay(fuseTime);
    // A statue's body stands taller.
    bomb->Get<FollowTransform>()->followOffset = {0, dynamic_cast<MovingStatue*>(entity) ? 0.5f : 0.25f};
    bomb->attack->SetAttackInfo(skillCategory, skillID, isEmpowered ? 3 : 2);
    if (knockbackOverwriteVector) bomb->attack->knockbackOverwriteVector = *knockbackOverwriteVector;
}

void FireBomb::Bind(Fields& f) { f("attack", attack); }

void FireBomb::Start() {
    fuseTimer.SetIsRunning(true);
    Get<FollowTransform>()->followTransform = targetTrans;
}

void FireBomb::FixedUpdate() {
    constexpr float lastStretch = 0.7f;
    if (exploding) return;
    if (!targetEntity || !targetTrans || targetEntity->IsInState("Dead")) {
        DestroyObject();
    } else if (!fuseTimer.IsRunning()) {
        StartRoutine(Explode());
    } else if (fuseTimer.TimePercentage() >= lastStretch) {
        Get<Animator>()->Play("IdleFast");
    }
}

Routine FireBomb::Explode() {
    exploding = true;
    attack->EnableForOneFrame();
    FireExplosion::SpawnExplosion(Position(), 0.25f, 0.5f);
    Sounds::PlayAudioWithDistance("ImpactFire", Position(), nullptr, Sounds::standardMaxDistance, -1, 1.2f);
    co_await Attack::WaitForContacts();
    DestroyObject();
}

void FireBurst::Awake() {
    ParticleEffect::Awake();
    secondaryEmitter = Find<ParticleSystem>("FireSecondaryBurst");
    startCurves = {effectEmitter->velocityX, effectEmitter->velocityY, secondaryEmitter->velocityX,
                   secondaryEmitter->velocityY};
}

void FireBurst::SetXYCurves(const FireBurstCurves& curves) {
    effectEmitter->velocityX = curves.xVelCurve0.value_or(*startCurves.xVelCurve0);
    effectEmitter->velocityY = curves.yVelCurve0.value_or(*startCurves.yVelCurve0);
    secondaryEmitter->velocityX = curves.xVelCurve1.value_or(*startCurves.xVelCurve1);
    secondaryEmitter->velocityY = curves.yVelCurve1.value_or(*startCurves.yVelCurve1);
}

void FireBurst::EmitSingle(const EmitOptions& options, const FireBurstCurves& curves, bool useSorter) {
    if (particleSorter) particleSorter->SetEnabled(useSorter);
    SetXYCurves(curves);
    Emit(options);
}

void FireBurst::EmitDouble(EmitOptions options, const FireBurstCurves& curves, bool useSorter) {
    EmitSingle(options, curves, useSorter);
    const int count = options.particleCount.value_or(defaultParticleCount);
    options.particleCount = Math::ToInt(0.66f * static_cast<float>(count));
    options.delayTime = 0.05f;
    Emit(options);
}

void FireExplosionEffect::Bind(Fields& f) {
    ParticleEffect::Bind(f);
    f("subEffect", subEffect);
}

void FireExplosionEffect::EmitSingle(const EmitOptions& options) {
    Emit(options);
    subEffect->Emit(options);

    const Vec2 center = options.position.value_or(Vec2::Zero);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(100, 2, -1, -1, center);
    PoolManager::GetPoolItem<RockMedDebrisEmitter>()->EmitSingle(
        {10, center, RockDebrisEmitter::FloorExplosionOverrideR3});
    PoolManager::GetPoolItem<RockDebrisEmitter>()->EmitSingle({20, center, RockDebrisEmitter::CircleExplosionOverride});
    EmitEffect("SmokeEmitter", {50, center + Vec2(0, 1), SmokeEmitter::SmokeOverride, {}, 0.15f});
    EmitEffect("SmokeEmitter", {30, center + Vec2(0, 2), SmokeEmitter::SmokeSecondaryOverride, {}, 0.25f});
    FireExplosion::SpawnExplosion(center, 2, 0.5f, 5, 5);

    constexpr int markCount = 4;
    const Vec2 reach = Random::Looks().Direction() * 0.75f;
    for (int i = 0; i < markCount; ++i) {
        const Vec2 spot = center + Geometry::GetRotatedCircleVector(markCount, i, reach);
        EmitEffect("BurnMarkLargeEmitter", {1, spot, ParticleEffectOverrides::StartLifeTimeTwo});
    }
}

// The kinds of red pop drawn so far, and the one player of all their frames, made at the first pop that plays them.
struct SmallFireballExplosion::DrawnKinds : KindsDrawnAhead<int> {
    Ref<ParticleSystem> player;
};

SmallFireballExplosion::DrawnKinds& SmallFireballExplosion::Drawn() {
    static DrawnKinds drawn;
    return drawn;
}

void SmallFireballExplosion::ForgetDrawnKinds() { Drawn() = {}; }
ENGINE_HOOK(Phase::Reset, 0, SmallFireballExplosion::ForgetDrawnKinds);

void SmallFireballExplosion::Awake() {
    ParticleEffect::Awake();
    redBlast = Find<ParticleSystem>("RedExplosion/FirePrimaryBlast");
    redEmbers = Find<ParticleSystem>("RedExplosion/FirePrimaryBlast/Embers");
    if (!drawer) drawer = this;
}

void SmallFireballExplosion::OnSceneLoaded(const std::string& sceneName) {
    ParticleEffect::OnSceneLoaded(sceneName);
    if (const Ref<ParticleSystem>& player = Drawn().player) player->Clear();
}

void SmallFireballExplosion::EmitSingle(const EmitOptions& options, ElementType element) {
    if (element == ElementType::Fire && EmitFrames(options)) return;
    effectEmitter = Find<ParticleSystem>(element == ElementType::Fire ? "RedExplosion/FirePrimaryBlast"
                                                                      : "PurpleExplosion/FirePrimaryBlast");
    Emit(options);
}

bool SmallFireballExplosion::EmitFrames(const EmitOptions& options) {
    const int count = options.particleCount.value_or(defaultParticleCount);
    // One thrown later, following something, turned, tuned otherwise or with more to set off, throws its particles.
    if (count <= 0 || options.delayTime > 0 || options.followTransform || options.localEulerAngles ||
        !OnlyPlace(options.overrides) || !soundOnEmit.empty() || !auxParticleEffects.empty() || !redBlast || !redEmbers)
        return false;
    const BurstFramesDrawn* drawn = FramesOf(count);
    if (!drawn) return false;
    DrawnKinds& kinds = Drawn();
    // Made at the first pop, where the pools of a pop's particles would have been made: it shows its frames there
    // among the renderers, unlit and upright, each mirrored at random.
    if (!kinds.player || !kinds.player->IsActiveAndEnabled()) {
        kinds.player = &ParticleSystem::MakeFramePlayer(*redBlast, kinds.rows);
        kinds.player->shape.radius = 0.0f;
        kinds.player->randomFlip = true;
        kinds.player->DrawSeed();
    }
    kinds.player->SetPosition(options.position.value_or(redBlast->Position()));
    kinds.Play(*kinds.player, *drawn, EmitterScaleOf(redBlast->Object()));
    return true;
}

const BurstFramesDrawn* SmallFireballExplosion::FramesOf(int count) {
    DrawnKinds& drawn = Drawn();
    if (const auto found = drawn.kinds.find(count); found != drawn.kinds.end())
        return found->second.book ? &found->second : nullptr;
    // Drawn from where the pop holds no particle, in its pools or its own; and as its own, where no pool is read.
    if (redBlast->IsPlaying(ParticleSystem::Children::Include) || EmitterScaleOf(redBlast->Object()) != 1.0f)
        return nullptr;
    const int emberCount = Math::ToInt(static_cast<float>(count) * redEmbers->share);
    const FlipBook::Burst bursts[] = {{redBlast.Get(), count}, {redEmbers.Get(), emberCount}};
    const int kinds[] = {count};
    redBlast->pooled = redEmbers->pooled = false;
    std::unique_ptr<FlipBook> made = FlipBook::Make(bursts, rowsOfAKind, SeedOf({static_cast<uint64_t>(count)}));
    redBlast->pooled = redEmbers->pooled = true;
    if (!drawn.Keep(kinds, std::move(made), mostPopPixels)) {
        drawn.kinds[count] = {};
        return nullptr;
    }
    return &drawn.kinds[count];
}

void SmallFireballExplosion::DrawAhead() {
    // A pop that plays waits for the next floor.
    if (!drawer || Drawn().drawnAhead || !drawer->redBlast || !drawer->redEmbers ||
        drawer->redBlast->IsPlaying(ParticleSystem::Children::Include))
        return;
    Drawn().drawnAhead = true;
    for (const int count : popsDrawnAhead) {
        // The device paints their pages in frames that take no other picture, before the first pop shows them.
        if (const BurstFramesDrawn* made = drawer->FramesOf(count)) made->book->ExpectDrawing();
    }
}

void FireRapidEffect::Reset() {
    constexpr float destroyDelay = 1;
    Get<ParticleSystem>()->Stop();
    Object().SetParent(nullptr);
    DestroyObject(destroyDelay);
}

void FireWings::Awake() {
    followTrans = Get<FollowTransform>();
    anim = Get<Animator>();
}
