/*
 * Runs a target that has to be broken within one unbroken stagger. It rests and ambles near its
 * home until OnTakeDamage puts it in Hurt, where each further blow buys a little more time. If the
 * time runs out, Reset heals it, sends it home, and it taunts; if it dies first, or someone in the
 * party holds a token, it bursts and drops its loot. The host decides when a stagger ends, and
 * guests' copies follow. The light show and the loot drop share lootPosition, so that the loot
 * comes from where the beams did.
 */
#include "enemies/uniques/pinata.h"

#include "bosses/stagger_combo.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/sprites/animated_effects.h"
#include "fx/status/stun_effect.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run/run_data.h"
#include "game/sound/sounds.h"
#include "game/time/time_scale_controller.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/world_bars.h"

struct ParticleSystemOverride;

REGISTER_ENEMY(Pinata);

namespace {

void Confetti(int count, Vec2 position, const ParticleSystemOverride& overrides = {}) {
    // With nothing to be had from the pool, the confetti is left out and play goes on.
    if (const auto confetti = PoolManager::GetPoolItem<ConfettiEffect>())
        confetti->EmitSingle({count, position, overrides}, ConfettiEffect::PinataMinMaxGradient());
}

void PlayAt(std::string_view audioID, Vec2 position, float pitch = 1) {
    Sounds::PlayAudioWithDistance(audioID, position, nullptr, Sounds::standardMaxDistance, 1, pitch);
}

}  // namespace

class Pinata::PinataIdleState : public State<Pinata> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim, "Idle");
        idleTimer.Begin(idleDuration + parent->Draws().Value());
    }
    void Update() override {
        if (idleTimer.Running()) return;
        // Checked at the end of each rest, so ambles that have added up to too great a distance
        // are followed by a walk home and not by another amble.
        const bool strayed = Distance(parent->Position(), parent->myOrigin) > parent->maxRoamDistance;
        fsm->ChangeState(strayed ? "GoBack" : "Roam");
    }

private:
    static constexpr float idleDuration = 2;
    StateTimer idleTimer{*this};
};

// A laugh at whoever failed to break it, with a line of text now and then.
class Pinata::PinataTauntState : public State<Pinata> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim, "Taunt");
        tauntTimer.Begin(2);
        // Just the text is skipped here, when another dialog is open or the last line was too
        // recent; the clip and its two seconds are already under way.
        if (DialogManager::dialogInProgress || dialogCooldown.Running()) return;
        dialogCooldown.Begin(8.5f);
        // The upper bound is left out of the draw, hence the + 1: with a last index of 3 it gives
        // 0, 1, 2 or 3.
        DialogManager::DisplayDialog(tauntDialogID, parent->Draws().Range(0, tauntDialogCount + 1), {}, {}, {}, true);
    }
    void Update() override {
        if (tauntTimer.Done()) fsm->ChangeState("Idle");
    }
    void OnExit() override {
        // Another speaker's dialog may have opened meanwhile, and must not be closed by this one's
        // leaving.
        if (DialogManager::currentDialogID != tauntDialogID) return;
        DialogManager::ResetDialog(tauntDialogID, 0);
        DialogManager::Deactivate(true);
    }

private:
    static constexpr std::string_view tauntDialogID = "PinataTaunt";
    static constexpr int tauntDialogCount = 3;  // The last index of its messages.

    StateTimer tauntTimer{*this};
    // A line of text no oftener than this, from one taunt to the next.
    StateTimer dialogCooldown{*this, StateTimer::AcrossRuns{}};
};

// A short amble on a ring beyond its home, as seen from where it stands.
class Pinata::PinataRoamState : public State<Pinata> {
public:
    using State::State;

    void OnEnter() override {
        Rng& draws = parent->Draws();
        roamTimer.Begin(roamDuration + draws.Value());
        const Vec2 currentPosition = parent->Position(), originPosition = parent->myOrigin;
        const Vec2 originVector = (originPosition - currentPosition).Normalized();
        const float angle = draws.Range(0.0f, 2 * Math::Pi);
        // From (3, 0) with its home at (0, 0), the centre lies 2 beyond home at (-2, 0). An angle
        // of a quarter turn and a draw of 1.5 then give a goal of (-2, 1.5). The goal sets just
        // the direction: the walk ends with its timer, whether or not it gets there.
        const Vec2 goal = originPosition + originVector * randRange +
                          Vec2(std::cos(angle), std::sin(angle)) * draws.Range(1.0f, randRange);
        const Vec2 roamVector = (goal - currentPosition).Normalized();
        parent->movement->moveVector = roamVector;
        parent->FaceTarget(currentPosition + roamVector, 2);
        PlayDirectional(parent->anim, "Move");
    }
    void Update() override {
        parent->movement->MoveToMoveVector();
        if (roamTimer.Done()) fsm->ChangeState("Idle");
    }
    void OnExit() override { parent->movement->EndMovement(); }

private:
    static constexpr float roamDuration = 1, randRange = 2;
    StateTimer roamTimer{*this};
};

