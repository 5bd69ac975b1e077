#pragma once

#include "areaeffects/seekers/seeker.h"

class Entity;
class Template;
struct Vec2;

// A seeker of wind: a small whirl that bursts in a blast of wind on what it meets.
class WindSeeker : public Seeker {
public:
    static const ::Template* Template();

    void HandleCollision(Entity* entity) override;
    void OnDead() override;
    void PlaySeekerAudio() override;

    void CreateBurst(Vec2 at);

private:
    int audioCalls = 0;
};
