/*
 * Shows the lit skulls of the altar and its activation circle, and wakes the exit room's guard
 * when a player answers the circle's prompt. The circle holds one visitor at a time, taken in and
 * let go by its trigger callbacks. Its Update listens both for the partner's choice of group and
 * for the local player's answer; either way ends in Activate, which takes effect once, breaks the
 * current altar and starts the fight through ExitRoomEventHandler. In the altar, FlashSkulls
 * relights the skulls one by one and goes on to Crumble, and BreakEndEffect finishes with the
 * altar hidden.
 */
#include "rooms/exit/mini_boss_altar.h"

#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "core/util/particle_settings.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/game_controller.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "level/level_generator.h"
#include "level/room/room.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/pickups/interact_prompt.h"
#include "rooms/exit/exit_room.h"

class Collider;

REGISTER_COMPONENT(MiniBossAltar);
REGISTER_COMPONENT(MiniBossActivationCircle);

// With no states and neither flag, the skulls stay as they are. enableAll lights every skull;
// otherwise a skull without a state is dark, so states of {true, false} light the first and darken
// the rest. disableAll matters for an empty list, which then darkens them all.
static void ForEachSkull(std::span<const bool> states, bool enableAll, bool disableAll, auto show) {
    if (states.empty() && !enableAll && !disableAll) return;
    for (size_t i = 0; i < altarSkullCount; ++i) show(i, enableAll || (i < states.size() && states[i]));
}

void MiniBossAltar::Bind(Fields& f) {
    f("skullSprites", skullSprites);
    f.Method("BreakEndEffect", this, &MiniBossAltar::BreakEndEffect);
}

void MiniBossAltar::Awake() { LevelGenerator::levelGeneratedEventHandlers.Add(this, &MiniBossAltar::Reset); }

void MiniBossAltar::SetSkullStates(std::span<const bool> skullStates, bool enableAll, bool disableAll) {
    ForEachSkull(skullStates, enableAll, disableAll, [&](size_t i, bool lit) {
        // Kept apart from the look, because FlashSkulls darkens every skull and then needs to know
        // which to relight.
        skullEnabledArray[i] = lit;
        ShowSkull(i, lit);
    });
}

void MiniBossAltar::ShowSkull(size_t index, bool lit) const {
    const Ref<SceneObject> skull = Find(Format("Skulls/Skull{}", index));
    skull->Find<SpriteRenderer>("Sprite")->sprite = skullSprites[lit ? 0 : 1];
    skull->Find<Light>("Light")->SetEnabled(lit);
}

Routine MiniBossAltar::FlashSkulls() {
    Sounds::PlayAt("EarthExplosion", Position());
    for (size_t i = 0; i < altarSkullCount; ++i) ShowSkull(i, false);
    co_await GameNumbers::waitForHalf;
    for (size_t i = 0; i < altarSkullCount; ++i) {
        // Dark skulls are passed over without a wait: with 3 lit, the relighting takes 0.6
        // seconds, with none it takes no time.
        if (!skullEnabledArray[i]) continue;
        ShowSkull(i, true);
        Sounds::PlayAt("StandardSlam", Position());
        ShakeCamera(0.3f);
        co_await Seconds(0.2f);
    }
    co_await GameNumbers::waitFor0p1;
    Crumble();
    Crackle(2);
    co_await GameNumbers::waitFor0p15;
    Crackle(4);
}

void MiniBossAltar::Crumble() {
    Get<Animator>()->Play("Break", 0);
    // Kept so that BreakEndEffect can stop it; the dust emitters are used once and not remembered.
    rockEmitter = PoolManager::GetPoolItem<RockDebrisEmitter>();
    rockEmitter->PlaySingle(RockDebrisType::Dark,
                            {60, Position() + Vec2::Up, RockDebrisEmitter::FloorExplosionOverride});
    const Ref<DustEmitter> dust = PoolManager::GetPoolItem<DustEmitter>();
    dust->EmitDirBurst(8, 0, 0, 4, -1, Position());
    for (const Vec2 side : {Vec2::Left, Vec2::Right}) dust->EmitDirBurst(4, 0, 0, 3, -1, Position() + side);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(40, 0.01f, -1, -1, Position());
}

void MiniBossAltar::Crackle(int sparks, std::optional<float> radius) const {
    EmitEffect("ChaosLightningBurst", {sparks, Position() + Vec2(0, 1.5f), {.radius = radius}});
    Sounds::PlayAt("ChaosLightningCrackle", Position());
}

