#pragma once

#include "areaeffects/seekers/seeker.h"

class Entity;
class Template;

// A wisp that bursts on its prey. An empowered one bounces off its first, and comes again.
class FlameSeeker : public Seeker {
public:
    static const ::Template* Template();

    void HandleCollision(Entity* entity) override;
    void OnDead() override;
    void PlaySeekerAudio() override;

private:
    bool primaryFinished = false;
};
