#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/entity/target_info.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class SceneObject;
class Template;
class VinePull;

// A seed that strikes nothing in flight; where its flight ends it sprouts a vine to every foe within reach and in
// sight, which strikes it and hauls it in.
class VinePullProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void ResetProjectile() override;

    void FindTargets();

    static constexpr float reachRange = 4.25f;

    Ref<SceneObject> curTargetTrans;
    Vec2 curTargetPos;
    Ref<VinePull> curVine;
    Ref<SceneObject> parentTrans;  // Where the vines grow from; the seed itself unless the creator says otherwise.
    Vec2 moveVec;                  // The aim, which the vines keep as their pull.
    std::string vineSkillCat, vineSkillID;
    int vineSkillLevel = 1;
    bool empowered = false;
    bool activated = false;
    bool targetFound = false;
    const ObjectList* targetList = nullptr;
    ObjectList curTargets;
};
