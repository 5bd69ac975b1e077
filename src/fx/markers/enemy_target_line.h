#pragma once

#include "attacks/target_line.h"
#include "core/timers/timer_id.h"

class Template;

// An aim line that reddens as an attack winds up, and blinks just before it comes.
class EnemyTargetLine : public TargetLine {
public:
    static const ::Template* Template();

    void Update() override;

    int skillTimerID = noTimer;
};