class Pinata::PinataGoBackState : public State<Pinata> {
public:
    using State::State;

    void OnEnter() override {
        PlayDirectional(parent->anim, "Move");
        parent->requestPathTime = 0;
    }
    void Update() override {
        parent->MoveToTargetOrFollowPath(false, parent->Position(), parent->myOrigin, 999, 0.5f, "Move", false);
    }
};

// One stagger. Each hit lengthens it by less than the last, up to twice the first; when it runs out the pinata is
// whole again.
class Pinata::PinataHurtState : public State<Pinata, Entity::HurtState> {
public:
    using State::State;

    void OnEnter() override {
        // A token that breaks it ends the entry here, before any stagger is begun, since the
        // change to Dead is already queued.
        if (tokenTimer.Done() && BreakWithToken()) return;
        if (!std::exchange(varsSet, true)) SetHurtVars();
        PlayDirectional(parent->anim, "Hurt", 0);
        Confetti(10, parent->HurtBoxPosition(), ConfettiEffect::SmallCircleOverride);
        lastAttackInfo = parent->health->lastAttack;
        // Comes before HandleStunEffect, which hands the stars the id of the timer that is set
        // here. Coming from any state but Hurt itself begins a new stagger.
        HandleDurationIncrease(fsm->PreviousStateName() != name);
        HandleStunEffect();
        parent->ApplyLastKnockback();
    }
    // A guest's copy is staggered until the host's word that it taunts: its own timer, begun later and lengthened by
    // hits that may come bunched, would end it early, and every frame after that would send it home again.
    void Update() override {
        if (!fsm->isNetEnemy && hurtTimer.Done()) ExitTransition();
    }
    void ExitTransition() override {
        // Healed and sent home before the change of state, so that it taunts from its home.
        EndStagger();
        fsm->ChangeState("Taunt");
    }
    void OnExit() override {
        // A further blow enters Hurt from Hurt, and must leave the stars and the hit count as they
        // are. A guest's copy does not go through ExitTransition on its own timer, so it ends the
        // stagger here when sent to Taunt. On the way to another state, such as Dead, the stars
        // are put away without a reset, which would heal it.
        if (fsm->NextStateName() == name) return;
        if (fsm->isNetEnemy && fsm->NextStateName() == "Taunt") return EndStagger();
        StaggerCombo::HideStars(stunEffect, false);
    }

private:
    static constexpr float stunOverrideValue = 2, durationIncreaseMultiplier = 1;

    void EndStagger() {
        hitCounter = 0;
        StaggerCombo::HideStars(stunEffect, true);
        parent->Reset();
    }
    void SetHurtVars() {
        // Harder runs give less time: at a difficulty of 0 a stagger starts at 1 s and is capped
        // at 2 s, at 1 it starts at 0.875 s and is capped at 1.75 s.
        baseHurtDuration = 1 - 0.125f * parent->DifficultyValue();
        maxHurtDuration = 2 * baseHurtDuration;
    }
    // A token held by anyone in the party breaks it with the first hit, and is spent. A guest's copy is staggered as
    // the host's pinata is, and bursts, and loses the token, at the host's word.
    bool BreakWithToken() {
        if (!Inventory::JudgesSpending()) return false;
        // Begun before the search and whatever it finds, so a party without a token is not
        // searched again at each blow.
        tokenTimer.Begin(5);
        for (const Ref<Player>& player : Roster::activePlayers) {
            if (!player || !player->inventory || !player->inventory->ContainsItem("TokenPinata")) continue;
            player->inventory->SpendItem("TokenPinata", false);
            // Queued and not changed at once, because this runs inside the OnEnter of Hurt. The
            // return after it sees to it that one token is spent, however many players hold one.
            fsm->QueueChangeState("Dead");
            return true;
        }
        return false;
    }
    void HandleDurationIncrease(bool first) {
        float duration = baseHurtDuration;
        if (first) {
            hitCounter = 1;
        } else {
            // Damage from a status effect neither counts as a hit nor adds time, so a poison or
            // burn cannot keep the stagger going by itself.
            if (!lastAttackInfo || lastAttackInfo->isStatusEffect) return;
            ++hitCounter;
            // The gain is the base time divided by the number of the hit, added to what is left.
            // With a base of 1 s, a second hit at 0.4 s left gives 0.5 + 0.4 = 0.9 s, and a tenth
            // hit adds just 0.1 s. The cap keeps quick early blows from storing up more than twice
            // the base.
            duration = std::min(
                maxHurtDuration,
                durationIncreaseMultiplier * baseHurtDuration / static_cast<float>(hitCounter) + hurtTimer.Remaining());
        }
        hurtTimer.Begin(duration);
    }
    void HandleStunEffect() {
        // Stars already shown are tied to the lengthened timer and not fetched again, so one
        // stagger does not take a second set from the pool.
        if (stunEffect) return stunEffect->Readjust(-1, hurtTimer.Id());
        stunEffect = PoolManager::GetPoolItem<StunEffect>();
        if (!stunEffect) return;
        stunEffect->fullStunOverride = stunOverrideValue;
        stunEffect->Play(hurtTimer.Id(), &parent->Object(), {0, 3.25f});
    }

