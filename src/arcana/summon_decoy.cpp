// The decoy dash: a double of the caster dashes off along the aim while the caster fades from sight. The spell book
// has no page for it, so no player's machine holds it.

#include "allies/summons/decoy_dash.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/fsm/state_owned.h"
#include "core/skills/stat_data.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;
class Template;

class SummonDecoyDash : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonDecoy";

    SummonDecoyDash(std::string id, FSM* fsm, Player* player)
        : SkillState(std::move(id), fsm, player), decoyTemplate(DecoyDash::Template()) {
        cancelThreshold = 0.5f;
    }

    void OnEnter() override {
        BaseOnEnter();
        inputVector = parent->GetInputVector();
        parent->CleanUpPlayerSummonsList();
        currentDecoy = MakeCopy<DecoyDash>(decoyTemplate, parent->Position() + inputVector);
        if (currentDecoy) {
            DecoyDash& decoy = *currentDecoy;
            decoy.Object().SetName(decoy.Object().Name() + parent->skillCategory);
            decoy.parentPlayer = parent;
            decoy.paletteIndex = static_cast<float>(parent->outfitColorIndex);
            decoy.dashVector = inputVector;
            decoy.summonDuration = skillData->GetValue<float>(StatData::durStr);
            if (decoy.health) decoy.health->healthStat.SetBaseValue(skillData->GetValue<float>(StatData::healthStr));
            if (decoy.attack) decoy.attack->SetAttackInfo(parent->skillCategory, skillID, currentLevel, isUltimate);
        }
        parent->StartRoutine(StealthPlayer(parent, stealthDuration));
    }

    void Update() override { ExitToSkillOrRunOrIdle(); }

private:
    // Hides the caster from sight and from foes; a second decoy while it is hidden only lengthens the stealth.
    Routine StealthPlayer(Ref<Player> player, float seconds) {
        if (!player) co_return;
        SetVisibility(*player, 0, 0);
        stealthTimer.Begin(seconds);
        if (isStealthed) co_return;
        isStealthed = true;
        RemoveFirst(Roster::allies, &player->Object());
        while (stealthTimer.Running()) co_await NextFrame();
        isStealthed = false;
        if (!player) co_return;
        if (!player->IsInState("Dead")) AddUnique(Roster::allies, &player->Object());
        if (player->playerLight && player->spriteRenderer) {
            while (player && player->playerLight->intensity <= player->currentLightIntensity) {
                player->playerLight->intensity += 5 * Time::Delta();
                player->spriteRenderer->color.a += 2 * Time::Delta();
                co_await NextFrame();
            }
        }
        if (player) SetVisibility(*player, player->currentLightIntensity, 1);
    }

    static void SetVisibility(Player& player, float lightIntensity, float alpha) {
        if (player.playerLight) player.playerLight->intensity = lightIntensity;
        if (player.spriteRenderer) player.spriteRenderer->color.a = alpha;
    }

    const Template* decoyTemplate;
    Ref<DecoyDash> currentDecoy;
    float stealthDuration = 1.5f;
    // Across casts: a second decoy lengthens the stealth that the first one's routine waits on.
    StateTimer stealthTimer{*this, StateTimer::AcrossRuns{}};
    bool isStealthed = false;
};
