/*
 * Sets up a melee enemy: its sounds, the shared states it moves and attacks with, and two dashes
 * limited by difficulty and distance.
 */
#include "enemies/archetypes/knight.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"

REGISTER_ENEMY(Knight);

void Knight::InitAudio() {
    Enemy::InitAudio();
    attackAudioID = "KnightAttack";
    attackAnimAudioPlayTime = 0.4f;
    minPitch = 0.85f;
    maxPitch = 0.95f;
}

void Knight::AddKnightStates() {
    AddStandardStates();
    fsm->GetState<IdleState>("Idle")->multiAnimIdle = true;
    AddState<SurroundState>("Surround");
    AddState<AttackState>("Attack");
}

void Knight::InitFSM() {
    attackSkillID = "NeutralKnightAttack";
    AddKnightStates();
    AddPitDash();

    auto& dash = AddSkill<DashState>(
        "BasicDash", {.difficulty = 1, .priority = 10, .minRadius = attackRadius, .maxRadius = 10, .cooldown = 3});
    dash.dashOverPits = true;
    dash.dashSpeed = 24;
    dash.dashRange = 6.5f;
    dash.castingAnimName = "Dash";

    // It starts at twice the attack radius, so nearer than that only the straight dash is in its
    // band. With an attackRadius of 3 that dash covers 3 to 10 and this one 6 to 10.
    auto& zigzag = AddSkill<DiagonalDashState>(
        "DiagonalDash",
        {.difficulty = 2, .priority = 5, .minRadius = 2 * attackRadius, .maxRadius = 10, .cooldown = 4.5f});
    zigzag.castingAnimName = "Dash";
}
