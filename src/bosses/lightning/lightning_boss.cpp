/*
 * Runs a boss who fights as a pair: he owns the state machine, and she is a separate object that
 * his states place and animate through Partner(), which makes her on first use. InitFSM registers
 * the states by name, and Start turns his origin into the arena points that the states read. A
 * skill that must begin elsewhere calls DashToPosition, which passes a target and the skill's name
 * to the dash state; that state moves him and then enters the skill again. The warnings, streams
 * and burst orbs come from pools filled in InitComponents, and a grid of arena points is built by
 * a routine over several frames.
 */
#include "bosses/lightning/lightning_boss.h"

#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/shock_burst_orb.h"
#include "bosses/boss.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "bosses/boss_states.h"
#include "bosses/lightning/lightning_boss_skills.h"
#include "bosses/lightning/lightning_girl.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/figure_ring.h"
#include "fx/sprites/sorting.h"
#include "game/camera/camera_shake.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

REGISTER_COMPONENT(LightningBoss);

namespace {
// Beside him, to his right: where she waits when she has nothing to do.
constexpr Vec2 partnerBeside{1, 0};
}  // namespace

// He stands as a statue of brass that breaks open; she strikes down beside him, and he taunts the players.
class LightningBoss::LightningBossIntroState : public State<LightningBoss, BossIntroState> {
public:
    using State::State;

    // Both clocks are tied to this state: the reveal starts counting here, while the pause starts
    // only when the statue breaks. The arena points are not read yet; the first Update does that.
    void OnEnter() override {
        BossIntroState::OnEnter();
        revealTimer.Begin(revealTime);
        parent->anim->Play("Hidden", 0);
    }
    void Update() override {
        // std::exchange returns the old flag and sets it, so this block runs on the first Update
        // alone. The positions it reads are assigned in Start.
        if (!std::exchange(run->frameSkipped, true)) {
            parent->SetPosition(Vec2(IntroGuyPos.x, IntroGuyPos.y));
            parent->anim->Play("Intro", 0);
            return;
        }
        // The break happens once. bossRevealed is set in the same step that starts pauseTimer, so
        // the check further down measures its 0.5 seconds from the break and not from the start of
        // the scene.
        if (!run->bossRevealed) {
            if (revealTimer.Running()) return;
            parent->anim->Play("Idle", 0);
            EmitStatueMetalBreak(parent->Position());
            Sounds::PlayAt("MetalBreak", parent->Position());
            pauseTimer.Begin(pauseTime);
            run->bossRevealed = true;
            parent->Partner().MoveAndAnimate(Vec2(IntroGirlPos.x, IntroGirlPos.y), "Idle", false, 0, true, false,
                                             false);
            ShakeCamera(0.2f);
            return;
        }
        // In a boss rush the scene stops after the reveal: he stays in "Idle" at the intro point,
        // and she is not moved again by this state. Otherwise this passes once, when the pause has
        // run out.
        if (RunCounters::IsBossRush() || run->idlePauseDone || pauseTimer.Running()) return;
        run->idlePauseDone = true;
        parent->SetPosition(Vec2(TeleStrikeGuyPos.x, TeleStrikeGuyPos.y));
        parent->anim->Play("Taunt", 0);
        parent->Partner().MoveAndAnimate(Vec2(IntroGuyPos.x, IntroGuyPos.y), "Hidden", false, 0, true, true, true);
    }
    void OnExit() override {
        BossIntroState::OnExit();
        // Repeats the move made for the taunt, because the state can be left before that step, and
        // in a boss rush never reaches it. Whatever follows the intro therefore finds him at the
        // same point.
        parent->SetPosition(Vec2(TeleStrikeGuyPos.x, TeleStrikeGuyPos.y));
    }

private:
    struct Run {
        bool frameSkipped = false;
        bool bossRevealed = false;
        bool idlePauseDone = false;
    };
    // The statue breaks so long after the scene begins, and he stands so long before his taunt.
    static constexpr float revealTime = 0.66f, pauseTime = 0.5f;

