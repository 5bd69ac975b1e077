// The element form's skills: five short element attacks, and the signatures of the element bosses that end its cycles.

#include "areaeffects/fire/fire_blast.h"
#include "areaeffects/lightning/shock_nova.h"
#include "areaeffects/waves/dragon_stomp.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/air/wind_slash.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/shock_net_orb.h"
#include "bosses/air/air_boss.h"
#include "bosses/air/air_boss_skills.h"  // IWYU pragma: keep (a base of a state, through TimedState<>)
#include "bosses/boss_skill.h"
#include "bosses/earth/earth_boss.h"
#include "bosses/earth/earth_boss_skills.h"  // IWYU pragma: keep (a base of a state, through TimedState<>)
#include "bosses/final/final_boss.h"
#include "bosses/fire/fire_boss.h"
#include "bosses/fire/fire_boss_skills.h"
#include "bosses/ice/ice_boss.h"
#include "bosses/ice/ice_boss_skills.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "enemies/objects/shields.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

// The levels of the rows that these skills read.
namespace {
// Three slashes, each loosing a blade a level above it.
SKILL_LEVELS(AirAttackLevel, slash, secondSlash, lastSlash, lastBlade);
// CreateWindSlash does arithmetic on these levels, adding the combo count to slash and
// secondSlash, so their order must stay as it is: each name one step above the one before it.
READS_SKILL_LEVELS("FinalBossAirAttack", AirAttackLevel);
}  // namespace

// -- Fire attack: one blast of flame at close range

class FinalBoss::FinalBossFireAttackState : public TimedState<BossSkillState> {
public:
    using TimedState::TimedState;

    void OnEnter() override {
        BossSkillState::OnEnter();
        parent->movement->EndMovement();
        // The wind-up is cut to 0.7 of the standard one, as for the air attack; the earth and
        // water attacks use 0.5 and the lightning attack 1.25.
        WindUpFor(0.7f * StdWindupTime());
        PlayFacing("Backhand");
    }
    void WindupUpdate() override { PlayFacing("Backhand"); }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        PlayFacing("Backhand", 0.5f);
        const auto blast = MakeOwnHazard<FireBlast>(FireBlast::Template(), AttackOrigin(),
                                                    Geometry::GetRotationQuaternion(targetVector));
        // No blast may come back, and then only the pose and the camera shake happen. Otherwise
        // its damage, knockback and size are all set before Blast() is called.
        if (blast) {
            Arm(blast->attack);
            blast->attack->knockbackOverwriteVector = targetVector;
            blast->Object().SetLocalScale(Vec3(1.25f, 1.25f, 1.25f));
            blast->Blast();
        }
        ShakeCamera(0.75f);
    }
};

// -- Air attack: three wind slashes while it lunges, each loosing a blade of wind

class FinalBoss::FinalBossAirAttackState : public TimedState<BossSkillState> {
public:
    using TimedState::TimedState;

    static constexpr int maxComboCount = 3;
    // Two intervals lie between the three slashes, so the last one comes 0.375 after the first.
    static constexpr float comboInterval = 0.1875f, attackScale = 1.5f, lungeSpeed = 20;

    void OnEnter() override {
        BossSkillState::OnEnter();
        WindUpFor(0.7f * StdWindupTime());
        PlayFacing(run->animName);
    }
    void WindupUpdate() override {
        // Once a slash has been struck, animName already names the next one, so playing it here
        // replaces the strike pose. The threshold keeps that to a part of the wind-up.
        if (windupTimer.Share() > 0.25f) PlayFacing(run->animName);
    }
    // Each slash comes as a wind-up of its own runs out.
    void ExecuteSkill() override {
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(lungeSpeed);
        ShakeCamera(0.3f);
        // The count goes up before CreateWindSlash, which takes it as 1 to 3 when it picks levels.
        // It reads 1, 2 and 3 over the combo, and only 3 reaches maxComboCount.
        const bool finalHit = ++run->comboCount >= maxComboCount;
        PlayFacing(run->animName, 0.5f);
        // Swapped only after the current pose has been played, which gives Forehand, Backhand,
        // Forehand over a full combo.
        run->animName = run->animName == "Forehand" ? "Backhand" : "Forehand";
        CreateWindSlash();
        if (finalHit) return BossSkillState::ExecuteSkill();
        BeginWindup(comboInterval);
    }
    // The last slash is still attached to the boss here, and so is an earlier one if the state is
    // left in mid-combo, so it is handed over on the way out.
    void OnExit() override {
        BossSkillState::OnExit();
        ReleaseSlash();
    }

private:
    // Moves the held slash from the attack origin to bossObjects, so it no longer hangs on the
    // boss's own transform. The exchange empties the member first, so calling this with nothing
    // held, or twice in a row, does nothing. Without a bossObjects parent the slash stays where it
    // is but is still let go.
    void ReleaseSlash() {
        if (const Ref<MeleeAttackObject> held = std::exchange(currentMeleeAttackObject, nullptr)) {
            if (parent->bossObjects) held->Object().SetParent(parent->bossObjects);
        }
    }

