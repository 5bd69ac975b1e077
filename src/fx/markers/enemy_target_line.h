#pragma once

#include "attacks/target_line.h"
#include "core/timers/timer_service.h"
#include "engine/scene/template.h"

// An aim line that reddens as an attack winds up, and blinks just before it comes.
class EnemyTargetLine : public TargetLine {
public:
    static const ::Template* Template() { return ::Template::Find("UI/EnemyTargetLine"); }

    void Update() override;

    int skillTimerID = noTimer;
};