    Fresh<Run> run{*this};
    StateTimer revealTimer{*this}, pauseTimer{*this};
};

// They raise their fists together, and are gone in a flash of brass and lightning.
class LightningBoss::LightningBossOutroState : public State<LightningBoss> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Outro", 0);
        parent->Partner().MoveAndAnimate(parent->Position() + partnerBeside, "FistPump", false, 0, true, true, true);
    }
    void Update() override {
        // After the Destroy calls have been made the state may still be updated, and this return
        // keeps the flash, the debris and the Destroy calls from being repeated.
        if (run->destroyQueued) return;
        if (!std::exchange(run->frameSkipped, true)) return;
        LightningGirl& partner = parent->Partner();
        if (!run->fistPumpPlayed) {
            // Until his clip has played through, her pose is sent again with 0 on each Update.
            // When it has, one call with 1 replaces that, and fistPumpPlayed keeps this branch
            // from being entered again.
            if (!AnimPlayed(parent->anim)) return partner.PlayAnim("FistPump", 0);
            partner.PlayAnim("FistPump", 1);
            run->fistPumpPlayed = true;
            ShakeCamera(0.3f);
            return;
        }
        // The same clip is asked about a second time, now against 1.15 instead of the default,
        // which leaves a short hold between the fist pump and the vanishing.
        if (!AnimPlayed(parent->anim, 1.15f)) return;
        run->fistPumpDelayDone = true;
        parent->anim->Play("Hidden", 0);
        partner.SpawnTeleportEffect({partner.Position(), 0}, true, false, false);
        partner.PlayAnim("Hidden", 0);
        EmitStatueMetalBreak(parent->Position());
        partner.Object().Destroy(1);
        parent->Object().Destroy(1);
        run->destroyQueued = true;
    }

private:
    struct Run {
        bool frameSkipped = false;
        bool destroyQueued = false;
        bool fistPumpPlayed = false;
        bool fistPumpDelayDone = false;
    };
    Fresh<Run> run{*this};
};

// He taunts; she hides beside him. Only he can be struck: the players' opening.
class LightningBoss::LightningBossIdleState : public State<LightningBoss, BossIdleState> {
public:
    using State::State;

    void OnEnter() override {
        BossIdleState::OnEnter();
        // The offset is a world vector and is not mirrored with his facing: if he stands at (3, 2)
        // she is put at (4, 2). Facing him to the same point turns him toward her.
        const Vec2 beside = parent->Position() + partnerBeside;
        parent->Partner().MoveAndAnimate(beside, "Hidden", false, 0, false, false, false);
        parent->FaceTarget(beside);
        parent->anim->Play("Taunt", 0);
        parent->SetColliderStatus(true, false);
    }
};

// He raises his hammer as the storm gathers; at its end she springs out at his side.
class LightningBoss::LightningBossReadyState : public State<LightningBoss, BossReadyState> {
public:
    using State::State;

    void SetVars() override { idleNormalizedTime = 2; }  // He holds his last pose through the wait.
    void OnEnter() override {
        parent->SetColliderStatus(true, false);
        parent->Partner().PlayAnim("Hidden", 0);
        BossReadyState::OnEnter();
        parent->FaceTarget(parent->Position() + partnerBeside);
    }
    // Overridden as empty so that the inherited windup update does not run during this state.
    void WindupUpdate() override {}

protected:
    void PlayFlair() override {
        BossReadyState::PlayFlair();
        parent->anim->Play("ReadyEnd", 0);
    }
    void PlayEndFlair() override {
        BossReadyState::PlayEndFlair();
        parent->anim->Play("Idle", 0);
        parent->Partner().QueueMode("Ready", parent->Position(), -1, "", 1);
        const Vec2 at = parent->Position();
        // Three bursts climb his body: two particles at his position at once, one a unit higher
        // after 0.1 seconds, and one at 1.5 units after 0.2.
        EmitEffect("LightningAuraEffect", {2, at});
        EmitEffect("LightningAuraEffect", {.particleCount = 1, .position = at + Vec2(0, 1), .delayTime = 0.1f});
        EmitEffect("LightningAuraEffect", {.particleCount = 1, .position = at + Vec2(0, 1.5f), .delayTime = 0.2f});
    }
};

