#include "playtest/bot/bot.h"

#include "allies/npc/alerting_npc.h"
#include "allies/npc/museum/museum_npcs.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "engine/input/input_feed.h"
#include "engine/physics/physics.h"
#include "game/game_controller.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/orbs.h"
#include "rooms/destructibles/treasure_chest.h"
#include "ui/dialog/dialog_manager.h"

namespace {

using enum ControlType;

constexpr ControlType basicButton = Action3, interactButton = Action3, dashButton = Action1, confirmButton = Action1,
                      cancelButton = Action2;
constexpr ControlType spellButtons[] = {Action4, Action2, LeftBumper, RightBumper};
// What is worth walking up to and pressing the button at, the most wanted first.
constexpr std::string_view landmarks[] = {"NextLevelLoader", "MiniBossActivationCircle", "BossRoomEventHandler",
                                          "FinalBossRoomEventHandler", "EndingRoomEventHandler"};

}  // namespace

void ReleasePad() {
    InputFeed::VirtualPad().SetLeftStick({});
    for (ControlType button : {Action1, Action2, Action3, Action4, LeftBumper, RightBumper})
        InputFeed::VirtualPad().SetButton(button, false);
}

Bot::Bot(bool sweeps) : pad(InputFeed::VirtualPad()), sweeps(sweeps) {}

void Bot::Think() {
    ++frame;
    ReleasePad();
    player = GameController::ActivePlayer(0);
    if (!player || !player->isStarted || player->IsDead() || Time::Scale() == 0) return TapEvery(20, confirmButton);
    if (!player->IsAvailable()) return Listen();
    if (Evade()) return;
    // Someone heard out is not asked again. A way that a teleporter has carried the player off leads from elsewhere:
    // walking on along it would head straight back into the teleporter that the player came out of.
    if (frame % replanFrames == 1 || !goal || heard.Find(goal) || route.Lost(player->Position())) ChooseGoal();
    if (!goal) return;
    const Vec2 way = goal->Position() - player->Position();
    const bool inSight =
        !Physics::LineCast(player->Position(), goal->Position(), ChaosCollisions::layerUpperWallAndObst);
    if (fighting && inSight && way.Length() < spellRange) Cast();
    if (fighting && inSight && KeepsOffABoss(way)) return;
    if (way.Length() > reach || (fighting && !inSight)) return Walk();
    if (fighting) Steer(way.Normalized());
    TapEvery(6, fighting ? basicButton : interactButton);
}

// A boss or an exit's guard in the midst of a skill is let be: the bot backs off out of reach of its blows, casting,
// and closes in to cut at it again once it stands idle, walks or reels.
bool Bot::KeepsOffABoss(Vec2 way) {
    // A second or so at a time: a boss that goes from one skill to the next is still to be fought.
    constexpr float berth = 5;
    constexpr int longestBackOff = 75, leastCloseIn = 60;
    const Ref<Enemy> boss = goal->Get<Boss>() ? goal->Get<Enemy>() : goal->Get<MiniBoss>();
    if (!boss || way.Length() > berth || frame < closeInUntil) return false;
    for (std::string_view resting : {"Idle", "Ready", "Hurt", "Dead", "Intro", "Chase", "GoBack", "Run", "Regen"}) {
        if (boss->IsInState(resting)) return false;
    }
    if (lastBackOff < frame - 1) backOffFrom = frame;
    if (frame - backOffFrom > longestBackOff) {
        closeInUntil = frame + leastCloseIn;
        return false;
    }
    Vec2 away = -way.Normalized();
    const auto blocked = [&](Vec2 heading) {
        const Vec2 ahead = player->Position() + heading;
        return Physics::OverlapCircle(ahead, 0.4f, ChaosCollisions::layerAll) || Route::TouchesATeleporter(ahead);
    };
    if (blocked(away)) away = away.Perpendicular();
    if (blocked(away)) away = -away;
    if (blocked(away)) return false;
    lastBackOff = frame;
    pad.SetLeftStick(away);
    return true;
}

void Bot::TapEvery(int period, ControlType button) {
    if (frame % period == 0) pad.SetButton(button, true);
}

