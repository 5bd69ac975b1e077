#pragma once

#include "attacks/projectiles/projectile.h"

class AudioSource;

// A boulder that swells in the hand, one step for each charge from `currentCharge` up to `maxCharge`, harmless until
// it is `released`. Thrown, it strikes the first it meets and bursts there, or where its flight ends, in a blast of
// earth that is the wider the more it swelled, and strikes hardest at full size.
class ExplodingBoulder : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/ExplodingBoulder"); }

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void ResetProjectile() override;

    int maxCharge = 10, currentCharge = 5;
    bool released = false;
    float minScale = 0.6f, maxScale = 1.25f;        // Of the sprite, empty and full.
    float minBurstScale = 2, maxBurstScale = 3.5f;  // Of the blast.

private:
    float ChargeShare() const;

    Ref<AudioSource> rumbleAudio;
    float shownScale = 0;
    bool armed = false, exploded = false;
};
