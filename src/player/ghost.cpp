#include "player/ghost.h"

#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/net/net_message.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/roster.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "ui/dialog/input_words.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/options/pause_menu.h"

NET_SENDS(TransportObject, SetGhostInput, (const std::string& input));

REGISTER_COMPONENT(Ghost);

namespace {

constexpr std::string_view messagePrefix = "Ghost", danceButton = "Skill2";
constexpr std::pair<std::string_view, EmoteType> emoteButtons[] = {{"Skill0", EmoteType::Heart},
                                                                   {"Skill1", EmoteType::AwwYis},
                                                                   {"Skill3", EmoteType::Laugh},
                                                                   {"Skill4", EmoteType::No},
                                                                   {"Skill5", EmoteType::OMG}};

void ShowEmote(const Ghost& ghost, EmoteType emote) {
    ghost.emoteEmitter->Emit(emote, {.position = ghost.emoteTrans->Position(),
                                     .overrides = EmoteEmitter::OverOwner(ParticleEffectOverrides::LayerOverlayDoodad),
                                     .followTransform = ghost.emoteTrans});
}

// Once the souls are complete, which control to let go of to rise, in the words of the device in use. A touch
// screen's Interact is the attack button, whose picture the prompt over the ghost shows. Only the fallen player's own
// device can answer; the partner's tells only that the ghost may rise.
std::string RiseHint(const Ghost& ghost) {
    if (!ghost.parentPlayer->IsLocal()) return TextManager::GetUIText("ghost-readyPartner");
    const bool touch = ghost.inputDevice ? ghost.inputDevice->InputDev().Class() == DeviceClass::TouchScreen
                                         : ActionsController::Instance().IsTouchMode();
    const std::string control = InputWords::For(ghost.inputDevice.get(), touch ? "Slot0" : "Interact");
    return Replace(TextManager::GetUIText(touch ? "ghost-readyTouch" : "ghost-ready"), "{0}", control);
}

}  // namespace

// Floats about. With two devices its buttons only act when they have come back from the server.
class Ghost::IdleState : public State<Ghost> {
public:
    using State::State;

    void OnEnter() override { PlayDirectional(parent->anim, "Idle", parent->facingDirection); }

    void Update() override {
        if (parent->OtherPlayerDead()) return fsm->ChangeState("MoveOn");
        if (!parent->parentPlayer) return parent->DestroyGhost();
        // On a guest the host's revival may come in the same frame as the relayed button that asked for it, and so
        // before the button is taken, even before the last souls have been counted: the revival that was earned here
        // still shows and places the player.
        if (!parent->parentPlayer->IsDead()) {
            if (!BattleServerManager::IsClient() || !(parent->resurrect || RevivalRelayed()))
                return parent->DestroyGhost();
            parent->resurrect = true;
            return fsm->ChangeState("MoveOn");
        }
        // A relayed emote does not end the reading of the buttons: the host hears its own back in the next frame,
        // which on a pad is the frame in which the same button is let go to rise.
        if (SocketRec() || PauseMenuUI::HoldsInput()) return;

        PlayerInput& device = *parent->inputDevice;
        if (parent->resurrect && device.GetButtonUp("Interact")) return Press("Interact");
        if (!parent->resurrect && parent->soulCount >= parent->soulRequired) OfferRevival();
        if (device.GetButtonDown(danceButton)) return Press(danceButton);
        for (const auto& [button, emote] : emoteButtons) {
            if (device.GetButtonDown(button)) return Press(button);
        }

        const FacingDirection facingDir = Player::GetInputDirection(device);
        if (facingDir == FacingDirection::Neutral || facingDir == parent->facingDirection) return;
        parent->facingDirection = facingDir;
        OnEnter();
    }

    void FixedUpdate() override {
        if (!parent->HandleMovementConstraints())
            parent->movement->MoveOnInput(parent->inputDevice->GetMoveVector(), true);
    }

private:
    void OfferRevival() {
        parent->resurrect = true;
        parent->riseHint->Object().SetActive(true);
        parent->ShowRiseHint();
        if (!parent->parentPlayer->IsLocal()) return;
        parent->overheadPrompt = Instantiate<OverheadPrompt>(OverheadPrompt::Template(), {.parent = &parent->Object()});
        parent->overheadPrompt->Initialize(&parent->Object(), parent->inputDevice, 2.5f);
        parent->overheadPrompt->DisplayPrompt("Interact", true);
    }

