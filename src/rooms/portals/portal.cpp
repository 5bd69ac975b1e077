/*
 * Moves all live players together from one portal to a target spot, shows the flash that marks
 * portals and arrivals, and records checkpoints. A touch leads to TeleportPlayer, directly when
 * playing offline or through a network message sent by the host. That method hides, moves and
 * pauses the players, then hands over to Arrive, which waits out the fade, flashes at the spot and
 * releases them. SpawnPortal is the pooled flash, reused by portals as they appear and disappear.
 */
#include "rooms/portals/portal.h"

#include "core/animation/animation_tools.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "level/portal_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "services/start/loading_screen.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/clear_of_hud.h"

const ::Template* Portal::Template() { return ::Template::Find("Environment/Portal"); }
const ::Template* SpawnPortal::Template() { return ::Template::Find("Environment/SpawnPortal"); }

NET_SENDS(TransportObject, PortalTeleportPlayer, (const std::string& portalName));

REGISTER_COMPONENT(Portal);
REGISTER_COMPONENT(SpawnPortal);
REGISTER_COMPONENT(Checkpoint);

namespace {

const Wait waitForFadeout = Seconds(0.8f), waitForSpawnIn = Seconds(0.1f);

Ref<Player> OwnerOfFeet(const Collider& feet) {
    const Ref<SceneObject> owner = feet.Object().Parent();
    return owner ? owner->Get<Player>() : nullptr;
}

}  // namespace

void Portal::Bind(Fields& f) {
    f("color", color)("targetLocation", targetLocation)("targetSpawnOffset", targetSpawnOffset);
    f("createReturnPortal", createReturnPortal)("returnPortalSpawnOffset", returnPortalSpawnOffset);
    // Bound by name so that a message carrying only the portal's name and the method can call it.
    f.Method("TeleportPlayer", this, &Portal::TeleportPlayer);
}

void Portal::Awake() {
    portalLight = Find<Light>("PortalLight");
    portalSprite = Find<SpriteRenderer>("PortalSprite");
    shadowSprite = Find<SpriteRenderer>("ShadowSprite");
    circlePartSys = Find<ParticleSystem>("CircleEmitter");
    edgePartSys = Find<ParticleSystem>("EdgeEmitter");
}

void Portal::OnEnable() {
    PlayPortalEffect();
    ClearOfHud::MarkWay(*this, true);
}

void Portal::OnDisable() {
    PlayPortalEffect();
    ClearOfHud::MarkWay(*this, false);
}

void Portal::Start() {
    InitColor(color);
    // The copy's fields are filled in here, ahead of its own Start, which reads them. Its target
    // is this portal's position, and createReturnPortal is cleared because the copy would
    // otherwise make a return portal of its own, and so on without end.
    if (createReturnPortal) {
        returnPortal = Spawning::MakeCopy<Portal>(Template(), nullptr, targetLocation);
        returnPortal->color = color;
        returnPortal->targetLocation = Position();
        returnPortal->targetSpawnOffset = returnPortalSpawnOffset;
        returnPortal->createReturnPortal = false;
    }
    // Any enabling before this point shows no flash, because the colour is not yet applied. Start
    // therefore sets the flag and then plays the flash itself.
    initialized = true;
    PlayPortalEffect();
    // Two devices know it by this name.
    const auto tens = [](float value) { return std::isinf(value) ? 0 : int64_t{Math::ToInt(value)} * 10; };
    // A portal at (12, -3) becomes Portal_120_-30, and an infinite coordinate counts as 0. The
    // name depends on position alone, so portals are told apart only if their whole coordinates
    // differ.
    Object().SetName(Format("Portal_{}_{}", tens(Position().x), tens(Position().y)));
}

void Portal::InitColor(Color givenColor) {
    // The colour is also kept in the member, which later flashes and the arrival use.
    color = portalLight->color = portalSprite->color = givenColor;
    for (const Ref<ParticleSystem>& emitter : {circlePartSys, edgePartSys}) {
        emitter->color = color;
        emitter->Play();
    }
}

void Portal::PlayPortalEffect() const {
    // Disabling also calls this, so the scene change test keeps a portal from flashing while its
    // scene is being left.
    if (initialized && !IsChangingScene()) SpawnPortal::Show(Position(), color);
}

void Portal::OnTriggerEnter(Collider& other) {
    if (other.Tag() != "Player" || (other.Name() != GameNumbers::allyFCStr && other.Name() != "IgnoreFloorContact"))
        return;
    const Ref<Player> player = OwnerOfFeet(other);
    // A client ignores its own contacts: the host decides, so one touch does not move the players
    // twice.
    if (!player || player->IsDead() || BattleServerManager::IsClient()) return;
    Log::Info("{}: {} touched by player {} ({}) at ({}, {})", Time::Frame(), Name(), player->playerID,
              player->IsLocal() ? "own" : "copy", player->Position().x, player->Position().y);
    if (!BattleServerManager::IsHost()) return TeleportPlayer();
    // The host does not call TeleportPlayer itself here; it sends the portal's name instead.
    // Without a Self object nothing is sent and nobody moves.
    if (const auto self = BattleServerManager::Self()) Net::PortalTeleportPlayer(self, Name());
}