// A hostile hit box or shot within a step or two: the bot dashes straight away from it, or across the way of a shot
// that flies at it, and keeps running that way a moment.
bool Bot::Evade() {
    constexpr float threatRange = 2.4f;
    constexpr int evasionFrames = 12;
    // Between two escapes the bot stands its ground a while, or a hail of shots would keep it from ever closing in.
    constexpr int standGround = 36;
    if (frame < evadingUntil && !Route::TouchesATeleporter(player->Position() + evasion * 0.25f)) {
        pad.SetLeftStick(evasion);
        return true;
    }
    if (frame < evadingUntil + standGround) return false;
    static const LayerMask attacks = ChaosCollisions::layerAttack;
    Vec2 away;
    for (const Ref<Collider>& hitBox : Physics::OverlapCircleAll(player->Position(), threatRange, attacks)) {
        const Ref<Attack> attack = hitBox->Enabled() ? hitBox->GetInParents<Attack>() : nullptr;
        if (!attack || !attack->atkInfo || Contains(attack->atkInfo->skillCategory, "Player")) continue;
        const Vec2 from = player->Position() - hitBox->Position();
        away += from.Normalized() / std::max(from.Length(), 0.3f);
    }
    if (away == Vec2::Zero) return false;
    evasion = away.Normalized();
    if (Route::TouchesATeleporter(player->Position() + evasion) ||
        Physics::OverlapCircle(player->Position() + evasion, 0.3f, ChaosCollisions::layerAll))
        evasion = evasion.Perpendicular();
    if (Route::TouchesATeleporter(player->Position() + evasion)) return false;
    evadingUntil = frame + evasionFrames;
    pad.SetButton(dashButton, true);
    pad.SetLeftStick(evasion);
    return true;
}

// Hears a talk out to its end, and closes what a talk opened (a book, a chest) once there is nothing more to read.
void Bot::Listen() {
    if (const Ref<Npc> npc = goal ? goal->Get<Npc>() : nullptr; npc && npc->isSpeaking) heard[goal] = true;
    if (DialogManager::IsActive()) return TapEvery(20, confirmButton);
    TapEvery(40, cancelButton);
}

void Bot::Cast() {
    constexpr int period = 23;
    TapEvery(period, spellButtons[frame / period % std::size(spellButtons)]);
}

void Bot::Walk() {
    const Vec2 heading = route.Heading(player->Position());
    const Vec2 ahead = player->Position() + heading * 0.5f;
    Steer(heading == Vec2::Zero ? (goal->Position() - player->Position()).Normalized() : heading);
    if (Physics::OverlapCircle(ahead, 0.2f, ChaosCollisions::layerPit)) TapEvery(4, dashButton);
    if (Physics::OverlapCircle(ahead, 0.5f, ChaosCollisions::layerDestructible)) TapEvery(6, basicButton);
}

// Never a step onto a teleporter, which would carry the player away from the goal: a goal that lies beyond one, or
// that drifts towards one, as a drop pushed away from an exit does, is put off for a while.
void Bot::Steer(Vec2 direction) {
    constexpr float stepAhead = 0.25f;
    if (!Route::TouchesATeleporter(player->Position() + direction * stepAhead)) return pad.SetLeftStick(direction);
    Log::Info("{}: bot stops short of a teleporter on its way to {}", Time::Frame(), goal->Name());
    shunnedUntil[goal] = frame + 2 * replanFrames;
    goal = nullptr;
}

// A foe nearby, else a chest or a drop nearby, else someone to hear, else a landmark, else any foe at all.
void Bot::ChooseGoal() {
    ShunGoalIfFruitless();
    if (Pursue(NearestFoe(noticeRange), true, meleeRange, longestDetour)) return;
    if (Pursue(NearestOf<TreasureChest>([](TreasureChest& chest) { return !chest.opened && !chest.IsInState("Dead"); }),
               true, meleeRange, longestDetour))
        return;
    // An arcana only into a free slot: swapping drops the old one, to be taken again. A basic or a dash always swaps,
    // since its slot is never empty.
    const bool slotFree = player->GetEmptySkillSlot() >= 0;
    const auto takesAFreeSlot = [&](const SkillDrop& drop) {
        const Ref<Player::SkillState> skill = player->GetSkill(drop.skillID);
        return slotFree && !(skill && (skill->isBasic || skill->isDash));
    };
    if (Pursue(NearestOf<FloorDrop>([&](FloorDrop& drop) {
                   const auto* skillDrop = dynamic_cast<SkillDrop*>(&drop);
                   return drop.requireInteract && (!skillDrop || takesAFreeSlot(*skillDrop));
               }),
               false, touchRange, longestDetour))
        return;
    // A health orb waits for a player who is hurt; one that is badly hurt goes out of its way for it.
    constexpr float hurt = 0.7f, badlyHurt = 0.45f, longWay = 5 * noticeRange;
    const float healthLeft = player->health->HealthPercentage();
    const auto anyOrb = [](HealthPowerup&) { return true; };
    if (healthLeft < hurt && Pursue(NearestOf<HealthPowerup>(anyOrb), false, touchRange, longestDetour)) return;
    if (healthLeft < badlyHurt && Pursue(NearestOf<HealthPowerup>(anyOrb, longWay), false, touchRange, 2 * longWay))
        return;
    if (Pursue(NearestToHear(), false, talkRange)) return;
    if (sweeps && Pursue(NearestFoe(Math::Infinity), true, meleeRange)) return;
    const std::vector<Ref<Component>> components = Scenes::FindComponents<Component>();
    for (std::string_view landmark : landmarks) {
        for (const Ref<Component>& component : components) {
            if (component->ClassName() == landmark && component->Enabled() && Pursue(&component->Object(), false))
                return;
        }
    }
    if (!Pursue(NearestFoe(Math::Infinity), true, meleeRange) && std::exchange(goal, nullptr))
        Log::Info("{}: bot finds nothing more to do", Time::Frame());
}

