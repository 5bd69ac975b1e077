// Relics that weigh the arcana of their holder: five that grow with the arcana of an element unlocked in the
// collection, and a curse that trades empowered arcana for damage.

#include "arcana/bases/dash_states.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/elemental_variants.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/time/time_scale_controller.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "player/states/movement_states.h"
#include "relics/bases/switched_item.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

class Entity;

// Counts the arcana that its condition admits when it is switched on, and gives the count to ApplyMods.
class ArcanaCountItem : public Item {
public:
    using Item::Item;

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

    // Returns whether the switch went through, so that a subclass sets its handlers only then.
    // GroupItemCreated can stop switching on but not switching off; an owner that is no player
    // stops both.
    virtual bool SetStatus(bool status) {
        if (status && GroupItemCreated(parentGroupID)) return false;
        if (!SetParentAsPlayer()) return false;
        SetParentSkillCategory();
        if (status) {
            // Goes through skillStates and not the slots, so an arcana need not be equipped to
            // count. Switching off reuses the stored number, even if the condition would admit
            // more arcana by then.
            arcanaCount = static_cast<int>(
                std::ranges::count_if(parentPlayer->skillStates,
                                      [&](const Ref<Player::SkillState>& skill) { return ArcanaConditional(skill); }));
        }
        ApplyMods(status, arcanaCount);
        return true;
    }
    virtual bool ArcanaConditional(const Ref<Player::SkillState>&) { return true; }
    virtual void ApplyMods(bool, int) {}

    int arcanaCount = 0;
};

// A chance that rises with each unlocked arcana of its element.
class EleArcanaUnlockCountItem : public ArcanaCountItem {
public:
    EleArcanaUnlockCountItem(std::string_view id, ElementType element, float baseChance, float incChance)
        : ArcanaCountItem(id), element(element), baseChance(baseChance), incChance(incChance) {
        // Shared by the five elemental relics, and checked through GroupItemCreated before one of
        // them is switched on.
        parentGroupID = "ArcanaCountGroupItem";
    }
    std::string ExtraInfo() override { return PercentToStr(chanceMod, "+"); }

    bool ArcanaConditional(const Ref<Player::SkillState>& skill) override {
        return skill && skill->isUnlocked && skill->element == element;
    }
    // With a base of 0.02, an increment of 0.005 and 10 unlocked arcana, the chance is 0.02 + 0.05
    // = 0.07. Switching off leaves the value as it is.
    void ApplyMods(bool status, int count) override {
        if (status) chanceMod->modValue = baseChance + incChance * static_cast<float>(count);
    }
    // The handlers come after the base class has set parentPlayer and the chance, both of which
    // they use.
    bool SetStatus(bool status) override {
        if (!ArcanaCountItem::SetStatus(status)) return false;
        SetHandlers(status);
        return true;
    }

protected:
    virtual void SetHandlers(bool status) = 0;
    float Chance() const { return chanceMod->modValue; }
    // A cast that is neither a basic nor a dash, and that the draw favours. The cast's own draws are the same on both
    // devices, whose copies of a cooldown must agree.
    bool Rolls(Player::SkillState* skill) const {
        // The draw stands first in the condition, so a basic or a dash uses one up as well. With
        // no skill the draw comes from the relics' own sequence, and the result is false in any
        // case.
        return (skill ? skill->CastDraws() : Random::Of(Purpose::Relics)).Value() < Chance() && skill &&
               skill->skillData && !skill->isBasic && !skill->isDash;
    }

    ElementType element;
    float baseChance, incChance;
    NumVarStatMod chanceMod = Additive(0);  // Never on a stat: it only holds the chance.
};

// Now and then an arcana hits twice as hard, in a burst of flame.
class FireArcanaCountItem : public EleArcanaUnlockCountItem {
public:
    static constexpr std::string_view staticID = "FireArcanaCountItem";