// Staggered, he reels; she keeps to his side.
class LightningBoss::LightningBossHurtState : public State<LightningBoss, BossHurtState> {
public:
    using State::State;

    void OnEnter() override {
        parent->Partner().QueueMode("Taunt", parent->Position() + partnerBeside, -1, "", 1);
        BossHurtState::OnEnter();
        parent->FaceTarget(parent->Position() + partnerBeside);
    }
};

// She goes with him, and so do the orbs he called.
class LightningBoss::LightningBossDeadState : public State<LightningBoss, BossDeadState> {
public:
    using State::State;

    void OnEnter() override {
        // Tests the reference itself instead of calling Partner(), which would make a partner just
        // to destroy her when there is none.
        if (parent->lightningGirl) parent->lightningGirl->Object().Destroy();
        // blenderState is held as the general skill type, so it has to be cast to reach
        // ResetAllMinions. Orbs outlive the skill that summoned them, so his death has to clear
        // them whatever state he was in.
        if (const auto blender = parent->blenderState.As<LightningBossShockBlenderState>()) blender->ResetAllMinions();
        BossDeadState::OnEnter();
    }
};

// He bursts out of his pose, streaks to a point and enters the skill again there. Of a skill that dashes first, the
// host tells only the dash, so a guest's copy may dash with no skill queued: it plays a skill's dash where the host's
// places take it, and waits for the host's word of the skill.
class LightningBoss::LightningBossDashState : public State<LightningBoss, BossSkillState> {
public:
    using State::State;

    void OnEnter() override {
        run->startPos = Vec3(parent->Position(), 0);
        // DashToPosition stores the skill's name before changing state, so a name here means the
        // dash was asked for on this machine. With no name and a host to follow, the dash is for
        // show: this copy plays the clips but never sets his position.
        hostsOnly = queuedStateName.empty() && fsm->FollowsHost();
        // No dash time was handed over in this case, and OnExit leaves it at zero, so the usual
        // skill dash length stands in; otherwise the loop clip would be skipped.
        if (hostsOnly) dashTime = skillDashTime;
        targetPos = targetPosOverride.value_or(parent->StageCenter3());
        parent->anim->Play("DashStart", 0);
    }
    // Steps through the start clip, the travel and the end clip, each flag closing one phase. When
    // the start clip ends with a dashTime of zero, the loop clip is not played and the timer is
    // not begun.
    void Update() override {
        if (!std::exchange(run->frameSkipped, true)) return;
        if (!run->dashStartAnimDone) {
            if (!AnimPlayed(parent->anim)) return;
            if (dashTime > 0) {
                dashTimer.Begin(dashTime);
                parent->anim->Play("DashLoop", 0);
            }
            run->dashStartAnimDone = true;
        }
        if (!run->moveDone) {
            if (dashTimer.Running()) return;
            // Sets the exact end point, since the last fixed step may have come before the timer
            // ran out and left him short of it.
            if (!hostsOnly) parent->SetPosition(Vec2(targetPos.x, targetPos.y));
            parent->anim->Play("DashEnd", 0);
            run->moveDone = true;
            return;
        }
        if (run->dashEndAnimDone || !AnimPlayed(parent->anim)) return;
        parent->anim->Play("Idle", 0);
        EmitStatueMetalBreak(parent->Position());
        run->dashEndAnimDone = true;
        // Comes last, after the landing burst and the flag, because it leaves this state. With no
        // name he stays here in "Idle" until something else changes the state.
        if (!queuedStateName.empty()) fsm->ChangeState(queuedStateName);
    }
    void FixedUpdate() override {
        if (hostsOnly || dashTimer.Done()) return;
        // Measured from the stored start and not from his current place, so the speed is even:
        // from (0, 0) to (6, -2), a share of 0.5 gives (3, -1). The clamp keeps him from passing
        // the target.
        const Vec3 at = Lerp(run->startPos, targetPos, Math::Clamp01(dashTimer.Share()));
        parent->SetPosition(Vec2(at.x, at.y));
    }
    // Clears the request, so that a later dash entered without DashToPosition does not inherit an
    // old target or skill. The empty name is also what OnEnter uses to recognize a dash told by
    // the host.
    void OnExit() override {
        BossSkillState::OnExit();
        targetPosOverride.reset();
        queuedStateName.clear();
        dashTime = 0;
    }

