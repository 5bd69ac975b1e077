/*
 * Gives single effects what the shared ParticleEffect lacks: tints, a limit on repeats, a turned
 * arc and further emitters beside the main one. The EmitSingle and PlaySingle wrappers adjust the
 * options or a field and then hand over to Emit or Play, where the main emitter is put back to its
 * template before the overrides go on. Leaf and wood tints therefore travel as overrides, and the
 * confetti's gradient goes in through RestoreEmitter. ChaosBurst stands apart and makes a fresh
 * copy for each call.
 */
#include "fx/particles/emitters.h"

#include "core/combat/effect_kinds.h"
#include "core/spawning.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/particles/particle_effect.h"
#include "game/flow/next_level_loader.h"
#include "level/room/room.h"

REGISTER_COMPONENT(AirWalkEmitter);
REGISTER_COMPONENT(ConfettiEffect);
REGISTER_COMPONENT(DustSuctionEffect);
REGISTER_COMPONENT(FloorCrackEmitter);
REGISTER_COMPONENT(HitSparkEmitter);
REGISTER_COMPONENT(LeafEmitter);
REGISTER_COMPONENT(WoodBreakEffect);

namespace {

struct Footfall {
    Vec2 tileCenter;
    float time;
};

// The recent puffs of all the air-walk emitters.
std::vector<Footfall>& AirWalkTimestamps() {
    // Kept outside the emitters, because a list in each would let two of them puff on the same
    // tile at once.
    static std::vector<Footfall> footfalls;
    return footfalls;
}

// A generated floor lies at the origin; a hand-made scene's tiles count from its room.
Vec2 TileGridOrigin() {
    if (NextLevelLoader::InTierScene()) return {};
    const Ref<Room> room = Scenes::FindComponent<Room>();
    return room ? room->Position() : Vec2::Zero;
}

// Turns the edge of the quarter circle so that its middle points the way asked for.
void CenterArc(std::optional<Vec3>& localEulerAngles) {
    // Half of the quarter's 90 degrees is 45, so a request for 30 turns the edge to 75. With no
    // angles given, the object keeps the rotation it has.
    if (localEulerAngles) localEulerAngles->z += 45;
}

// One factor for all three channels keeps the hue. The largest leaf channel, 204, comes to at most
// 204 * 1.2 = 244.8, which still fits a byte.
Color Shaded(int red, int green, int blue, float factor) {
    const auto scaled = [=](int channel) { return Math::ToInt(static_cast<float>(channel) * factor); };
    return Color::FromBytes(scaled(red), scaled(green), scaled(blue));
}

}  // namespace

// The position is required: value() throws when it is empty. Column 3 of row 2 comes in as (3, -2)
// and has its centre at (3.5, -2.5) before the grid's origin is added.
void AirWalkEmitter::EmitSingle(EmitOptions options) {
    const Vec2 center = options.position.value() + Vec2(0.5f, -0.5f) + TileGridOrigin();
    std::vector<Footfall>& recent = AirWalkTimestamps();
    // With the old entries gone, a match below means a puff less than 0.75 seconds ago. A refused
    // call adds no entry, so it does not prolong the wait.
    std::erase_if(recent, [](const Footfall& each) { return Time::Now() - each.time >= timeStampThreshold; });
    if (std::ranges::any_of(recent, [=](const Footfall& each) { return each.tileCenter == center; })) return;
    recent.push_back({center, Time::Now()});
    options.position = center;
    Emit(options);
}

const Gradient& ConfettiEffect::PinataMinMaxGradient() {
    static const Gradient colors = Gradient::Steps(
        {{0.73f, 0.36f, 0.76f, 1}, {0.24f, 0.78f, 0.76f, 1}, {0.48f, 0.78f, 0.25f, 1}, {0.73f, 0.59f, 0.19f, 1}});
    return colors;
}

void ConfettiEffect::EmitSingle(EmitOptions options, std::optional<Gradient> minMaxGradient) {
    // Stored before Emit, which reads it back through RestoreEmitter.
    chosenColors = minMaxGradient.value_or(initialSettings.startColor);
    Emit(options);
}

void ConfettiEffect::RestoreEmitter() {
    // The snapshot goes first, or it would put the template's colour over the chosen one.
    ParticleEffect::RestoreEmitter();
    effectEmitter->color = chosenColors;
}

void DustSuctionEffect::Bind(Fields& f) {
    ParticleEffect::Bind(f);
    f("debrisEmitter", debrisEmitter)("lineEmitter", lineEmitter);
}