    void Press(std::string_view button) {
        if (!BattleServerManager::IsNetworked()) return OnInputInfo(button);
        if (const auto self = BattleServerManager::Self(); self && parent->parentPlayer->IsLocal())
            Net::SetGhostInput(self, Format("{}{}", messagePrefix, button));
    }

    static bool RevivalRelayed() {
        const Ref<TransportObject> server = BattleServerManager::Server();
        return server &&
               std::ranges::find(server->emojiList, Format("{}Interact", messagePrefix)) != server->emojiList.end();
    }

    // Acts on the oldest relayed button, and says whether that ended this state.
    bool SocketRec() {
        const Ref<TransportObject> server = BattleServerManager::Server();
        if (!server || server->emojiList.empty()) return false;
        const std::string message = server->emojiList.front();
        server->emojiList.erase(server->emojiList.begin());
        if (message.starts_with(messagePrefix)) OnInputInfo(std::string_view(message).substr(messagePrefix.size()));
        return fsm->currentState.Get() != static_cast<IState*>(this);
    }

    void OnInputInfo(std::string_view pressed) {
        if (pressed == "Interact") {
            parent->resurrect = true;
            fsm->ChangeState("MoveOn");
        }
        // The release that ends a dance is not relayed.
        if (pressed == danceButton && !BattleServerManager::IsNetworked()) fsm->ChangeState("Dance");
        for (const auto& [button, emote] : emoteButtons) {
            if (button == pressed) ShowEmote(*parent, emote);
        }
    }
};

// Dances for as long as the button is held.
class Ghost::DanceState : public State<Ghost> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim, "DanceDown");
        ShowEmote(*parent, EmoteType::Hum);
    }

    void Update() override {
        if (parent->OtherPlayerDead()) return fsm->ChangeState("MoveOn");
        if (!parent->inputDevice->GetButton(danceButton)) return fsm->ChangeState("Idle");
        if (*notesEmitted >= emitCountMax || noteGap.Running()) return;
        ++*notesEmitted;
        noteGap.Begin(musicEmitTime);
        const Vec2 place = parent->emoteTrans->Position() + Vec2(0.75f, 0.75f);
        EmitEffect("MusicNoteEmitter", {1, place, notes});
        PlayEffect("MusicNoteEmitter", {1, place, notes, musicEmitTime});
    }

private:
    static constexpr float musicEmitTime = 0.25f;
    static constexpr int emitCountMax = 4;
    // The notes rise from the ghost, and like it are drawn over the walls and hedges that it floats over.
    static constexpr ParticleSystemOverride notes = [] {
        ParticleSystemOverride rising = ParticleEffectOverrides::StartSpeed1p5;
        rising.sortingLayer = "Spirit";
        return rising;
    }();

    StateTimer noteGap{*this};
    Fresh<int> notesEmitted{*this};
};

// Leaves, with its player revived if that was earned. A guest waits here until the host's revival has arrived.
class Ghost::MoveOnState : public State<Ghost> {
public:
    using State::State;

    void OnEnter() override {
        if (parent->resurrect && !parent->OtherPlayerDead()) {
            if (BattleServerManager::IsClient()) return;
            parent->parentPlayer->ResetPlayer(false, false, true, true, parent->respawnHealthPercentage);
            PlacePlayer();
        }
        parent->queueDestroyGhost = true;
    }

    void Update() override {
        if (parent->queueDestroyGhost || parent->parentPlayer->health->CurrentHealthValue() < 1) return;
        PlacePlayer();
        parent->queueDestroyGhost = true;
    }

private:
    // The ghost may have drifted to where the partner cannot follow. With two devices only the player's own device
    // places it, as it reports its player's place; a copy placed here too would first stand at a spot of this device's
    // choosing, and the two ghosts need not float at one place.
    void PlacePlayer() const {
        constexpr float sightRange = 15;
        Player& player = *parent->parentPlayer;
        if (!player.IsLocal()) return;
        const Vec2 here = parent->Position(), partner = parent->otherPlayer->Position();
        if (HasLineOfSight(here, partner, sightRange, ChaosCollisions::layerAllWall) && player.TeleportToArea(here))
            return;
        if (!player.TeleportToPartner()) player.SetPosition(partner);
    }
};