    void CreateWindSlash() {
        // The member holds one slash at a time, so the previous one has to be let go before the
        // new one takes its place.
        ReleaseSlash();
        const Quat turn = Geometry::GetRotationQuaternion(targetVector);
        // If the template isn't found or no slash is made, the sound and the blade below still
        // follow.
        if (const ::Template* slash = ::Template::Find("PlayerSkills/WindSlashBasic")) {
            currentMeleeAttackObject = MakeOwnHazard<MeleeAttackObject>(slash, AttackOrigin(), turn);
            if (currentMeleeAttackObject) {
                // While it is held, the slash is a child of the attack origin and so moves along
                // with the lunge.
                currentMeleeAttackObject->Object().SetParent(parent->attackOriginTrans);
                // Slashes 1, 2 and 3 read slash, secondSlash and lastSlash.
                Arm(currentMeleeAttackObject->attack, AirAttackLevel::slash + run->comboCount - 1);
                currentMeleeAttackObject->attack->knockbackOverwriteVector = targetVector;
                currentMeleeAttackObject->Object().SetLocalScale(Vec3(attackScale, attackScale, 1));
            }
        }
        Sounds::PlayAudioWithDistance("WindSlashBasic", AttackOrigin());
        const auto blade = MakeOwnShot(WindSlashProjectile::Template(), AttackOrigin(), targetVector);
        if (!blade) return;
        blade->parentObject = parent->Object();
        blade->parentEntity = parent;
        blade->moveVector = targetVector;
        // Starts one name later than the melee hit: the blades of slashes 1, 2 and 3 read
        // secondSlash, lastSlash and lastBlade.
        Arm(blade->attackBox, AirAttackLevel::secondSlash + run->comboCount - 1);
        blade->flyTime = 0.125f;
        blade->alwaysWinCollision = true;
        // Shown last, once its owner, direction, level and flight time are in place.
        blade->Show();
    }

    Ref<MeleeAttackObject> currentMeleeAttackObject;
    // What each run of it begins without.
    struct Run {
        int comboCount = 0;
        std::string animName = "Forehand";  // The next slash's.
    };
    // The count has to start from zero every time. If it were still 3 from the last run, the first
    // slash would end the combo at once, and its blade would ask for a level past lastBlade.
    Fresh<Run> run{*this};
};

// -- Earth attack: three stomping dragons side by side

class FinalBoss::FinalBossEarthAttackState : public TimedState<BossSkillState> {
public:
    FinalBossEarthAttackState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : TimedState(std::move(stateName), parentFSM, owner) {
        useTargetHurtBox = false;
    }

    void OnEnter() override {
        BossSkillState::OnEnter();
        WindUpFor(0.5f * StdWindupTime());
        Play("GroundSlamDown");
    }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        Play("GroundSlamDown", 0.5f);
        ShakeCamera(0.35f);
        // The outer two stomps start 1.25 to either side of the boss, and the middle one half a
        // length ahead of it. Facing (1, 0), that is (0, 1.25), (0, -1.25) and (0.5, 0) from its
        // position. Which way the perpendicular points doesn't matter, since it is both added and
        // subtracted.
        const Vec2 position = parent->Position(), across = 1.25f * Geometry::GetPerpendicular(targetVector, true);
        CreateDragonStomp(position + 0.5f * targetVector);
        CreateDragonStomp(position + across);
        CreateDragonStomp(position - across);
        Sounds::PlayAt("GroundSlam", position);
        // Counted once for all three stomps, not once for each.
        CountVolley();
    }