    float baseHurtDuration = 1, maxHurtDuration = 2;
    int hitCounter = 0;
    // A further blow lengthens the stagger that it finds.
    StateTimer hurtTimer{*this, StateTimer::AcrossRuns{}};
    Shared<AttackInfo> lastAttackInfo;
    bool varsSet = false;
    // A token is looked for no oftener than this, from one stagger to the next.
    StateTimer tokenTimer{*this, StateTimer::AcrossRuns{}};
};

// It bursts: a freeze of time, confetti, and once its breaking clip is over, gold and an arcana.
class Pinata::PinataDeadState : public State<Pinata, EnemyDeadState> {
public:
    PinataDeadState(std::string stateName, FSM* parentFSM, Pinata* owner)
        : State(std::move(stateName), parentFSM, owner) {
        // The burst plays sounds of its own, so the audio of the common death effect is turned
        // off.
        playDeadEffectAudio = false;
    }

    void OnEnter() override {
        // A pinata that has burst can be sent here again. Without this return the freeze of time
        // and the confetti would be repeated, and the breaking clip would start over.
        if (isDead) return;
        EnemyDeadState::OnEnter();
        // Set after the base's OnEnter, so that a drop asked for from within that call is still
        // refused by EnemyDropLoot.
        stepsDone = true;
        AchievementManager::UnlockAchievement(Achievement::DefeatPinata);
        parent->movement->EndMovement();
        PlayAt("EarthExplosion", parent->Position());
        Confetti(10, parent->Position());
        TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
        RunData::miscPinataRoomFound = true;
        timeScaleTimer.Begin(0.4f);
        burst.Begin();
    }
    void Update() override {
        // For 0.4 s, while time is slowed, it is held at the start of its Hurt clip.
        if (timeScaleTimer.Running()) return PlayDirectional(parent->anim, "Hurt", 0);
        if (!std::exchange(burst->deadPlayed, true)) {
            PlayDirectional(parent->anim, "Dead", 0);
            PlayAt("Stretch", parent->Position(), Sounds::StandardPitchRange());
            // The clip has only just been started, so its progress is first read on the next
            // update; read now, it might still tell of the clip before.
            return;
        }
        const bool over = AnimPlayed(parent->anim);
        if (over && parent->dropLoot) EnemyDropLoot();
        EnemyDeadState::Update();
    }
    void EnemyDropLoot() override {
        // Called on each update once the clip is over, so the exchange makes the drop happen a
        // single time.
        if (!stepsDone || std::exchange(lootDropped, true)) return;
        // Zero means that the light show has not set a place; the loot then appears half a unit
        // above the pinata's position.
        if (parent->lootPosition == Vec2::Zero) parent->lootPosition = parent->Position() + Vec2(0, 0.5f);
        const Vec2 spot = parent->lootPosition;
        // From 50 gold at a difficulty of 0 to 100 at 1; a fraction is cut off.
        LootManager::DropGold(spot, static_cast<int>(50 + 50 * parent->DifficultyValue()));
        LootManager::DropSkill(parent->Position(), 1, {}, 0, 0, false, true);
        PlayAt("TreasureFare", spot);
        Confetti(75, spot);
    }

private:
    // Begun where the burst begins, and left to run by an entry that finds the pinata burst already.
    StateTimer timeScaleTimer{*this, StateTimer::AcrossRuns{}};
    bool stepsDone = false, lootDropped = false;
    // Of the burst, which a pinata already dead does not begin again.
    struct Burst {
        bool deadPlayed = false;
    };
    Fresh<Burst> burst{*this, Fresh<Burst>::AsItBegins{}};
};

void Pinata::Bind(Fields& f) {
    Enemy::Bind(f);
    f("maxRoamDistance", maxRoamDistance);
    // These two effects are reached by the names given here, so a string must change together with
    // whatever calls it.
    f.Method("PlayRunEffect", this, &Pinata::PlayRunEffect);
    f.Method("PlayDeathEffect", this, &Pinata::PlayDeathEffect);
}

