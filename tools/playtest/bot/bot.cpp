// Two players that touch nothing but the virtual gamepad: one that tries to get on, and one that mashes.

#include "core/collisions.h"
#include "core/combat/health.h"
#include "engine/input/input_feed.h"
#include "engine/physics/physics.h"
#include "game/game_controller.h"
#include "player/player.h"
#include "playtest/bot/route.h"
#include "playtest/script.h"

namespace {

using enum ControlType;

constexpr ControlType basicButton = Action3, interactButton = Action3, dashButton = Action1, confirmButton = Action1;
constexpr ControlType spellButtons[] = {Action4, Action2, LeftBumper, RightBumper};
// What is worth walking up to and pressing the button at, the most wanted first.
constexpr std::string_view landmarks[] = {"NextLevelLoader", "MiniBossActivationCircle", "BossRoomEventHandler"};

void ReleasePad() {
    InputFeed::VirtualPad().SetLeftStick({});
    for (ControlType button : {Action1, Action2, Action3, Action4, LeftBumper, RightBumper})
        InputFeed::VirtualPad().SetButton(button, false);
}

class Bot {
public:
    // Sets the pad for the next frame.
    void Think() {
        ++frame;
        ReleasePad();
        player = GameController::ActivePlayer(0);
        if (!player || !player->isStarted || player->IsDead() || !player->IsAvailable() || Time::Scale() == 0) {
            return TapEvery(20, confirmButton);
        }
        if (frame % replanFrames == 1 || !goal) ChooseGoal();
        if (!goal) return;
        const Vec2 way = goal->Position() - player->Position();
        const bool inSight =
            !Physics::LineCast(player->Position(), goal->Position(), ChaosCollisions::layerUpperWallAndObst);
        if (fighting && inSight && way.Length() < spellRange) Cast();
        if (way.Length() > (fighting ? meleeRange : touchRange) || (fighting && !inSight)) return Walk();
        if (fighting) pad.SetLeftStick(way.Normalized());
        TapEvery(6, fighting ? basicButton : interactButton);
    }

private:
    static constexpr int replanFrames = 30, patience = 900, shunFrames = 1800;
    static constexpr float meleeRange = 2, spellRange = 6, touchRange = 1.2f, noticeRange = 12;

    void TapEvery(int period, ControlType button) {
        if (frame % period == 0) pad.SetButton(button, true);
    }

    void Cast() {
        constexpr int period = 23;
        TapEvery(period, spellButtons[frame / period % std::size(spellButtons)]);
    }

    void Walk() {
        const Vec2 heading = route.Heading(player->Position());
        const Vec2 ahead = player->Position() + heading * 0.5f;
        pad.SetLeftStick(heading == Vec2::Zero ? (goal->Position() - player->Position()).Normalized() : heading);
        if (Physics::OverlapCircle(ahead, 0.2f, ChaosCollisions::layerPit)) TapEvery(4, dashButton);
        if (Physics::OverlapCircle(ahead, 0.5f, ChaosCollisions::layerDestructible)) TapEvery(6, basicButton);
    }

    // A foe nearby, else a landmark, else any foe at all.
    void ChooseGoal() {
        ShunGoalIfFruitless();
        if (Pursue(NearestFoe(noticeRange), true)) return;
        const std::vector<Ref<Component>> components = Scenes::FindComponents<Component>();
        for (std::string_view landmark : landmarks) {
            for (const Ref<Component>& component : components) {
                if (component->ClassName() == landmark && component->Enabled() && Pursue(&component->Object(), false))
                    return;
            }
        }
        if (!Pursue(NearestFoe(Math::Infinity), true)) goal = nullptr;
    }

    bool Pursue(SceneObject* target, bool isFoe) {
        if (!target || IsShunned(*target)) return false;
        if (!route.Plan(player->Position(), target->Position(), isFoe ? meleeRange - 0.5f : touchRange - 0.3f)) {
            shunnedUntil[target] = frame + 2 * replanFrames;
            return false;
        }
        if (std::exchange(goal, target) != target) lastProgress = frame;
        fighting = isFoe;
        return true;
    }

    // Progress is coming nearer than ever, or hurting it.
    void ShunGoalIfFruitless() {
        if (!goal) return;
        const Ref<Entity> foe = goal->Get<Entity>();
        const float score =
            Distance(goal->Position(), player->Position()) + (foe ? foe->health->healthStat.CurrentValue() : 0);
        if (score < bestScore - 1 || frame - lastProgress <= replanFrames) {
            if (score < bestScore - 1) lastProgress = frame;
            bestScore = score;
        }
        if (frame - lastProgress > patience) shunnedUntil[goal] = frame + shunFrames;
    }

    bool IsShunned(SceneObject& object) const {
        const int* until = shunnedUntil.Find(Ref(&object));
        return until && frame < *until;
    }

    SceneObject* NearestFoe(float range) const {
        SceneObject* nearest = nullptr;
        for (const GameController::Objects* list : {&GameController::bosses, &GameController::enemies}) {
            for (const Ref<SceneObject>& object : *list) {
                const Ref<Entity> foe = object && object->IsActive() ? object->Get<Entity>() : nullptr;
                if (!foe || !foe->health || foe->IsInState("Dead") || IsShunned(*object)) continue;
                const float distance = Distance(object->Position(), player->Position());
                if (distance < range) nearest = object, range = distance;
            }
        }
        return nearest;
    }

    InputDevice& pad = InputFeed::VirtualPad();
    int frame = 0;
    Ref<Player> player;
    Route route;
    Ref<SceneObject> goal;
    bool fighting = false;
    float bestScore = Math::Infinity;
    int lastProgress = 0;
    OrderedMap<Ref<SceneObject>, int> shunnedUntil;
};

}  // namespace

PLAYTEST_COMMAND("bot") {
    bool leftScene = false;
    Referable listener;
    Scenes::Loaded().Add(&listener, [&] { leftScene = true; });
    Bot bot;
    Script::RunUntil([&] { return leftScene || (bot.Think(), false); }, words.Int());
    ReleasePad();
}

// mash N: N frames of random input.
PLAYTEST_COMMAND("mash") {
    constexpr ControlType buttons[] = {Action1, Action2, Action3, Action4, LeftBumper, RightBumper};
    Rng dice(Random::Looks().Next());
    for (int frames = words.Int(); frames > 0; --frames) {
        if (dice.Range(0, 20) == 0) InputFeed::VirtualPad().SetLeftStick(dice.InsideUnitCircle() * 1.5f);
        if (dice.Range(0, 3) == 0) InputFeed::VirtualPad().SetButton(dice.Pick(buttons), dice.Range(0, 2) == 0);
        Script::RunFrames(1);
    }
    ReleasePad();
}
