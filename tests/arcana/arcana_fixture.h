#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/skills/cooldown.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"  // IWYU pragma: keep (Vec2s made from braces in SetUp)
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

// A player in the arena with a gamepad and the real arcana. It faces right, and no hit is ever critical.
class ArcanaTest : public GameTest {
protected:
    static constexpr int targetHealth = 100000;

    void SetUp() override {
        player = SpawnPlayer({-4, 1});
        Tap(ControlType::LeftStickButton);
        StatManager::ModifyAllStatData({"NoLuck", 0, 0, VarStatModType::Override}, player->skillCategory,
                                       StatData::critChStr);
        player->FaceTarget({100, 1});
    }

    // Puts it in a slot of its kind, ready to cast.
    void Equip(const std::string& id, bool empowered = false, bool signature = false) {
        skill = player->GetSkill(id);
        const int slot = skill->isBasic ? 0 : skill->isDash ? 1 : 3;
        button = skill->isBasic ? ControlType::Action3 : skill->isDash ? ControlType::Action1 : ControlType::Action2;
        if (slot == 3) player->AssignSkillSlot(2, "");
        player->AssignSkillSlot(slot, id, true, signature);
        if (empowered) skill->SetEmpowered(true, {"Test", true});
        skill->cooldownRef->Reset();
        if (signature) player->SetOverdriveProgress(Player::overdriveMaxValue);
        RunFrames(2);
    }

    // An enemy of `targetHealth` that far from the player, on the roster and among `targets`.
    Ref<Entity> AddTarget(Vec2 offset);

    int DamageDealt() const {
        int total = 0;
        for (const auto& target : targets) total += targetHealth - target->health->CurrentHealthValue();
        return total;
    }

    static void Hold(ControlType control, bool down = true) {
        InputFeed::VirtualPad().SetButton(control, down);
        RunFrames(1);
    }
    static void Tap(ControlType control) {
        Hold(control);
        Hold(control, false);
    }
    const std::string& State() const { return player->fsm->CurrentStateName(); }
    bool ComesToRest() const {
        return RunUntil([&] { return State() == "Idle"; }, 5);
    }

    Ref<Player> player;
    Ref<Player::SkillState> skill;
    ControlType button = ControlType::Action2;
    std::vector<Ref<Entity>> targets;
};
