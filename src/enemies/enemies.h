#pragma once

// What the .cpp file of an enemy nearly always needs, in one include.

#include "attacks/attack_tools.h"
#include "core/core.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "fx/fx.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/sound/sound_manager.h"
