#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"

class AudioSource;
class Collider;
class EarthBurst;
class Fields;
class Sprite;
class Template;

NAMED_ENUM(BoulderType, Default, FistRight, FistUp, FistDown, Cube, Dodecahedron, FistLeft);

// A heavy rolling rock, which may take the shape of a fist or a cut stone. It rumbles as it flies and crumbles where
// it ends; empowered, its first hit, or its end if it hits nothing, raises a burst of earth.
class Boulder : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void ResetProjectile() override;

    // The left fist is the right one mirrored.
    void SetMode(BoulderType boulderType);
    void SetEmpowered(bool givenStatus);
    void CreateBurst(Collider& col) { RaiseBurst(&col); }

    std::vector<const Sprite*> sprites;  // One for each type up to the dodecahedron.
    bool playAudio = true;
    bool isEmpowered = false;

private:
    void RaiseBurst(Collider* col);

    Ref<AudioSource> earthLoopAudio;
    Ref<EarthBurst> currentEarthBurst;
    bool burstCreated = false, crumbled = false;
};