void Pinata::InitFSM() {
    AddState<PinataIdleState>("Idle");
    AddState<PinataTauntState>("Taunt");
    AddState<PinataRoamState>("Roam");
    AddState<PinataGoBackState>("GoBack");
    AddState<PinataHurtState>("Hurt");
    AddState<PinataDeadState>("Dead");
}

void Pinata::Start() {
    const float coop = Roster::coopOn ? 1.5f : 1;
    // At a difficulty of 0.5 this is 250 + 50 = 300, and 450 in coop. The clamp keeps it between
    // 250 and 350 before the coop factor. It is set ahead of Enemy::Start, so that the base starts
    // with the final value, and is kept for Reset to heal to.
    startingHealthValue = static_cast<int>(std::floor((250 + 100 * Math::Clamp01(DifficultyValue())) * coop));
    health->healthStat.SetInitialBaseValue(static_cast<float>(startingHealthValue));
    Enemy::Start();
    healthBar = Instantiate<HealthBar>(HealthBar::Template(), {.position = Position()});
    healthBar->parentTrans = Object();
    healthBar->parentHealth = health;
    healthBar->SetBarDimensions(0.44f, 0.56f, 0.45f, 0.46f);
    // Removed before it is added, so that the handler is registered once even if Start should run
    // again.
    health->takeDamageActualHandlers.Remove(this, &Pinata::OnTakeDamage);
    health->takeDamageActualHandlers.Add(this, &Pinata::OnTakeDamage);
    CompassIndicatorTrigger::Spawn(CompassIndicatorType::PinataRoom, Position(), Object().Parent().Get());
}

void Pinata::OnDestroy() {
    Enemy::OnDestroy();
    if (health) health->takeDamageActualHandlers.Remove(this, &Pinata::OnTakeDamage);
}

void Pinata::OnTakeDamage(AttackInfo&, Entity*) {
    // Opens the stagger and no more: a pinata already in Hurt is left alone, and a dead one cannot
    // be brought back by a late hit.
    if (!IsInState("Hurt") && !IsInState("Dead")) fsm->ChangeState("Hurt");
}

void Pinata::Reset() {
    // The first portal has to be spawned before SetPosition, while Position() is still the place
    // it vanishes from; the second marks where it comes back.
    Player::SpawnAllyPortal(Position(), 0.75f);
    health->SetCurrentHealthValue(startingHealthValue);
    SetPosition(myOrigin);
    Player::SpawnAllyPortal(myOrigin, 0.75f);
}

void Pinata::PlayRunEffect() {
    Confetti(2, HurtBoxPosition(), ConfettiEffect::SmallCircleOverride);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(6, 0.02f, 0.1f, -1, Position());
    PlayAt("Thud", Position());
}

void Pinata::PlayDeathEffect() {
    // The show leads up to the loot, so a pinata that drops none has no show either.
    if (dropLoot) StartRoutine(StartLightShow());
}

// Beams of light burst from it, faster and faster, until its breaking clip is nearly over.
Routine Pinata::StartLightShow() {
    // The material is swapped before the flash is set, as flashAmount has to be written to the one
    // now in use.
    spriteRenderer->SetMaterial(Globals::SpriteUnlitMaterial());
    spriteRenderer->GetMaterial().flashAmount = 1;
    lootPosition = spriteRenderer->Position() + Vec2(0, 0.5f);
    co_await NextFrame();
    Sounds::PlayAudioWithDistance("LightBeamWindup", Position(), nullptr, Sounds::standardMaxDistance, 0.55f);
    // Three beams come first, then one or two at a time, as the upper bound is again left out. The
    // loop stops at 0.85 of the clip, a little before the loot falls.
    for (int beamCount = 3; !AnimPlayed(anim, 0.85f); beamCount = Random::Looks().Range(1, 3)) {
        for (int i = 0; i < beamCount; ++i) {
            const AnimOptions look{.randomStartingRange = {0, 0.15f},
                                   .animSpeed = Random::Looks().Range(0.5f, 1.25f),
                                   .localEulerAngles = Vec3(0, 0, Random::Looks().Range(0.0f, 360.0f))};
            // Leaves the inner loop alone: if no effect can be had, the rest of this batch is
            // dropped and the next is tried after the usual wait.
            if (!PlayAnimEffect("LightBeam", lootPosition, look)) break;
        }
        // Shortens the waits as the clip goes on: at its start a wait of 0.1 s stays 0.1 s, at 0.8
        // of the clip it becomes 0.06 s.
        const float hurry = 1 - 0.5f * Math::Clamp01(GetAnimTime(anim));
        co_await Seconds(Random::Looks().Range(0.02f, 0.15f) * hurry);
    }
}
