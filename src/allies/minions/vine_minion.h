#pragma once

#include "allies/minions/basic_minion.h"
#include "engine/base/vector.h"

class Fields;
class Template;

// A thorny vine that roots where it is summoned and lashes at whatever comes within its reach. It never walks, and is
// never brought back to its owner's side.
class VineMinion : public BasicMinion {
public:
    class VineSpawnState;
    class VineIdleState;
    class VineAttackState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    bool HandleTeleportToPlayer(Vec2, bool) override { return false; }

    std::string attackSkillID;  // The row of its lash.

protected:
    void InitFSM() override;
};
