#pragma once

// What nearly every file needs: the base types and the scene. The other modules (physics, render, animation, particles,
// audio, input, ui, net) are included by the files that use them.

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