private:
    void CreateDragonStomp(Vec2 position) {
        const auto stomp = MakeOwnHazard<DragonStomp>(DragonStomp::Template(), position);
        if (!stomp) return;
        // The stomp is given the boss's skill category and this skill's ID, where the other
        // element attacks here arm an attack box directly.
        stomp->SetSkillData(parent->skillCategory, skillID);
        stomp->moveVector = targetVector;
        stomp->SetColumnCount(12);
        stomp->spawnRate = 0.05f;
    }
};

// -- Lightning attack: an empowered nova, charged through the wind-up

class FinalBoss::FinalBossLightningAttackState : public TimedState<BossSkillState> {
public:
    using TimedState::TimedState;

    void OnEnter() override {
        BossSkillState::OnEnter();
        WindUpFor(1.25f * StdWindupTime());
        exitTime = 2 * StdExitTime();
        // Made at the start of the wind-up rather than at the strike, so its cast can show while
        // the boss charges. The state holds it until ExecuteSkill or OnExit takes it.
        nova = MakeOwnHazard<ShockNova>(ShockNova::Template(), parent->Position());
        if (nova) {
            Arm(nova->attack);
            // Current and maximum charge are set together, so the nova is at full charge from the
            // start.
            nova->maxCharge = nova->currentCharge = 5;
            // Matches the cast to the wind-up, so this has to come after WindUpFor has set
            // windupTime.
            nova->castTime = windupTime;
            nova->castColor = CastingCircle::enemyColor;
            nova->isEmpowered = true;
        }
        Play("GroundSlamDown");
    }
    void WindupUpdate() override { Play("GroundSlamDown"); }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        ShakeCamera(0.7f);
        // Taking the nova out of the member before it detonates leaves OnExit nothing to stop;
        // otherwise leaving the state would call StopNova on a nova that has already gone off. If
        // none was made, no volley is counted.
        if (const Ref<ShockNova> held = std::exchange(nova, nullptr)) {
            Play("GroundSlamDown", 0.5f);
            held->Detonate();
            CountVolley();
        }
    }
    // Left early, the nova fades without a strike.
    void OnExit() override {
        BossSkillState::OnExit();
        if (const Ref<ShockNova> held = std::exchange(nova, nullptr)) held->StopNova();
    }

private:
    Ref<ShockNova> nova;
};

// -- Water attack: a fan of five frost shards

class FinalBoss::FinalBossWaterAttackState : public TimedState<BossSkillState> {
public:
    using TimedState::TimedState;

    // One step is a 24th of a circle, or 15 degrees, so five shards span 60 degrees.
    static constexpr int totalPosCount = 24, projectileCount = 5;
    static constexpr float shotInterval = 0.025f;

    void OnEnter() override {
        BossSkillState::OnEnter();
        WindUpFor(0.5f * StdWindupTime());
        const int halfCount = projectileCount / 2;
        // Runs through 2, 1, 0, -1 and -2 steps, that is 30, 15, 0, -15 and -30 degrees from the
        // target, so the shards sweep from one side to the other. The count should be odd: with 4,
        // half would still be 2 and the loop would still make five directions.
        for (int p = halfCount; p >= -halfCount; --p)
            targetVecList->push_back(Geometry::GetRotatedCircleVector(totalPosCount, p, targetVector));
        PlayHand(0);
    }
    // The first call after the wind-up starts the volley, and later calls wait. The base
    // ExecuteSkill, which moves the skill on, is held back until FixedUpdate reports that the
    // shots are done.
    void ExecuteSkill() override {
        if (!std::exchange(run->shotStarted, true)) {
            ShakeCamera(0.5f);
            PlayHand(0.5f);
            shotTimer.BeginTicks(projectileCount, shotInterval);
            Sounds::PlayAt("IceDash", parent->Position());
        }
        if (run->shotFinished) BossSkillState::ExecuteSkill();
    }
    void FixedUpdate() override {
        if (!run->shotStarted || run->shotFinished) return;
        const StopwatchState tick = shotTimer.Tick();
        // A Done tick only closes the volley and fires nothing, since the next line lets just
        // Ready ticks through. That line also keeps the counter inside the list of directions.
        if (tick == StopwatchState::Done) run->shotFinished = true;
        if (tick != StopwatchState::Ready || run->shotCounter >= std::ssize(*targetVecList)) return;
        // The counter moves on even if no shard is made, so a failed shot leaves a gap in the fan
        // rather than shifting the others.
        const Vec2 direction = (*targetVecList)[static_cast<size_t>(run->shotCounter++)];
        const auto shard = MakeOwnShot(FrostFanProjectile::Template(), AttackOrigin() + direction, direction);
        if (!shard) return;
        shard->disableOnHit = false;
        // Scales the shard's own flight time rather than setting a fixed one, so a change to the
        // template carries over here fourfold.
        shard->flyTime *= 4;
        shard->moveVector = direction;
        shard->attackBox->knockbackOverwriteVector = direction;
        shard->Show();
        Sounds::PlayAt("StandardThrow", shard->Position());
        // The counter has already been raised, so 1 means the first shard: the whole fan counts as
        // one volley.
        if (run->shotCounter == 1) CountVolley();
    }

