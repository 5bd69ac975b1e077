#pragma once

#include "areaeffects/seekers/seeker.h"
#include "engine/scene/template.h"

class Entity;

// A wisp that bursts on its prey. An empowered one bounces off its first, and comes again.
class FlameSeeker : public Seeker {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/FlameSeeker"); }

    void HandleCollision(Entity* entity) override;
    void OnDead() override;
    void PlaySeekerAudio() override;

private:
    bool primaryFinished = false;
};