    FireArcanaCountItem() : EleArcanaUnlockCountItem(staticID, ElementType::Fire, 0.02f, 0.005f) {}

private:
    void SetHandlers(bool status) override {
        parentPlayer->skillEnterEventHandlers.Set(status, this, &FireArcanaCountItem::OnSkillEnter);
        parentPlayer->skillExitEventHandlers.Set(status, this, &FireArcanaCountItem::OnSkillExit);
    }
    // Decides afresh for each arcana that is entered, and keeps the outcome in modApplied so that
    // OnSkillExit knows whether there is a modifier to take off.
    void OnSkillEnter(Player::SkillState* skill) {
        modApplied = Rolls(skill);
        if (!modApplied || !parentPlayer) return;
        skill->skillData->AddMod(StatData::damageStr, damageMod);
        const Vec2 origin = parentPlayer->AttackOrigin();
        FlameBurst::CreateBurst(origin, "", "", 1, 1, true);
        Sounds::PlayAt("BlazingBlitzEnd", origin);
    }
    // The modifier sits on the arcana's own data and would stay there for later casts if it were
    // not taken off here. It is found by the relic's ID.
    void OnSkillExit(Player::SkillState* skill) {
        if (modApplied && skill && skill->skillData) skill->skillData->RemoveMod(StatData::damageStr, ID);
        modApplied = false;
    }

    NumVarStatMod damageMod{ID, 1, varStatDefaultPriority, VarStatModType::LateMultiplicative};
    bool modApplied = false;
};

REGISTER_RELIC(FireArcanaCountItem);

// A dash may wrap its caster in wind, which turns hits aside, and may come back at once.
class AirArcanaCountItem : public EleArcanaUnlockCountItem {
public:
    static constexpr std::string_view staticID = "AirArcanaCountItem";

    AirArcanaCountItem() : EleArcanaUnlockCountItem(staticID, ElementType::Air, 0.012f, 0.008f) {}
    std::string ExtraInfo() override { return PercentToStr(chanceMod, "+") + " | " + PercentToStr(evadeChance, "+"); }
    // With 4 unlocked air arcana the cooldown chance is 0.012 + 0.032 = 0.044, and the chance to
    // evade is 0.1 + 0.1 = 0.2.
    void ApplyMods(bool status, int count) override {
        EleArcanaUnlockCountItem::ApplyMods(status, count);
        if (status) evadeChance = 0.1f + 0.025f * static_cast<float>(count);
    }

private:
    void SetHandlers(bool status) override {
        parentPlayer->skillEnterEventHandlers.Set(status, this, &AirArcanaCountItem::OnSkillEnter);
        parentPlayer->skillExitEventHandlers.Set(status, this, &AirArcanaCountItem::OnSkillExit);
        // With the exit handler gone, a dash under way could no longer end the evasion itself.
        if (!status) EndEvade();
    }
    // Takes two draws for a dash, first for the evasion and then for the cooldown, the second
    // whatever the first gives, so both effects can come together. The dash may be of another
    // element than air.
    void OnSkillEnter(Player::SkillState* skill) {
        auto* dash = dynamic_cast<Player::BaseDashState*>(skill);
        if (!dash || !skill->isDash || !parentPlayer) return;
        const Vec2 origin = parentPlayer->AttackOrigin();
        evadeApplied = dash->CastDraws().Value() <= evadeChance;
        if (evadeApplied) {
            // Adds 1, or 100%, to the evade stat until EndEvade takes it off.
            parentPlayer->health->evadeStat.AddMod(evadeMod);
            windEffect = EmitEffect("WindWallHitEffect",
                                    {.particleCount = 20, .followTransform = parentPlayer->attackOriginTrans});
        }
        if (dash->CastDraws().Value() < Chance()) {
            // Kept so that OnSkillExit can clear disableStartCooldown again; otherwise the flag
            // would stay set for later uses of the dash.
            dashSkill = dash;
            dash->disableStartCooldown = true;
            dash->cooldownReady = true;
            EmitEffect("SparkleAura", {.particleCount = 7, .position = origin});
            Sounds::PlayAudioWithDistance("MagicianSparkle", origin, nullptr, 24);
        }
    }
    void OnSkillExit(Player::SkillState*) {
        EndEvade();
        if (dashSkill) dashSkill->disableStartCooldown = false;
        dashSkill = nullptr;
    }
    // Called when a skill is left and when the relic is switched off, often with nothing to end.
    // The exchange lets only the first call after a successful draw go on, so the modifier is
    // taken off once.
    void EndEvade() {
        if (!std::exchange(evadeApplied, false)) return;
        if (parentPlayer) parentPlayer->health->evadeStat.RemoveMod(evadeMod);
        if (windEffect) windEffect->Stop();
        windEffect = nullptr;
    }

    NumVarStatMod evadeMod = Additive(1);
    float evadeChance = 0.1f;
    Ref<Player::BaseDashState> dashSkill;
    Ref<ParticleEffect> windEffect;
    bool evadeApplied = false;
};

REGISTER_RELIC(AirArcanaCountItem);