void DustSuctionEffect::Awake() {
    ParticleEffect::Awake();
    // Taken while the rates are still the template's: a main rate of 20 with debris at 10 makes
    // 0.5, so a Play at 30 gives the debris 15.
    debrisEmissionRatio = debrisEmitter->rate / effectEmitter->rate;
    lineEmissionRatio = lineEmitter->rate / effectEmitter->rate;
}

void DustSuctionEffect::Emit(EmitOptions options) {
    CenterArc(options.localEulerAngles);
    ParticleEffect::Emit(options);
    if (!options.particleCount) return;
    debrisEmitter->Emit(*options.particleCount);
    lineEmitter->Emit(*options.particleCount);
}

void DustSuctionEffect::Play(PlayOptions options) {
    CenterArc(options.localEulerAngles);
    if (options.emissionRate) {
        debrisEmitter->rate = *options.emissionRate * debrisEmissionRatio;
        lineEmitter->rate = *options.emissionRate * lineEmissionRatio;
    }
    ParticleEffect::Play(options);
}

void FloorCrackEmitter::Awake() {
    ParticleEffect::Awake();
    subEmitter = Find<ParticleSystem>("FloorCrackSubEmitter");
    subEmitterInitialSettings = GetSnapshot(*subEmitter);
}

void FloorCrackEmitter::Emit(EmitOptions options) {
    // The base class restores only the main emitter, so this one is reset here, or the last
    // burst's overrides would linger.
    LoadSnapshot(*subEmitter, subEmitterInitialSettings);
    ApplyOverrides(*subEmitter, options.overrides);
    // It rides on the main emitter, which is about to move.
    subEmitter->Object().SetLocalPosition(subEmitterInitialSettings.localPosition);
    ParticleEffect::Emit(options);
}

void HitSparkEmitter::EmitSingle(HitSparkType hitSparkType, Vec2 attackerPos, Vec2 victimPos,
                                 const ParticleSystemOverride& overrides, std::optional<Vec3> localEulerAngles,
                                 float delayTime) {
    constexpr float towardAttacker = 0.2f;
    effectEmitter->row = static_cast<int>(hitSparkType);
    // A victim at (5, 0) hit from (2, 0) flashes at (4.8, 0).
    const Vec2 position = victimPos + (attackerPos - victimPos).Normalized() * towardAttacker;
    Emit({1, position, overrides, localEulerAngles, delayTime});
}

ParticleSystemOverride LeafEmitter::ApplyLeafColor(ParticleSystemOverride pSysOverride, LeafColor leafColor) {
    // Indexed by LeafColor's number, so the rows must keep the enum's order: Purple is 1 and gets
    // {197, 126, 192}.
    static constexpr int leafColors[][3] = {
        {123, 193, 82}, {197, 126, 192}, {158, 171, 102}, {115, 161, 97}, {204, 25, 102}};
    const auto& [red, green, blue] = leafColors[static_cast<int>(leafColor)];
    if (!pSysOverride.startColor) pSysOverride.startColor = Shaded(red, green, blue, Random::Looks().Range(1.0f, 1.2f));
    return pSysOverride;
}

void LeafEmitter::EmitSingle(EmitOptions options, LeafColor leafColor) {
    options.overrides = ApplyLeafColor(options.overrides, leafColor);
    Emit(options);
}

void LeafEmitter::PlaySingle(PlayOptions options, LeafColor leafColor) {
    options.overrides = ApplyLeafColor(options.overrides, leafColor);
    // Set whatever the caller passed, so the stream runs until playTime is over or Stop is called.
    options.loop = true;
    Play(options);
}

void LeafAuxParticleEffect::Bind(Fields& f) {
    AuxParticleEffect::Bind(f);
    f("leafColor", leafColor);
}

void WoodBreakEffect::EmitSingle(EmitOptions options, WoodColor woodColor) {
    const int grey = woodColor == WoodColor::Tree ? 160 : 255;
    if (!options.overrides.startColor)
        options.overrides.startColor = Shaded(grey, grey, grey, Random::Looks().Range(0.9f, 1.0f));
    Emit(options);
}

void ChaosBurst::Spawn(Vec2 givenPosition, int givenCount) {
    const auto emitter = Spawning::MakeCopy<ParticleSystem>("Effects/ChaosBurst", nullptr, givenPosition);
    emitter->Emit(givenCount);
    emitter->DestroyObject(0.5f);
}
