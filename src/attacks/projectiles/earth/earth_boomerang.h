#pragma once

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"

// A tumbling boulder that flies out through foes, turns at the end of its flight and rolls back to `parentTrans`,
// striking again on the way. The ultimate's is larger and crushes the shots it meets.
class EarthBoomerang : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/EarthBoomerang"); }

    void Start() override;
    void Update() override;
    void ResetProjectile() override;

    Ref<SceneObject> parentTrans;  // What it comes back to.
    bool isUltimate = false;
    float ultimateScale = 1.6f;

protected:
    void HandleBoomerang() override;
    void OnBoomerangReturn() override;

private:
    SoundLoop rollAudio{"EarthLoop"};
    bool crumbled = false;
};