    // OnEnter only appends, so the list must begin each run empty; left-over directions would be
    // fired first, aimed at where the target used to be.
    Fresh<std::vector<Vec2>> targetVecList{*this};

private:
    void PlayHand(float normalizedTime) const {
        PlayFacing(parent->facingDirection == FacingDirection::Left ? "Forehand" : "Backhand", normalizedTime);
    }

    StateTimer shotTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool shotStarted = false;
        bool shotFinished = false;
        int shotCounter = 0;
    };
    Fresh<Run> run{*this};
};

// -- Signatures

// The Kiln Warden's dragon line, ending in a plain slide.
class FinalBoss::FinalBossFireBossState : public TimedState<FireBoss::FireBossDragonLineState> {
public:
    using TimedState::TimedState;

    void OnEnter() override {
        FireBossDragonLineState::OnEnter();
        // Set after the base OnEnter, so that nothing the base does on entry can overwrite it.
        exitTime = 0.9f * StdExitTime();
    }

protected:
    void PlayAnim(int status) override {
        // Apart from 2, the status doubles as the point in the Dash animation: 0 is its start and
        // 1 its end.
        status == 2 ? Play("SlideRight") : PlayFacing("Dash", static_cast<float>(status));
    }
};

// The Vane Dancer's gale blast, struck with its own hands.
class FinalBoss::FinalBossAirBossState : public TimedState<AirBoss::AirBossGaleBlastState> {
public:
    using TimedState::TimedState;

protected:
    // Left empty on purpose, as is the chase hook: the base's dash and chase animations are
    // dropped, and only the wind-up and the strike have poses here.
    void PlayDashAnim() override {}
    void PlayChaseAnim() override {}
    void PlayWindupAnim() override { PlayFacing("Forehand", 0.5f); }
    void PlayExecuteAnim() override { PlayFacing("Backhand", 0.5f); }
};

// The Cairn Builder's rock throw, punched out fore and back.
class FinalBoss::FinalBossEarthBossState : public TimedState<EarthBoss::EarthBossRockThrowState> {
public:
    FinalBossEarthBossState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : TimedState(std::move(stateName), parentFSM, owner) {
        animActiveTime = 0.5f;
        animOption0 = "Forehand";
        animOption1 = "Backhand";
    }
};

// The Still Abbess's aqua beam, released with a loop of the cast and a pose of the barrier as it ends.
class FinalBoss::FinalBossWaterBossState : public TimedState<IceBoss::IceBossAquaBeamState> {
public:
    using TimedState::TimedState;

    void ExecuteSkill() override {
        IceBossAquaBeamState::ExecuteSkill();
        // Checked after the base has run, so the closing pose replaces whatever the base played in
        // the same call. It is asked for again on every call from 0.9 onwards.
        if (run->lerpValue >= 0.9f) PlayAnim(1);
    }
    void OnExit() override {
        // Puts the barrier on the first frame of its Beam animation before the base cleans up.
        // Both the barrier and its animator may be absent.
        if (parent->chaosBarrier) {
            if (const Ref<Animator> anim = parent->chaosBarrier->Get<Animator>()) anim->Play("Beam", 0);
        }
        IceBossAquaBeamState::OnExit();
    }

protected:
    void PlayAnim(float normalizedTime) override {
        IceBossAquaBeamState::PlayAnim(normalizedTime);
        // Here the value acts as a signal rather than a position: 0.5 asks for the cast loop and 1
        // for the release. The exact comparison works because both are stored exactly as floats;
        // other values get only what the base plays.
        if (normalizedTime == 0.5f) PlayFacing("TwoHandSplitCastLoop");
        if (normalizedTime == 1) PlayFacing("TwoHandSplitCast", 0.5f);
    }
};