    // Empty means the middle of the stage, the same fallback that DashToPosition uses for its
    // distance check. The two must agree.
    std::optional<Vec3> targetPosOverride;
    std::string queuedStateName;
    float dashTime = 0;
    bool hostsOnly = false;
    Vec3 targetPos;

private:
    struct Run {
        bool frameSkipped = false;
        bool dashStartAnimDone = false;
        bool dashEndAnimDone = false;
        bool moveDone = false;
        Vec3 startPos;
    };
    Fresh<Run> run{*this};
    StateTimer dashTimer{*this};
};

// The quoted names are the keys by which outside data reach these members, so renaming one here
// also means changing the data that use it.
void LightningBoss::Bind(Fields& f) {
    Boss::Bind(f);
    f("jumpSpriteSorter", jumpSpriteSorter);
    // For his clips.
    f.Method("DropHammerEffect", this, &LightningBoss::DropHammerEffect);
    f.Method("MovePartnerToBoss", this, &LightningBoss::MovePartnerToBoss);
}

// The values are set before Boss::Awake so that the base set-up finds them in place.
void LightningBoss::Awake() {
    disablePreventFallCollider = true;
    bossDisplayName = TextManager::GetUIText("enemyName-bossLightning");
    animFacingDirections = 4;
    Boss::Awake();
}

void LightningBoss::InitComponents() {
    Boss::InitComponents();
    CreateStreamPool();
    CreateShockBurstOrbPool();
}

// Without bossObjects no pool is made. Streams and warnings are handled apart, so a missing
// template for one does not cost the other.
void LightningBoss::CreateStreamPool() {
    if (!bossObjects) return;
    if (LightningStream::Template()) {
        CreateBossPool<LightningStream>(LightningStream::Template(), streamPoolSize);
        // Makes one request per pooled item to prepare each before the fight, which relies on the
        // pool handing out a different item each time. isPoolItem is set before StopAttack, so the
        // stream is already marked as pooled when it is stopped.
        for (int i = 0; i < streamPoolSize; ++i) {
            const Ref<LightningStream> stream = GetBossPoolItem<LightningStream>();
            if (!stream) continue;
            stream->isPoolItem = true;
            stream->StopAttack();
            stream->Object().SetActive(false);
        }
    }
    if (LightningWarning::Template()) {
        CreateBossPool<LightningWarning>(LightningWarning::Template(), warningPoolSize);
        for (int i = 0; i < warningPoolSize; ++i) {
            const Ref<LightningWarning> warning = GetBossPoolItem<LightningWarning>();
            if (!warning) continue;
            warning->isPoolItem = true;
            warning->Reset();
        }
    }
}

// A burst orb of the pool goes back to it, hidden, rather than being destroyed.
void LightningBoss::CreateShockBurstOrbPool() {
    if (!bossObjects || !ShockBurstOrb::Template()) return;
    CreateBossPool<ShockBurstOrb>(ShockBurstOrb::Template(), orbPoolSize);
    for (int i = 0; i < orbPoolSize; ++i)
        if (const Ref<ShockBurstOrb> orb = GetBossPoolItem<ShockBurstOrb>()) orb->autoDestroy = false;
}

// The base runs first, so that the pitch range and hurt sounds set here are the ones that remain.
void LightningBoss::InitAudio() {
    Boss::InitAudio();
    minPitch = 1.15f;
    maxPitch = 1.2f;
    hurtAudioIDs = {"LightningBossHurt0", "LightningBossHurt1", "LightningBossHurt2", "LightningBossHurt3"};
}

