#pragma once

#include "engine/base/ref.h"

class CastBar;
class Health;
class HealthBar;
class SceneObject;

// What the wards and seekers that a player summons have in common.

// Gives it that much health, or 1 while the relic that makes summons frail is held.
void SetSummonHealth(Health& health, int amount);
// The two small bars that follow it: its health, and the time left on a timer.
Ref<HealthBar> ShowSummonHealth(SceneObject& summon, Health& health);
Ref<CastBar> ShowSummonTime(SceneObject& summon, int stopwatchID);
