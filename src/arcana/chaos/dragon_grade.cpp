// The chaos dragon strike, which takes in the elemental dragon arcana that its caster holds.

#include "areaeffects/chaos/dragon_grade.h"
#include "areaeffects/fire/dragon_breath.h"
#include "areaeffects/water/aqua_dragon.h"
#include "areaeffects/waves/dragon_stomp.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/lightning/shock_dragon.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/skills/skill_levels.h"  // IWYU pragma: keep (REGISTER_ARCANA declares the levels)
#include "core/stats/var_stat.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// Drops a dragon of chaos ahead of the caster. Each elemental dragon arcana the caster holds when casting it in a level
// is taken in, out of its slot unless it is the signature, and from then on every cast strikes with it too, a frame
// after another: fire arcs, a breath, two stomping heads, two lightning dragons and two water dragons.
class UseDragonGrade : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseDragonGrade";
    static constexpr std::array<std::string_view, 5> dragonIDs{"ShootFireArc", "UseDragonBreath", "UseDragonStomp",
                                                               "UseShockDragon", "UseAquaDragon"};

    UseDragonGrade(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        empoweredStat.Initialize(true);
        SetAnimTimes(0, 0.2f, 0.1f, 0.5f, 0.65f, 1);
        parent->assignSkillSlotEventHandlers.Add(this, &UseDragonGrade::OnSkillAssign);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}
    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnSkillAssign(SkillState*, int) { checkSkills = true; }

    void OnEnter() override {
        SkillState::OnEnter();
        CheckForDragons();
        ShakeCamera(0.2f);
    }

    // Outside a level nothing is taken in, and the next cast looks again.
    void CheckForDragons() {
        if (!checkSkills || !Globals::InGameScene()) return;
        checkSkills = false;
        const std::array<bool*, 5> flags{&fireUnlocked, &airUnlocked, &earthUnlocked, &thunderUnlocked, &waterUnlocked};
        for (size_t i = 0; i < dragonIDs.size(); i++) {
            if (*flags[i] || !parent->HasSkill(dragonIDs[i])) continue;
            *flags[i] = true;
            HandleSkillLoss(dragonIDs[i]);
        }
    }

    void HandleSkillLoss(std::string_view id) const {
        const Ref<SkillState> signature = parent->GetSignatureSkill();
        if (!signature || signature->skillID != id) parent->RemoveSkill(id);
    }

    // One strike a frame, the chaos dragon's first, then each element taken in.
    void ExecuteSkill() override {
        if (!std::exchange(run->atkStarted, true)) {
            atkCounter = 0;
            atkVec = inputVector;
            atkPos = parent->AttackOrigin();
            atkQuat = Geometry::GetRotationQuaternion(atkVec);
            currPos = parent->Position();
            perpendVec = Geometry::GetPerpendicular(atkVec, true);
        }
        switch (atkCounter++) {
            case 0: CreateChaos(); break;
            case 1:
                if (fireUnlocked) {
                    CreateArc(perpendVec * 0.5f, false);
                    CreateArc(perpendVec * -0.5f, true);
                }
                break;
            case 2:
                if (airUnlocked) CreateBlast();
                break;
            case 3:
                if (earthUnlocked) CreateDive(perpendVec * 0.75f);
                break;
            case 4:
                if (thunderUnlocked) CreateCircuit(perpendVec);
                break;
            case 5:
                if (waterUnlocked) CreateSurge();
                break;
            default: SkillState::ExecuteSkill(); break;
        }
    }

    void CreateChaos() {
        const auto dragon = Place<DragonGrade>(currPos + atkVec * 4);
        if (dragon) dragon->Init(parent->facingDirection, parent->skillCategory, skillID, atkVec);
    }

    // Three arcs along the aim, set aside by `offset`: the first and the last sweep the way `outerPositive` says, the
    // middle one the other way.
    void CreateArc(Vec2 offset, bool outerPositive) {
        const struct {
            Vec2 at;
            bool positive;
        } arcs[] = {{atkPos + atkVec + offset, outerPositive},
                    {atkPos + offset * 1.5f, !outerPositive},
                    {atkPos - atkVec + offset * 2.5f, outerPositive}};
        for (const auto& arc : arcs) {
            const auto shot = Projectile::CreateProjectile<FireArc>(parent, FireArc::Template(), arc.at, atkQuat,
                                                                    parent->Object().Parent().Get());
            if (!shot) continue;
            shot->attackBox->SetAttackInfo(parent->skillCategory, dragonIDs[0], 1, false);
            shot->UpdateCalculatedDamage(true);
            shot->positiveApproach = arc.positive;
            shot->targetVector = atkVec;
            shot->attackBox->knockbackOverwriteVector = atkVec;
            shot->arcRange = 5;
            shot->flyTime = 0.75f;
        }
    }

    void CreateBlast() {
        const auto breath = Place<DragonBreath>(atkPos + atkVec * 1.375f, atkQuat);
        if (!breath) return;
        breath->attack->SetAttackInfo(parent->skillCategory, dragonIDs[1], 1, false);
        breath->attack->knockbackOverwriteVector = atkVec;
        breath->attackVector = Vec3(atkVec, 0);
        breath->hitCount = 3;
        breath->facingDirection = parent->facingDirection;
        breath->blastDelay = 0.25f;
    }

    void CreateDive(Vec2 offset) {
        for (const Vec2 at : {currPos + offset, currPos - offset}) {
            const auto stomp = Place<DragonStomp>(at);
            if (!stomp) continue;
            stomp->SetSkillData(parent->skillCategory, dragonIDs[2], -1, false, false);
            stomp->SetColumnCount(8);
            stomp->moveVector = atkVec;
            stomp->forceSlow = true;
        }
    }

    void CreateCircuit(Vec2 offset) {
        for (const bool side : {false, true}) {
            const auto dragon = Projectile::CreateProjectile<ShockDragon>(parent, ShockDragon::Template(),
                                                                          side ? atkPos - offset : atkPos + offset, {},
                                                                          parent->Object().Parent().Get());
            if (!dragon) continue;
            dragon->attackBox->SetAttackInfo(parent->skillCategory, dragonIDs[3], 1, false);
            dragon->UpdateCalculatedDamage(true);
            dragon->Init(atkVec, 1, 0, side, false, false, parent->playerSummonsList);
            dragon->isEmpowered = true;
        }
    }

    void CreateSurge() {
        for (const bool flip : {true, false}) {
            const auto dragon = Place<AquaDragon>(atkPos + atkVec);
            if (!dragon) continue;
            dragon->attack->SetAttackInfo(parent->skillCategory, dragonIDs[4], 1, false);
            dragon->Initialize(parent->attackOriginTrans, &Roster::enemies, atkVec, flip, true);
            dragon->lifeTime = 4.5f;
        }
    }

private:
    bool checkSkills = true;
    // Each element, once taken in, for good.
    bool fireUnlocked = false, airUnlocked = false, earthUnlocked = false, thunderUnlocked = false,
         waterUnlocked = false;
    Vec2 currPos, perpendVec, atkPos, atkVec;
    Quat atkQuat;
    int atkCounter = 0;
    struct Run {
        bool atkStarted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseDragonGrade);
