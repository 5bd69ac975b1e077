#pragma once

// What the .cpp file of an attack object, an area effect or an arcana needs, in one include.

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "core/core.h"
#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "fx/fx.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/sound/sound_manager.h"

// An interval timer of so many ticks. Without a delay the first is due at once.
inline int BeginTicks(int count, float interval, float firstDelay = 0) {
    return TimerService::Begin(firstDelay, true, interval, count);
}

// A spray of flames along a direction, as from a caster's hand.
inline void EmitMuzzleBurst(int count, Vec2 position, Vec2 direction) {
    if (const auto burst = PoolManager::GetPoolItem<FireBurst>())
        burst->EmitSingle({count, position, {}, Globals::GetRotationVector(direction)});
}

// A barrel or a pot, as against a creature.
inline bool IsDestructible(const Entity& entity) { return entity.health && entity.health->destructibleEntity; }