// Heads for the target until within `range` of it, unless the walk there is longer than `longestWalk`.
bool Bot::Pursue(SceneObject* target, bool isFoe, float range, float longestWalk) {
    if (!target || IsShunned(*target)) return false;
    if (!route.Plan(player->Position(), target->Position(), range - 0.5f)) {
        if (target == goal) Log::Info("{}: bot finds no way to {}", Time::Frame(), target->Name());
        shunnedUntil[target] = frame + 2 * replanFrames;
        return false;
    }
    if (route.Length() > longestWalk) return false;
    if (std::exchange(goal, target) != target) {
        lastProgress = frame;
        Log::Info("{}: bot heads for {} at ({}, {}), {} units on foot", Time::Frame(), target->Name(),
                  target->Position().x, target->Position().y, route.Length());
    }
    fighting = isFoe;
    reach = range;
    return true;
}

// Progress is coming nearer than ever, or hurting it.
void Bot::ShunGoalIfFruitless() {
    if (!goal) return;
    const Ref<Entity> foe = goal->Get<Entity>();
    const float score =
        Distance(goal->Position(), player->Position()) + (foe ? foe->health->healthStat.CurrentValue() : 0);
    if (score < bestScore - 1 || frame - lastProgress <= replanFrames) {
        if (score < bestScore - 1) lastProgress = frame;
        bestScore = score;
    }
    if (frame - lastProgress <= patience) return;
    Log::Info("{}: bot gives up on {}, having come no nearer in {} frames", Time::Frame(), goal->Name(), patience);
    shunnedUntil[goal] = frame + shunFrames;
}

bool Bot::IsShunned(SceneObject& object) const {
    const int* until = shunnedUntil.Find(Ref(&object));
    return until && frame < *until;
}

// Whoever calls for the player's attention, nearest first; then the museum's guides who do not, such as the one who
// sends the players off, so that they speak last.
SceneObject* Bot::NearestToHear() const {
    SceneObject* nearest = nullptr;
    for (const bool calling : {true, false}) {
        float range = Math::Infinity;
        for (const Ref<Npc>& npc : Scenes::FindComponents<Npc>()) {
            if (!npc->Enabled() || heard.Find(Ref(&npc->Object())) || IsShunned(npc->Object())) continue;
            const Ref<AlertingNpc> alerting = Ref(dynamic_cast<AlertingNpc*>(npc.Get()));
            const bool wanted =
                calling ? alerting && alerting->AlertCanOpen : bool(dynamic_cast<MuseumNpc*>(npc.Get()));
            const float distance = Distance(npc->Position(), player->Position());
            if (wanted && distance < range) nearest = &npc->Object(), range = distance;
        }
        if (nearest) return nearest;
    }
    return nullptr;
}

template <class T>
SceneObject* Bot::NearestOf(const std::function<bool(T&)>& wanted, float range) const {
    SceneObject* nearest = nullptr;
    for (const Ref<T>& thing : Scenes::FindComponents<T>()) {
        if (!thing->Enabled() || IsShunned(thing->Object()) || !wanted(*thing)) continue;
        const float distance = Distance(thing->Position(), player->Position());
        if (distance < range) nearest = &thing->Object(), range = distance;
    }
    return nearest;
}

SceneObject* Bot::NearestFoe(float range) const {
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
