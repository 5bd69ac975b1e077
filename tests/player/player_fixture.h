#pragma once

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/input/control.h"
#include "engine/scene/layer.h"
#include "player/player.h"
#include "player/skills/arcana_stand_ins.h"
#include "player/skills/skill_state.h"
#include "support/game_fixture.h"

struct Vec2;

// A player in the arena, steered by a gamepad. Its arcana are stand-ins that do nothing but follow the base's rules:
// the default build in slots 0 to 3, and a few more to pick up. All have a cooldown of 2 s, except the first two.
class PlayerTest : public GameTest {
protected:
    using Skill = Player::SkillState;

    static constexpr const char *basic = "WindSlashBasic", *dash = "Dash", *standard = "ShootFireArc",
                                *signature = "ShootFireball", *otherBasic = "FlameStrikeBasic", *buff = "Berserk",
                                *jump = "UseFlameLeap", *spare = "UseFlameTrap", *otherSpare = "UseFlameWolf";
    static constexpr ControlType basicButton = ControlType::Action3, dashButton = ControlType::Action1,
                                 standardButton = ControlType::Action4, signatureButton = ControlType::Action2;

    void SetUp() override;

    // Each runs the frame that shows it.
    static void Hold(ControlType button, bool down = true);
    static void Push(Vec2 stick);
    // Two frames.
    static void Tap(ControlType button);
    static void AddGround(Layer layer, Vec2 center, Vec2 size);

    const std::string& State() const { return player->fsm->CurrentStateName(); }
    bool Reaches(std::string_view state, float maxSeconds = 5) const;
    int Health() const { return player->health->CurrentHealthValue(); }
    void Hit(AttackInfo hit) const { player->health->TakeDamage(hit); }
    void Hit(int damage) const;

    ArcanaStandIns standIns;  // the real arcana come back after the test
    Ref<Player> player;
    int executions = 0;
};
