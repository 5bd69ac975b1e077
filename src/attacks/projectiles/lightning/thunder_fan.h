#pragma once

#include "attacks/projectiles/projectile.h"

class LightningStream;

// A bolt of a fan of lightning that slows from its launch to a crawl. An empowered one, ending within reach and sight
// of its anchor, links back to it with a stream.
class ThunderFanProjectile : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/ThunderFanProjectile"); }

    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    int speedStopwatchID = -1;  // The creator's timer of the slow-down; without one it slows at once.
    float maxSpeed = 0;
    float minSpeed = 3;
    bool lerpSpeed = true;
    float maxDistance = 16;
    bool isEmpowered = false;
    Ref<SceneObject> empTrans;
    Ref<LightningStream> currentLS;

private:
    bool speedLerpComplete = false;
};
