#include "arcana/bases/dash_states.h"
#include "areaeffects/lightning/chained_dash_orb.h"
#include "core/collisions.h"
#include "core/entity/entity.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"  // IWYU pragma: keep (REGISTER_ARCANA declares the levels)
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Each dash leaves a post of lightning where it ends, and when the chain's time runs out every post looses a bolt
// back to the one before it, the more posts the harder. Spending the last charge in sight of the first post closes
// the figure at once. Three charges. Empowered, two more strikes a bolt.
class ChainedDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "ChainedDash";
    static constexpr int hitCount = 4;

    ChainedDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(3, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        const float chargesLeft = static_cast<float>(cooldownRef->chargeCount);
        chainStopwatch->SetDelay(1 + std::min(0.25f * chargesLeft, 1.0f));
        chainStopwatch->SetIsRunning(true);
        std::erase_if(*chainTransList, [](const Ref<SceneObject>& post) { return !post; });
        if (chainTransList->empty()) CreateChain(parent->AttackOrigin(), false);
        lastPosition = chainTransList->back()->Position();
    }

    void OnExit() override {
        BaseDashState::OnExit();
        if (!cooldownReady) return;
        const Vec2 attackPos = parent->AttackOrigin();
        CreateChain(attackPos, true);
        const Ref<SceneObject> first = chainTransList->empty() ? nullptr : chainTransList->front();
        if (!first) return;
        const Vec2 chainPos = first->Position();
        if (cooldownRef->chargeCount > 0 || chainTransList->size() <= 2 ||
            !Entity::HasLineOfSight(chainPos, attackPos, ChainedDashOrb::maxDistance,
                                    ChaosCollisions::layerUpperWallAndObst))
            return;
        lastPosition = attackPos;
        CreateChain(chainPos, true);
        chainStopwatch->SetIsRunning(false);
    }

private:
    void CreateChain(Vec2 position, bool withAttack) {
        currentChainedDashOrb = Place<ChainedDashOrb>(position);
        currentChainedDashOrb->createAttack = withAttack;
        currentChainedDashOrb->chainStopwatch = chainStopwatch;
        currentChainedDashOrb->parentChainList = chainTransList;
        currentChainedDashOrb->parentID = parent->playerID;
        if (withAttack) {
            currentChainedDashOrb->SetAttackVars(lastPosition, parent->skillCategory, skillID);
            const int count = hitCount + (IsEmpowered() ? 2 : 0) + static_cast<int>(chainTransList->size());
            ChainedDashOrb::SetHitCount(parent->playerID, std::min(count, 20));
        }
        chainTransList->push_back(&currentChainedDashOrb->Object());
        lastPosition = position;
    }

    Shared<Stopwatch> chainStopwatch = Shared<Stopwatch>::Make(1.0f);
    Shared<std::vector<Ref<SceneObject>>> chainTransList = Shared<std::vector<Ref<SceneObject>>>::Make();
    Ref<ChainedDashOrb> currentChainedDashOrb;
    Vec2 lastPosition;
};

REGISTER_ARCANA(ChainedDash);