void MiniBossAltar::BreakEndEffect() {
    // The bursts below come from pools and not from the altar's own object, so hiding it first
    // does not take them along.
    Object().SetActive(false);
    if (rockEmitter) rockEmitter->Stop();
    Crackle(5, 1);
    const auto above = [&](float height) { return Position() + Vec2(0, height); };
    const auto scatter = [](RockEmitter* emitter, const EmitOptions& options) {
        emitter->EmitSingle(RockDebrisType::Dark, options);
    };
    constexpr ParticleSystemOverride allRound = RockDebrisEmitter::CircleExplosionOverride;
    scatter(PoolManager::GetPoolItem<RockDebrisEmitter>(),
            {24, above(0.25f), RockDebrisEmitter::FloorExplosionOverrideR2});
    scatter(PoolManager::GetPoolItem<RockMedDebrisEmitter>(), {10, above(2), allRound});
    scatter(PoolManager::GetPoolItem<RockMedDebrisEmitter>(), {7, above(3.5f), allRound});
    scatter(PoolManager::GetPoolItem<RockDebrisEmitter>(), {10, above(4), allRound});
    EmitEffect("CursedAuraBurstEffect", {10, above(2), ParticleEffectOverrides::StartColorBlackAlpha0p25});
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(80, 0.5f, -1, -1, Position());
}

void MiniBossActivationCircle::Awake() { anim = Get<Animator>(); }

void MiniBossActivationCircle::SetSkullStates(std::span<const bool> skullStates, bool enableAll,
                                              bool disableAll) const {
    ForEachSkull(skullStates, enableAll, disableAll, [&](size_t i, bool lit) {
        Find<SpriteRenderer>(Format("Skulls/Skull{}", i))->color = lit ? Color{0, 0, 0, 1} : disabledColor;
    });
}

void MiniBossActivationCircle::OnTriggerStay(Collider& other) {
    // Being called on stay rather than on entry lets a player already inside take the circle once
    // it is free. A partner's player who holds it gives way to the local one, while a local holder
    // is not displaced.
    if (miniBossActivated || (player && player->IsLocal())) return;
    const Ref<Player> visitor = Player::CheckForPlayer(other);
    if (!visitor || visitor->IsInState("Dead")) return;
    player = visitor;
    anim->Play("Standby");
    if (player->IsLocal()) prompt.Show(Object(), *player, overheadPromptHeight);
}

void MiniBossActivationCircle::OnTriggerExit(Collider& other) {
    // The test for a held player is needed because a collider that is no player would otherwise
    // equal an empty slot.
    if (!miniBossActivated && player && Player::CheckForPlayer(other) == player) Release();
}

void MiniBossActivationCircle::Release() {
    player = nullptr;
    prompt.Hide();
    anim->Play("Disabled");
}

void MiniBossActivationCircle::Update() {
    // Comes before the early return, because the partner's word counts even with nobody standing
    // here.
    FollowPartner();
    if (!player || miniBossActivated) return;
    // The distance also lets go of a visitor who is moved away without a trigger exit being
    // reported.
    if (player->IsInState("Dead") || Distance(player->Position(), Position()) > reach) return Release();
    if (!player->IsLocal()) return;
    player->OfferInteraction();
    // False means that this device draws the group itself and tells the partner.
    if (InteractPrompt::IsAnsweredBy(*player)) Activate(false);
}

void MiniBossActivationCircle::FollowPartner() {
    const Ref<TransportObject> partner = BattleServerManager::Partner(), self = BattleServerManager::Self();
    if (!partner || !self || partner->miniBossSelectedIndex == -1) return;
    // The number is put where ChooseGroup reads it, and both copies then go back to -1 so that one
    // message is acted on once.
    GameController::Instance()->miniBossSelectedIndex = partner->miniBossSelectedIndex;
    partner->miniBossSelectedIndex = self->miniBossSelectedIndex = -1;
    Roster::PauseAllPlayers(false);
    for (Player* each : Roster::LivePlayers()) each->Show();
    // Where a guest's player woke the guard as the host's did, each device drew a group: the host's holds, as the
    // host's plan of the fight does.
    if (miniBossActivated && BattleServerManager::IsClient()) ExitRoomEventHandler::ChooseGroup(true);
    // Returns at once if the circle was already activated, so no second fight is built.
    Activate(true);
}

void MiniBossActivationCircle::Activate(bool ifRec) {
    // Both devices' players may press at the same moment.
    if (std::exchange(miniBossActivated, true)) return;
    prompt.Hide();
    ShakeCamera(1);
    if (MiniBossAltar::currentMiniBossAltar) MiniBossAltar::currentMiniBossAltar->Break();
    // Outside a room, or in one without a handler at the expected path, the altar still breaks but
    // no fight starts.
    if (const Ref<ExitRoomEventHandler> handler = GetExitRoomEventHandler()) handler->Activate(ifRec);
    anim->Play("Hide");
    for (const char* aura : {"AuraEmitterFG", "AuraEmitterBG"}) Find<ParticleSystem>(aura)->Emit(15);
}

Ref<ExitRoomEventHandler> MiniBossActivationCircle::GetExitRoomEventHandler() const {
    const Ref<Room> room = GetInParents<Room>();
    return room ? room->Find<ExitRoomEventHandler>("Enemies/ExitRoomEventHandler") : nullptr;
}