// A net of five shock orbs around its target, linked in a pentagon, a star and five spokes.
class FinalBoss::FinalBossLightningBossState : public TimedState<BossSkillState> {
public:
    using TimedState::TimedState;

    // The circle is cut into 5 * 5 = 25 positions, and neighbouring orbs lie 5 apart, or 72
    // degrees. That leaves steps of 14.4 degrees by which the seed can turn the whole pentagon.
    static constexpr int pointCount = 5, pointOffset = 3, randomMultiplier = 5;
    static constexpr float pointRange = 5;

    void OnEnter() override {
        BossSkillState::OnEnter();
        const TargetInfo& target = parent->closestTargetInfo();
        // With no target there is nothing to centre the net on, so the state leaves before any orb
        // is thrown or volley counted.
        if (!target.gameObject) return ExitTransition();
        WindUpFor(1.5f * StdWindupTime());
        exitTime = 1.5f * StdExitTime();
        randomSeed = parent->Draws().Range(0, pointCount);
        // Fixed once on entry, so the net stays around where the target stood, even if it moves.
        // It has to be set, along with the seed, before the first GetCalculatedPosition call,
        // which reads both.
        targetLocation = target.gameObject->Position() + Vec2(0, 1);
        Sounds::PlayAt("StandardThrow", parent->Position());
        for (int i = 0; i < pointCount; ++i) {
            // The one unit down cancels the one unit up in targetLocation, so the orbs are thrown
            // to a ring around the target's own position, while the link points below keep the
            // raised height.
            const auto orb = CreateShockNetOrb(GetCalculatedPosition(i) + Vec2(0, -1));
            if (!orb) continue;
            // Each orb links to the next point, to the one three on, and to the centre. Orb 0 gets
            // points 1 and 3, orb 4 gets 0 and 2, so every side and every diagonal is drawn once.
            // Links go to positions, not to orbs, so they stay the same if a neighbour couldn't be
            // made.
            orb->targetLocList = {GetCalculatedPosition((i + 1) % pointCount),
                                  GetCalculatedPosition((i + pointOffset) % pointCount), targetLocation};
        }
        CountVolley();
        parent->FaceTarget(targetLocation);
        PlayFacing("Backhand", 0.25f);
    }

    // Gives the corner for an index from 0 to 4. With a seed of 2, the corners are positions 2, 7,
    // 12, 17 and 22 of the 25, at a distance of pointRange from the centre.
    Vec2 GetCalculatedPosition(int index) const {
        return targetLocation + pointRange * Geometry::GetCirclePositionVector(pointCount * randomMultiplier,
                                                                               randomSeed + index * randomMultiplier);
    }

    Fresh<std::vector<Ref<ShockNetOrb>>> snList{*this};
    Vec2 targetLocation;

private:
    Ref<ShockNetOrb> CreateShockNetOrb(Vec2 position) {
        const auto orb = MakeOwnHazard<ShockNetOrb>(ShockNetOrb::Template(), parent->Position());
        if (!orb) return nullptr;
        orb->SetSkillVars(parent->skillCategory, skillID, 1);
        orb->initDelay = 0.25f;
        orb->attackDelay = 0.25f;
        // The orb starts at the boss and is thrown out to its corner, with its delays already set.
        orb->ThrowToTargetVector(position);
        snList->push_back(orb);
        return orb;
    }

    // Needs no reset between runs, since OnEnter draws it anew before any corner is worked out.
    int randomSeed = 0;
};

// The states are registered under these strings, not their class names: the signatures carry names
// from the element bosses' skills, so the water signature is IceBossAquaBeam. FinalBossAirAttack
// also appears in READS_SKILL_LEVELS at the top, and the two must stay the same.
void FinalBoss::AddElementSkills() {
    AddState<FinalBossFireBossState>("FireBossDragonLine");
    AddState<FinalBossAirBossState>("AirBossGaleBlast");
    AddState<FinalBossEarthBossState>("EarthBossRockThrow");
    AddState<FinalBossLightningBossState>("LightningBossShockNet");
    AddState<FinalBossWaterBossState>("IceBossAquaBeam");
    AddState<FinalBossFireAttackState>("FinalBossFireAttack");
    AddState<FinalBossAirAttackState>("FinalBossAirAttack");
    AddState<FinalBossEarthAttackState>("FinalBossEarthAttack");
    AddState<FinalBossLightningAttackState>("FinalBossLightningAttack");
    AddState<FinalBossWaterAttackState>("FinalBossWaterAttack");
}