// The strings are the keys used for state changes: "Dash" in DashToPosition, "Intro" below, and
// the skill names that a dash queues. A renamed state needs those places changed too.
void LightningBoss::InitFSM() {
    AddState<LightningBossIntroState>("Intro");
    AddState<LightningBossOutroState>("Outro");
    AddState<LightningBossIdleState>("Idle");
    AddState<LightningBossDeadState>("Dead");
    bossReadyState = AddState<LightningBossReadyState>("Ready");
    bossHurtState = AddState<LightningBossHurtState>("Hurt");
    dashState = AddState<LightningBossDashState>("Dash");
    // Kept in a local of its concrete type because one state object fills two roles, the ordinary
    // tele-strike and the ultimate. Data stored in it is shared between the two uses.
    const Ref<LightningBossTeleStrikeState> tele = AddState<LightningBossTeleStrikeState>("LightningBossTeleStrike");
    teleState = tele;
    netState = AddState<LightningBossShockNetState>("LightningBossShockNet");
    javelinState = AddState<LightningBossSkyJavelinState>("LightningBossSkyJavelin");
    drumState = AddState<LightningBossThunderDrumState>("LightningBossThunderDrum");
    boxState = AddState<LightningBossShrinkBoxState>("LightningBossShrinkBox");
    blenderState = AddState<LightningBossShockBlenderState>("LightningBossShockBlender");
    chainState = AddState<LightningBossChainSpinState>("LightningBossChainSpin");
    bossUltimateState = tele;
    // Done after the registrations, so that the intro and the states that may follow it can be
    // found by name.
    if (transitionToIntro) fsm->ChangeState("Intro");
}

void LightningBoss::Start() {
    Boss::Start();
    // For the chain spin he stands as the coil, in the place of his figure: it is ringed with him, so that he still
    // reads as himself through the crowd of the fight.
    if (const Ref<FigureRing> ring = FigureRing::Of(*this)) ring->Wear(Find<SpriteRenderer>("Pillar"));
    // With an origin of (10, 4) the stage center is (10, 2), the drum points are (10, 7.5) for him
    // and (10, 9) for her, and her chain point is (10, -0.5). These points are static, so a second
    // boss of this class would overwrite them for both.
    const Vec2 o = myOrigin;
    stageCenter = o + Vec2(0, -2);
    const Vec2 c = stageCenter;
    IntroGuyPos = {o.x - 0.75f, o.y, 0};
    IntroGirlPos = {o.x + 0.75f, o.y, 0};
    TeleStrikeGuyPos = {o.x, o.y, 0};
    TeleStrikeGirlPos = {o.x + 1.5f, o.y, 0};
    DrumGuyPos = {c.x, c.y + 5.5f, 0};
    DrumGirlPos = {c.x, c.y + 7, 0};
    BlenderGuyPos = {c.x - 0.5f, c.y, 0};
    BlenderGirlPos = {c.x + 0.5f, c.y, 0};
    ChainGirlPos = {c.x, c.y - 2.5f, 0};
    // Must follow the assignment of stageCenter, from which the grid casts its lines.
    StartRoutine(CreateGrid());
    if (const auto bat = Instantiate(LightningBossBat::Template())) bossBat = bat->GetInChildren<LightningBossBat>();
}

// Asks without side effects, whereas Partner() makes her when she is absent.
bool LightningBoss::HasPartner() const { return lightningGirl; }

// Returns a reference that callers use unchecked, so failure to make her throws instead of
// returning nothing. lightningGirl is assigned before the rest of the set-up, so a nested call to
// Partner() would find her and not make a second one.
LightningGirl& LightningBoss::Partner() {
    if (lightningGirl) return *lightningGirl;
    const Ref<SceneObject> made = Instantiate(LightningGirl::Template(), {.position = Vec2{}});
    lightningGirl = made ? made->GetInChildren<LightningGirl>() : nullptr;
    if (!lightningGirl) throw std::runtime_error("the Lightning boss's partner has no template");
    // The links to him, his object holder and his skill category are filled in before her first
    // mode is queued.
    lightningGirl->partner = this;
    lightningGirl->bossObjTrans = bossObjects;
    lightningGirl->skillCategory = skillCategory;
    lightningGirl->QueueMode("Idle", Position() + partnerBeside, -1, "", 1);
    lightningGirl->parentTrans = Object();
    if (lightningGirl->health) lightningGirl->health->parentHealth = health;
    return *lightningGirl;
}