void Ghost::Bind(Fields& f) {
    Entity::Bind(f);
    f("emoteEmitter", emoteEmitter)("emoteTrans", emoteTrans);
    f("soulRequired", soulRequired)("respawnHealthPercentage", respawnHealthPercentage);
}

void Ghost::Awake() {
    Entity::Awake();
    Roster::ghosts.emplace_back(Object());
    spriteRenderer = Find<SpriteRenderer>("Sprite");
    spriteRenderer->GetMaterial().outlineColor = {0.81f, 0.99f, 0.99f, 0.5f};
    spriteRenderer->GetMaterial().outlineColor2 = {0.81f, 0.99f, 0.99f, 0.2f};
}

void Ghost::Start() {
    Entity::Start();
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<MoveOnState>("MoveOn", this);
    fsm->AddState<DanceState>("Dance", this);
    fsm->ChangeState(fsm->defaultStateName);

    // It is no child, so that it is not mirrored with the ghost.
    soulBar = Instantiate("Player/SoulBar", {.position = Position()});
    soulFill = soulBar->Find<Image>("Bar/Fill");
    riseHint = soulBar->Find<Text>("Ready");
    TextManager::AddUIRef("", riseHint);
    for (Player* player : Roster::LivePlayers()) {
        if (player != parentPlayer && !player->IsInState("Dead")) otherPlayer = player;
    }
    // In the fallen player's colours, so that the partner can tell whose ghost it is.
    if (parentPlayer) spriteRenderer->GetMaterial().paletteIndex = static_cast<float>(parentPlayer->outfitColorIndex);
    TogglePreventFallCollider(false);
    currentGhost = this;
    soulCount += static_cast<int>(std::ranges::count(soulsOnTheWay, parentPlayer));
    soulsOnTheWay.clear();
}

void Ghost::Update() {
    if (queueDestroyGhost) return DestroyGhost();
    Entity::Update();
    soulFill->SetFillAmount(static_cast<float>(soulCount) / static_cast<float>(soulRequired));
    if (resurrect) ShowRiseHint();
}

// It follows the device in use and the language.
void Ghost::ShowRiseHint() const {
    if (const std::string hint = RiseHint(*this); riseHint->GetText() != hint) riseHint->SetText(hint);
}

void Ghost::FixedUpdate() { fsm->FixedUpdate(); }

void Ghost::LateUpdate() {
    Entity::LateUpdate();
    soulBar->SetPosition(Position());
}

void Ghost::DestroyGhost() {
    if (soulBar) soulBar->Destroy();
    // What is still queued was pressed for this ghost; the next one must not act on it.
    if (const Ref<TransportObject> server = BattleServerManager::Server()) server->emojiList.clear();
    std::erase(Roster::ghosts, Ref<SceneObject>(Object()));
    DestroyObject();
}

bool Ghost::AsksToRise(std::string_view relayed) {
    return relayed.starts_with(messagePrefix) && relayed.substr(messagePrefix.size()) == "Interact";
}

void Ghost::KeepSoulFor(Player& fallen) {
    if (fallen.health->CurrentHealthValue() <= 0) soulsOnTheWay.emplace_back(&fallen);
}

bool Ghost::OtherPlayerDead() const {
    if (!otherPlayer) return true;
    return otherPlayer->IsDead() && Roster::AllPlayersDead();
}

bool Ghost::HandleMovementConstraints() {
    if (!otherPlayer) return false;
    const auto pulls = [](bool wasPulling, float gap, float length) {
        return wasPulling ? std::abs(gap) >= length - resetDistDiff : std::abs(gap) > length;
    };
    const Vec2 gap = otherPlayer->Position() - Position();
    trackOtherPlayerX = pulls(trackOtherPlayerX, gap.x, maxHoriDistFromPlayer);
    trackOtherPlayerY = pulls(trackOtherPlayerY, gap.y, maxVertDistFromPlayer);
    if (!trackOtherPlayerX && !trackOtherPlayerY) return false;
    movement->MoveToTarget(otherPlayer->Position(), 0, gap.Length());
    return true;
}