// Now and then a hit is parried without a press, as if the caster had seen it coming.
class EarthArcanaCountItem : public EleArcanaUnlockCountItem {
public:
    static constexpr std::string_view staticID = "EarthArcanaCountItem";

    EarthArcanaCountItem() : EleArcanaUnlockCountItem(staticID, ElementType::Earth, 0.016f, 0.004f) {}

private:
    void SetHandlers(bool status) override {
        parentPlayer->health->takeDamageEnterHandlers.Set(status, this, &EarthArcanaCountItem::OnTakeDamageEnter);
    }
    // Runs as a hit comes in and turns it into a parry: the guard is set, the effects are played,
    // the state is changed, and last the parry's own handlers are told. No arcana is cast here, so
    // the draw comes from the relics' sequence.
    void OnTakeDamageEnter(AttackInfo& hit, Entity*) {
        // The draw comes before the other tests, so a hit from a status effect uses one up as
        // well.
        if (Random::Of(Purpose::Relics).Value() >= Chance() || !parentPlayer || hit.isStatusEffect) return;
        Player& player = *parentPlayer;
        const std::string& state = player.fsm->CurrentStateName();
        // A guard already set, a parry under way, or a state whose name contains "Hurt" leaves the
        // hit to its usual course.
        if (player.health->guardNextAtk || state == Player::ParryState::staticID || Contains(state, "Hurt")) return;

        player.health->guardNextAtk = true;
        const Vec2 at = player.hurtBoxObj ? player.hurtBoxObj->Position() : player.Position();
        if (const auto debris = PoolManager::GetPoolItem<RockDebrisEmitter>())
            debris->EmitSingle(RockDebrisType::Default, {.particleCount = 10, .position = at});
        Sounds::PlayAt("EarthDust", at);
        if (const auto sparks = PoolManager::GetPoolItem<HitSparkEmitter>())
            sparks->EmitSingle(HitSparkType::Small, hit.attackerPosition, hit.targetPosition);
        ShakeCamera(0.1f);
        TimeScaleController::SetTimeScaleDelayOverRealTime(0.0625f, 0.01f, true, true);
        // Set before the change of state, so that the parry is entered with the direction of the
        // blow in place.
        player.movement->dashVector = hit.attackingVector;
        player.fsm->ChangeState(Player::ParryState::staticID, true);
        // The parry is reported with the direction turned round: a blow along (1, 0) is passed on
        // as (-1, 0).
        player.parryEventHandlers(hit, -hit.attackingVector);
    }
};

REGISTER_RELIC(EarthArcanaCountItem);

// Now and then an arcana stuns for longer and fills the signature meter twice as fast, with a bolt from above.
class LightningArcanaCountItem : public EleArcanaUnlockCountItem {
public:
    static constexpr std::string_view staticID = "LightningArcanaCountItem";
    static constexpr std::string_view hsFieldStr = "hitStunDurationModifier",
                                      odFieldStr = "overdriveProgressMultiplier";

    LightningArcanaCountItem() : EleArcanaUnlockCountItem(staticID, ElementType::Lightning, 0.02f, 0.005f) {}

private:
    void SetHandlers(bool status) override {
        parentPlayer->skillEnterEventHandlers.Set(status, this, &LightningArcanaCountItem::OnSkillEnter);
        parentPlayer->skillExitEventHandlers.Set(status, this, &LightningArcanaCountItem::OnSkillExit);
    }
    // Both modifiers go on together and hang on the one flag, so OnSkillExit has to take both off.
    void OnSkillEnter(Player::SkillState* skill) {
        modApplied = Rolls(skill);
        if (!modApplied || !parentPlayer) return;
        skill->skillData->AddMod(hsFieldStr, hitStunMod);
        skill->skillData->AddMod(odFieldStr, overdriveMod);
        // The burst is muted only if one was created; the strike is launched either way.
        if (const auto burst = LightningBurst::CreateBurst(parentPlayer->AttackOrigin(), "", ""))
            burst->playAudio = false;
        Instantiate<LightningStrike>(LightningStrike::Template(), {.position = parentPlayer->Position()});
    }
    void OnSkillExit(Player::SkillState* skill) {
        if (modApplied && skill && skill->skillData) {
            skill->skillData->RemoveMod(hsFieldStr, ID);
            skill->skillData->RemoveMod(odFieldStr, ID);
        }
        modApplied = false;
    }

    NumVarStatMod hitStunMod = Additive(3), overdriveMod = Multiplicative(1);
    bool modApplied = false;
};

