#pragma once

// All of the visual effects in one include, for .cpp files; docs/effects.md shows how to use them.

#include "core/pools/pool_manager.h"
#include "fx/elements/earth_effects.h"
#include "fx/elements/fire_effects.h"
#include "fx/elements/lightning_effects.h"
#include "fx/elements/poison.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/markers/emote_emitter.h"
#include "fx/markers/overhead_number.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/trails.h"
#include "fx/particles/vortex_effects.h"
#include "fx/sprites/animated_effects.h"
#include "fx/sprites/sorting.h"
#include "fx/status/auras.h"
#include "fx/status/status_visuals.h"
#include "fx/status/stun_effect.h"
