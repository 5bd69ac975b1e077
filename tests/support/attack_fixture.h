#pragma once

#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "support/combat_fixture.h"

class Entity;

// Two hostile sides, "Red" and "Blue", with the skills "Hit10" to "Hit50", which strike anybody for that much.
class AttackTest : public CombatTest {
protected:
    AttackTest() {
        std::vector<std::string> entries;
        for (int damage : {10, 20, 25, 30, 50}) {
            entries.push_back(
                Format(R"({{"ID": ["Hit{0}"], "damage": [{0}, {1}], "criticalHitChance": [0], "elementType": ["Fire"],
                "targetNames": ["EnemyHurtBox", "AllyHurtBox"]}})",
                       damage, damage * 2));
        }
        for (const char* side : {"Red", "Blue"}) LoadSkills(Join(entries, ","), side);
    }

    // A dummy that no blow pushes, on the roster's enemies, its hurt box at that point.
    static Ref<Entity> SpawnEnemy(Vec2 hurtBoxPosition);

    // As in a level, it is a part of something larger.
    static void AddWall(Vec2 center, Vec2 size = {1, 10}) {
        const Ref<BoxCollider> box = SceneObject::Create("Wall", SceneObject::Create("Level"))->Add<BoxCollider>();
        box->Object().SetLayer("Wall");
        box->SetPosition(center);
        box->SetSize(size);
    }
};
