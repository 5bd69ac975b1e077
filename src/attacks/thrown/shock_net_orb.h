#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/timers/timer_id.h"
#include "engine/base/vector.h"

class Fields;
class Template;

// An orb of charged metal lobbed at a point. Once it has landed and waited `initDelay` (counted from its throw), it
// looses a lightning stream at each point of `targetLocList` in turn, `attackDelay` apart, and goes when they have
// had time to strike. Its spawner fills the list; with none it fires nothing and goes at once.
//
//     const auto orb = Instantiate<ShockNetOrb>(ShockNetOrb::Template(), {.position = from});
//     orb->SetSkillVars(skillCategory, skillID, 1);
//     orb->targetLocList = {a, b, c};
//     orb->ThrowToTargetVector(spot);
class ShockNetOrb : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    // The streams' record.
    void SetSkillVars(std::string_view givenCategory, std::string_view givenID, int givenLevel);

    std::vector<Vec2> targetLocList;
    float initDelay = 1;
    float attackDelay = 1;
    int atkHitCount = 5;
    float atkHitInterval = 0.1f;
    bool attackComplete = false;
    std::string skillCategory, skillID;
    int skillLevel = 1;

private:
    void FireNext();

    int attackStopwatchID = noTimer;
};
