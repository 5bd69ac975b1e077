#pragma once

#include <gtest/gtest.h>

#include "core/combat/attack_info.h"
#include "core/element_type.h"
#include "engine/base/ref.h"
#include "engine/scene/layer.h"

class Entity;
struct Vec2;

// The engine with the timers running, the layer masks made and the skill tables loaded, but no game controller. A
// test is a Referable, so that what it adds to the game's events with `this` is dropped as it ends.
class CombatTest : public testing::Test, public Referable {
protected:
    CombatTest();

    // A started actor with 1000 health, a 0.4 s hurt clip and the states Idle, Run, Hurt, Frozen, Fall and Dead.
    static Ref<Entity> SpawnDummy(Vec2 position = {}, std::string_view templateId = "Actors/Enemy");
    // A solid box on one of the ground's layers.
    static void AddGround(Layer layer, Vec2 center, Vec2 size);
    // Loads skill entries, given as JSON objects parted by commas, as a category of their own.
    static void LoadSkills(std::string_view entries, std::string_view category = "Test", std::string_view suffix = {});
    // A hand-made hit, which can strike enemies.
    static AttackInfo MakeHit(int damage, ElementType element = ElementType::Neutral);
    // The health that a hit takes.
    static int Deal(Entity& target, AttackInfo hit);
    static int HealthLost(const Entity& target);
};
