/*
 * Ties a lightning field and an extra bolt to a buff on the player. SetBuffStatus is the switch:
 * turning on subscribes OnSkillUse to the player's skill events, shows a prompt and creates the
 * field, and turning off undoes the first two. While subscribed, OnSkillUse picks out the combo's
 * last blow, looks for a foe and passes both positions to GroundShock.
 */
#include "areaeffects/lightning/electric_aura.h"

#include "arcana/bases/melee_states.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/buff_skill.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

class FSM;
class SceneObject;

// A crackling field of lightning round the caster for as long as the buff lasts. While it is on, every last blow of
// the basic combo also looses a crooked bolt from the caster to the nearest foe within six units.
class UseElectricAura : public Player::UseBuffSkill {
public:
    static constexpr std::string_view staticID = "UseElectricAura";
    SKILL_LEVELS(Level, aura, bolt);

    UseElectricAura(std::string id, FSM* fsm, Player* player) : UseBuffSkill(std::move(id), fsm, player) {
        isMeleeSkill = true;
    }

    void SetBuffStatus(bool givenStatus) override {
        UseBuffSkill::SetBuffStatus(givenStatus);
        // Removing first, whatever the new status, means that switching on twice in a row still
        // leaves a single subscription, and so one bolt for each last blow.
        parent->skillExecEventHandlers.Remove(this, &UseElectricAura::OnSkillUse);
        if (!givenStatus) {
            if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt();
            return;
        }
        parent->skillExecEventHandlers.Add(this, &UseElectricAura::OnSkillUse);
        if (const Ref<SkillState> basic = parent->GetBasicSkill(); basic && parent->overheadPrompt)
            parent->overheadPrompt->DisplayPrompt(Format("Slot{}", basic->skillSlot), true);
        // The field hangs on the sprite's object where there is one, and otherwise on the player's
        // own.
        SceneObject* sprite = parent->spriteRenderer ? &parent->spriteRenderer->Object() : &parent->Object();
        const auto aura = MakeCopy<ElectricAura>(ElectricAura::Template(), parent->AttackOrigin(), {}, sprite);
        if (aura) aura->Init(parent->skillCategory, skillID, buffDuration, IsEmpowered());
    }

private:
    static constexpr float boltRange = 6;

    void OnSkillUse(SkillState* skill) {
        if (!skill || !skill->isBasic) return;
        // A basic skill need not be a melee one; the cast then gives null and no bolt is loosed.
        const auto* melee = dynamic_cast<Player::MeleeAttackState*>(skill);
        if (!melee || melee->HitsRemaining() != 0) return;
        targetInfo = Entity::GetClosestTarget(Roster::enemies, parent->Position(), boltRange,
                                              {.excludeList = &parent->playerSummonsList});
        if (targetInfo) GroundShock(parent->Position(), targetInfo.position);
    }

    // A kinked bolt along the floor from the caster to the foe, with a strike at either end and a burst at the foe.
    void GroundShock(Vec2 start, Vec2 end) {
        // The end is scattered by up to one unit round the foe, so a bolt can reach slightly past
        // boltRange.
        end += CastDraws().InsideUnitCircle();
        strikeVector = (end - start).Normalized();
        offsetVector =
            (strikeVector + Geometry::GetPerpendicular(strikeVector, CastDraws().Value() < 0.5f) * 0.2f).Normalized();
        // The outer legs run parallel and the middle one cuts back across the line. From (0, 0) to
        // (6, 0) with the offset to the positive side, the inner points are about (2.21, 0.44) and
        // (3.79, -0.44).
        strikeArr = {start, start + offsetVector * 2.25f, end - offsetVector * 2.25f, end};
        for (size_t i = 0; i + 1 < strikeArr.size(); ++i)
            LightningStream::Create(strikeArr[i], strikeArr[i + 1], parent->skillCategory, skillID, Level::bolt,
                                    nullptr, 1);
        Place<LightningStrike>(start);
        Place<LightningStrike>(end);
        LightningBurst::CreateBurst(end, parent->skillCategory, skillID, Level::bolt, 1);
    }

    TargetInfo targetInfo;
    std::array<Vec2, 4> strikeArr;
    Vec2 strikeVector, offsetVector;
};

REGISTER_ARCANA(UseElectricAura);