void LightningBoss::SetColliderStatus(bool bossStatus, bool partnerStatus) {
    // When the hurt box is his own object, switching it off would switch off the whole boss, so
    // that case is left alone.
    if (hurtBoxTransform && hurtBoxTransform != &Object()) hurtBoxTransform->SetActive(bossStatus);
    if (floorContact) floorContact->SetActive(bossStatus);
    // Makes the partner if there is none yet, so even a call that only concerns him can create
    // her.
    Partner().SetColliderStatus(partnerStatus);
}

void LightningBoss::MoveToLocation(Vec2 point) { SetPosition(point); }

void LightningBoss::MovePartnerToBoss() { Partner().QueueMode("Land", Position() + partnerBeside, -1, "", 1); }

void LightningBoss::CreateWarning(Vec2 start, Vec2 end, float duration) {
    if (const Ref<LightningWarning> warning = GetBossPoolItem<LightningWarning>()) warning->Init(start, end, duration);
}

void LightningBoss::CreateStream(std::string_view skillID, Vec2 start, Vec2 end, int count, float interval, float width,
                                 int skillLevel) {
    const Ref<LightningStream> stream = GetBossPoolItem<LightningStream>();
    if (!stream) return;
    // A pooled stream still carries the values of its last use, so each setting is written again
    // before Init starts it. A stream without an attack part still runs, but takes no skill data.
    stream->SetPosition(start);
    stream->targetLocation = end;
    if (stream->attack) stream->attack->SetAttackInfo(skillCategory, skillID, skillLevel, false);
    stream->hitCount = count;
    stream->hitInterval = interval;
    stream->attackWidth = width;
    stream->Init();
}

bool LightningBoss::DashToPosition(std::string_view queuedStateName, std::optional<Vec3> target, float dashTime) {
    // The skill is entered again after its dash and calls this again. Seeing "Dash" as the
    // previous state, it returns false and the skill goes on in place; without this test a skill
    // that ended up slightly off target could dash forever.
    if (Contains(fsm->PreviousStateName(), "Dash")) return false;
    const Vec3 here(Position(), 0);
    const Vec3 goal = target.value_or(StageCenter3());
    // Compares squared lengths, so the limit is a distance of 0.00001. From (0, 0) to (0, -2) the
    // value is 4 and he dashes; on the spot it is 0 and he does not.
    if ((goal - here).LengthSquared() < 1e-10f) return false;
    // The request must be complete before ChangeState, because the dash state's OnEnter reads it.
    dashState->targetPosOverride = target;
    dashState->queuedStateName = queuedStateName;
    dashState->dashTime = dashTime;
    fsm->ChangeState("Dash");
    return true;
}

// Bursts from one and two units above the point, to cover his height. Each height gets debris
// twice, with different overrides, and then sparks: 24 pieces of debris and 14 sparks in total.
void LightningBoss::EmitStatueMetalBreak(Vec2 point) {
    const Vec2 a = point + Vec2(0, 1), b = point + Vec2(0, 2);
    EmitEffect("MetalDebrisEmitter", {5, a, ParticleEffectOverrides::StartSpeed1});
    EmitEffect("MetalDebrisEmitter", {5, b, ParticleEffectOverrides::StartSpeed1});
    EmitEffect("MetalDebrisEmitter", {6, a, ParticleEffectOverrides::RadiusOne});
    EmitEffect("MetalDebrisEmitter", {8, b, ParticleEffectOverrides::RadiusOne});
    EmitEffect("MetalSparkEmitter", {6, a});
    EmitEffect("MetalSparkEmitter", {8, b});
    Sounds::PlayAudioWithDistance("MetalBreak", point, nullptr, Sounds::standardMaxDistance, 0.5f);
}