REGISTER_RELIC(LightningArcanaCountItem);

// Now and then an arcana washes half a cooldown off every slot.
class WaterArcanaCountItem : public EleArcanaUnlockCountItem {
public:
    static constexpr std::string_view staticID = "WaterArcanaCountItem";

    WaterArcanaCountItem() : EleArcanaUnlockCountItem(staticID, ElementType::Water, 0.02f, 0.005f) {}

private:
    void SetHandlers(bool status) override {
        parentPlayer->skillExecEventHandlers.Set(status, this, &WaterArcanaCountItem::OnSkillExec);
    }
    // Listens to skillExecEventHandlers, not to the enter event as the fire, air and lightning
    // relics do, and does without Rolls: basics and dashes are turned away before the draw and so
    // use none up.
    void OnSkillExec(Player::SkillState* skill) {
        if (!skill || !parentPlayer || skill->isBasic || skill->isDash) return;
        if (skill->CastDraws().Value() >= Chance()) return;
        // Empty slots and arcana without a cooldown are passed over. The arcana just used is not
        // exempt if it is slotted.
        for (auto slot = parentPlayer->assignedSkills.rbegin(); slot != parentPlayer->assignedSkills.rend(); ++slot) {
            if (*slot && (*slot)->cooldownRef) (*slot)->cooldownRef->ReduceTimePercentage(0.5f);
        }
        // Two splashes, one and two units above the player's position; the sound is played once,
        // at the lower one.
        const Vec2 first = parentPlayer->Position() + Vec2(0, 1), second = parentPlayer->Position() + Vec2(0, 2);
        for (const Vec2 at : {first, second}) {
            if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
                splash->EmitSingle({1, at, {}, Geometry::GetRotationVector(Vec2(0, -1))});
        }
        Sounds::PlayAt("WaterArcBasic", first, 0.8f);
    }
};

REGISTER_RELIC(WaterArcanaCountItem);

// A curse: takes away the empowerment of every equipped arcana for damage, and gives the plain ones shorter cooldowns.
class ArcanaBalancer : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ArcanaBalancer";
    static constexpr float damagePerEmpowered = 0.05f, cooldownPerPlain = -0.04f;

    ArcanaBalancer() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(dmgMod, "+") + " | " + PercentToStr(cdMod, "-"); }

private:
    // Weigh fills in both values before they are placed on the stats. Switching off does not weigh
    // again, since the empowerments that were counted have been taken away by then.
    void SetModStatus(bool status) override {
        if (status) Weigh();
        StatManager::ModifyAllStatData(modDict, parentSkillCategory, IgnoreStatusConditional, status);
    }
    // Goes through the slots and the reserve, leaving out empty ones and the signature. With 2
    // empowered and 4 plain arcana, damage gains 2 * 0.05 = 0.1 and cooldowns change by 4 * -0.04
    // = -0.16.
    void Weigh() {
        // Starts from zero, as the sums below would otherwise pile up on those of an earlier
        // activation.
        dmgMod->modValue = cdMod->modValue = 0;
        const BoolVarStatMod& empowered = EmpowerStatMods::DefaultEmpowerMod();
        std::vector<Ref<Player::SkillState>> arcana(parentPlayer->assignedSkills.rbegin(),
                                                    parentPlayer->assignedSkills.rend());
        arcana.push_back(parentPlayer->stockSkill);
        for (const Ref<Player::SkillState>& skill : arcana) {
            if (!skill || skill->isSignature) continue;
            const auto& mods = skill->empoweredStat.Modifiers();
            // Only the default empowerment counts, by its ID. An arcana empowered solely by a
            // modifier with another ID is taken as plain and keeps that modifier.
            if (std::ranges::any_of(mods, [&](const BoolVarStatMod& mod) { return mod->ID == empowered->ID; })) {
                // Switching the relic off does not give this back.
                skill->SetEmpowered(false, empowered);
                dmgMod->modValue += damagePerEmpowered;
            } else {
                cdMod->modValue += cooldownPerPlain;
            }
        }
        parentPlayer->RefreshCooldownEntries();
    }

    NumVarStatMod dmgMod = Multiplicative(0), cdMod = Multiplicative(0);
    // Built from the two modifiers above, so it has to be declared after them.
    StatManager::FieldMods modDict{{std::string(StatData::damageStr), dmgMod}, {std::string(StatData::cdStr), cdMod}};
};

REGISTER_RELIC(ArcanaBalancer);