void Portal::TeleportPlayer() {
    const std::vector<Player*> players = Roster::LivePlayers();
    // All or nobody: a single live player who is not available stops the teleport for everyone,
    // before anything has been changed. The touch is not kept, so a new one is needed.
    if (const auto busy = std::ranges::find_if_not(players, &Player::IsAvailable); busy != players.end()) {
        const Player& player = **busy;
        Log::Info("{}: {} takes nobody: player {} is {}", Time::Frame(), Name(), player.playerID,
                  player.fsm ? player.fsm->CurrentStateName() : "not set up");
        return;
    }

    DialogManager::Deactivate(true);
    Sounds::PlayAudio("Portal");
    const Ref<LoadingScreen> curtain = GameScreens::loadingScreen;
    if (curtain) {
        curtain->Enable(false);
        curtain->SetPromptText("");
    }
    // A zero offset would put the players right on the target, where a return portal may stand and
    // take them back. With a target of (10, 5) they come out at (10, 4) instead.
    if (targetSpawnOffset == Vec2::Zero) targetSpawnOffset = Vec2::Down;
    const Vec2 spot = targetLocation + targetSpawnOffset;
    Log::Info("{}: {} takes the players to ({}, {})", Time::Frame(), Name(), spot.x, spot.y);
    for (Player* player : players) {
        if (player->IsDead()) continue;
        player->SetPosition(spot);
        player->FaceTarget(spot + Vec2::Down);
        player->Hide();
    }
    // The pause lasts until the end of Arrive, which is the step that lifts it.
    Roster::PauseAllPlayers(true);
    if (curtain) {
        curtain->queueDisableOnly = true;
        curtain->FadeOut();
    }
    if (useLocLog) PortalManager::SetLastPortal(this, Position());
    // Not on the portal, which may be switched off before the players are released.
    GameController::Instance()->StartRoutine(Arrive(spot, color));
}

// Both arguments are taken by value, so the routine keeps its own copies across the waits.
// References could outlive what they point to, such as the caller's local spot.
Routine Portal::Arrive(Vec2 spot, Color arrivalColor) {
    co_await waitForFadeout;
    SpawnPortal::Show(spot, arrivalColor);
    co_await waitForSpawnIn;
    // Once a scene change has begun, the players stay hidden and paused instead of appearing for a
    // moment in the scene being left.
    if (IsChangingScene()) co_return;
    Log::Info("{}: the players come out at ({}, {})", Time::Frame(), spot.x, spot.y);
    // The roster is read afresh, since about 0.9 s have passed and the list from the departure may
    // no longer hold.
    for (Player* player : Roster::LivePlayers()) player->Show();
    Roster::PauseAllPlayers(false);
}

void SpawnPortal::Show(Vec2 location, std::optional<Color> color, float scale, bool shakeCamera) {
    // When the pool gives no portal the flash is left out, and callers carry on as usual.
    if (const auto portal = PoolManager::GetPoolItem<SpawnPortal>()) portal->Spawn(location, color, scale, shakeCamera);
}

void SpawnPortal::Awake() {
    anim = Get<Animator>();
    portalSprite = Find<SpriteRenderer>("SpawnPortalSprite");
    portalLight = Find<Light>("SpawnPortalLight");
    partEmitter = Find<ParticleSystem>("PortalParticles/ParticleEmitter");
    waveEmitter = Find<ParticleSystem>("PortalParticles/WaveEmitter");
    closeEmitter = Find<ParticleSystem>("PortalParticles/CloseEmitter");
}

void SpawnPortal::Update() {
    // Switches the object off when the animation has ended, and also at once if it was enabled
    // without going through Spawn.
    if (showing && !AnimPlayed(anim)) return;
    showing = false;
    Object().SetActive(false);
}

void SpawnPortal::Spawn(Vec2 location, std::optional<Color> color, float scale, bool shakeCamera) {
    SetPosition(location);
    Object().SetLocalScale(Vec3::One * scale);
    Object().SetActive(true);
    // A call without a colour gives a white flash.
    const Color portalColor = color.value_or(Color{1, 1, 1, 1});
    portalSprite->color = GetSpriteColor(portalColor);
    portalLight->color = portalColor;
    for (const Ref<ParticleSystem>& emitter : {partEmitter, waveEmitter, closeEmitter}) {
        emitter->color = portalColor;
        // A reused portal may still have emitters running from its last flash; stopping them first
        // makes each start over in the new colour.
        emitter->Stop();
        emitter->Play();
    }
    showing = true;
    // Played from the start, since a reused animator may still stand at the end of its last run,
    // which Update would take as finished.
    anim->Play("SpawnPortal", 0);
    Sounds::PlayAudioWithDistance("Teleport", location);
    if (shakeCamera) ShakeCamera(0.1f);
}

void Checkpoint::OnTriggerEnter(Collider& other) {
    if (other.Name() != GameNumbers::allyFCStr) return;
    // Each touch overwrites the last, so the checkpoint touched most recently counts, even if it
    // is an earlier one on the way. The position stored is the checkpoint's, not the player's.
    if (const Ref<Player> player = OwnerOfFeet(other)) player->lastCheckpoint = Position();
}