void LightningBoss::DropHammerEffect() {
    ShakeCamera(0.5f);
    // The sign of his horizontal scale tells which way he faces, and so on which side the hammer
    // lands: at x = 3 the blow falls at 3.875, or at 2.125 when he is mirrored.
    const float s = Object().LocalScale().x < 0 ? -1.0f : 1.0f;
    const Vec2 h = Position() + Vec2(0.875f * s, 0);
    EmitEffect("MetalDebrisEmitter", {2, h, ParticleEffectOverrides::StartSpeed1});
    EmitEffect("MetalSparkEmitter", {6, h});
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(40, 0.5f, -1, -1, h);
    Sounds::PlayAt("GroundSlam", h);
}

Vec2 LightningBoss::GetTrackingPosition() {
    const TargetInfo& target = UpdateTargetInfo();
    if (!target || !target.entity) return {};
    Vec2 motion;
    if (target.entity->rigidbody2D) {
        const Vec2 velocity = target.entity->rigidbody2D->Velocity();
        // A target that is nearly still has no useful direction, and normalizing a near-zero
        // vector must be avoided, so motion stays zero and its own place is returned.
        if (velocity.Length() > 0.00001f) motion = velocity.Normalized();
    }
    // The lead depends on distance, not on the target's speed: 0.3 for each unit beyond 1, with 3
    // at most. At distance 6 it is 1.5 units, and from distance 11 on it stays at 3.
    return target.position + motion * std::min(std::abs(target.distance - 1) * 0.3f, 3.0f);
}

// Four columns of points 2.25 apart, at a third, two thirds and both walls of the arena's width through its middle,
// and the arena's corners; one step a frame.
Routine LightningBoss::CreateGrid() {
    if (gridArray) co_return;
    // Filled before the first wait, so a second call returns at once even while the first is still
    // building. For the same reason, a set gridArray does not mean that the columns are complete.
    gridArray.emplace();
    cornerList.clear();
    constexpr float spread = 2.25f;
    const LayerMask walls = ChaosCollisions::layerAllWall;
    const Vec2 c = stageCenter;
    std::array<Vec2, 4> bases;
    bases[0] = SpaceQueries::GetSafeLinecastVector(c, Vec2::Left, 100, walls);
    bases[3] = SpaceQueries::GetSafeLinecastVector(c, Vec2::Right, 100, walls);
    // With walls at x = -9 and x = 9, the inner columns stand at -3.06 and 3.06.
    bases[1] = bases[0] + (bases[3] - bases[0]) * 0.33f;
    bases[2] = bases[0] + (bases[3] - bases[0]) * 0.67f;
    co_await NextFrame();
    for (size_t i = 0; i < bases.size(); ++i) {
        std::vector<Vec2>& column = (*gridArray)[i];
        column = {bases[i]};
        // Up comes before down, and the left wall's column before the right one's; this gives
        // cornerList its documented order. In each column the base comes first, then the points
        // above it going outward, then those below.
        for (const Vec2 direction : {Vec2::Up, Vec2::Down}) {
            const Vec2 step = direction * spread;
            Vec2 p = bases[i];
            while (true) {
                const Vec2 hit = SpaceQueries::GetLinecastVector(p, p + step, walls);
                p += step;
                // An unblocked cast ends at the point asked for, so a difference means that a wall
                // lies in between, and the point is dropped. With a wall 5 above the base, 2.25
                // and 4.5 are kept, while 6.75 ends the climb.
                if ((p - hit).LengthSquared() >= 1e-10f) break;
                column.push_back(p);
                co_await NextFrame();
            }
            // Only the two wall columns lead to corners. The cast is 99 steps long, 222.75 units,
            // so that it reaches the end of the wall, and the result is raised by one unit at top
            // and bottom alike.
            if (i == 0 || i == 3)
                cornerList.push_back(SpaceQueries::GetLinecastVector(bases[i], bases[i] + step * 99, walls) +
                                     Vec2(0, 1));
            co_await NextFrame();
        }
        co_await NextFrame();
    }
}
