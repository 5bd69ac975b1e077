#include "playtest/bot/bot.h"

#include "allies/npc/alerting_npc.h"
#include "allies/npc/museum/museum_npcs.h"
#include "allies/npc/npc.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/mini_boss.h"
#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/flow/next_level_loader.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "playtest/bot/route.h"
#include "playtest/script.h"
#include "relics/inventory.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/orbs.h"
#include "relics/stores/heal_stand.h"
#include "relics/wallet.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/survival/enemy_factory.h"
#include "rooms/survival/survival_room.h"
#include "ui/dialog/dialog_manager.h"

namespace {

using enum ControlType;

// What is worth walking up to and pressing the button at, the most wanted first.
constexpr std::string_view landmarks[] = {"NextLevelLoader", "MiniBossActivationCircle", "BossRoomEventHandler",
                                          "FinalBossRoomEventHandler", "EndingRoomEventHandler"};

}  // namespace

void ReleasePad() {
    for (InputDevice* pad : {&InputFeed::VirtualPad(), PluggedSecondPad()}) {
        if (!pad) continue;
        pad->SetLeftStick({});
        for (ControlType button : {Action1, Action2, Action3, Action4, LeftBumper, RightBumper})
            pad->SetButton(button, false);
    }
}

namespace {

std::vector<Ref<Health>> keptFromHarm;

}  // namespace

void KeepFromHarm(Health& health, bool kept) {
    // A room or a round (a boss's arena, the end of a duel) may clear the flag, so each hit sets it again.
    health.takeDamageEnterHandlers.RemoveAll(&health);
    if (kept)
        health.takeDamageEnterHandlers.Add(
            &health, [&health] { health.invulnerable = true, health.showInvulnerableMsg = false; });
    health.invulnerable = kept;
    std::erase_if(keptFromHarm, [&](const Ref<Health>& each) { return !each || each.Get() == &health; });
    if (kept) keptFromHarm.emplace_back(&health);
}

bool IsKeptFromHarm(const Health& health) {
    return std::ranges::any_of(keptFromHarm, [&](const Ref<Health>& each) { return each.Get() == &health; });
}

namespace {

// The player that this device's pad drives: the first, but on a guest its own, the second; the first there is the
// host's.
Player* OwnPlayer() {
    for (Player* each : Roster::LivePlayers()) {
        if (each->IsLocal()) return each;
    }
    return nullptr;
}

}  // namespace

Bot::Bot(bool sweeps) : pad(InputFeed::VirtualPad()), sweeps(sweeps) {}

// A cast goes the way that the stick points, unless the aim assist turns it to a foe: in the frame of a cast the stick
// points at what the bot casts at, as a player who aims by hand turns to her foe, but for a dash, which goes its own
// way.
void Bot::Think() {
    castAt.reset();
    dashed = false;
    Decide();
    if (castAt && !dashed && player) pad.SetLeftStick((*castAt - player->Position()).Normalized());
}

void Bot::Decide() {
    ++frame;
    ReleasePad();
    player = OwnPlayer();
    if (!player || !player->isStarted || player->IsDead() || Time::Scale() == 0) return TapEvery(20, confirmButton);
    Accompany();
    NoteHurt();
    NoteStandingStill();
    LetBeWhatHoldsItStill();
    // No step, dash or blow carries the player this far in a frame.
    constexpr float leap = 6;
    if (Distance(player->Position(), lastPosition) > leap) teleportedFrom = lastPosition;
    lastPosition = player->Position();
    if (!player->IsAvailable()) return Listen();
    fearless = IsKeptFromHarm(*player->health);
    if (!fearless && Evade()) return;
    // A goal next to the teleporter that carried the player off, as a drop that lies by one or an exit room's chest
    // between its two return teleporters, would only lead back into it: it is let be for longer than the walk back
    // takes, so that the bot goes on by the way out instead.
    constexpr float besideTheTeleporter = 4.5f;
    if (teleportedFrom && goal && Distance(goal->Position(), *teleportedFrom) < besideTheTeleporter) {
        Log::Info("{}: bot lets {} be, which lies by a teleporter", Time::Frame(), goal->Name());
        shunnedUntil[goal] = frame + 4 * shunFrames;
    }
    teleportedFrom.reset();
    // Someone heard out is not asked again. A way that a teleporter has carried the player off leads from elsewhere:
    // walking on along it would head straight back into the teleporter that the player came out of.
    if (frame % replanFrames == 1 || !goal || heard.Find(goal) || route.Lost(player->Position())) ChooseGoal();
    if (!goal) return;
    const Vec2 way = goal->Position() - player->Position();
    const bool inSight =
        !Physics::LineCast(player->Position(), goal->Position(), ChaosCollisions::layerUpperWallAndObst);
    // A boss still rising for her fight is not yet to be fought.
    const bool awaited = fighting && goal->Get<Boss>() && goal->Get<Entity>()->IsInState("Intro");
    if (fighting && inSight && !awaited && way.Length() < spellRange) Cast(goal->Position());
    if (StepsRoundABoss(way)) return;
    if (fighting && !fearless && KeepsOffABoss()) return;
    if (way.Length() > reach || (fighting && !inSight)) return Walk();
    if (fighting) CloseIn(way);
    // A blow roots the player where it stands: not in the way of a shot.
    if (fighting && !fearless && !KeepsOutOfShots(Vec2::Zero)) return;
    TapEvery(6, fighting ? basicButton : interactButton);
}

// A player that stays within a unit of one spot for a minute of game time has got stuck, whatever it is after: a soak
// counts these lines.
void Bot::NoteStandingStill() {
    constexpr float aside = 1, longest = 60;
    if (Distance(player->Position(), stillAt) > aside) {
        stillAt = player->Position();
        stillFor = 0;
        return;
    }
    const float before = stillFor;
    if (before == 0) stillSince = Time::Frame();
    stillFor += Time::Delta();
    if (stillFor > longestStill) longestStill = stillFor, longestStillFrom = stillSince, longestStillAt = stillAt;
    if (before < longest && stillFor >= longest)
        Log::Info("{}: bot has stood still at ({}, {}) for {} s, after {}", Time::Frame(), stillAt.x, stillAt.y,
                  longest, goal ? goal->Name() : "nothing");
}

// Whatever keeps it from taking its goal, a player that stands within a unit of one spot for as long as the bot's
// patience lasts, after the same goal and no foe, is held up there: it lets that goal be for a while, as one that it
// comes no nearer to. The time that it stood there before, as in a fight, counts for nothing.
void Bot::LetBeWhatHoldsItStill() {
    constexpr float heldUp = static_cast<float>(patience) / 60;
    if (goal != stillAfter || fighting || stillFor < stillWhenTakenUp) stillAfter = goal, stillWhenTakenUp = stillFor;
    if (!goal || fighting || stillFor - stillWhenTakenUp < heldUp) return;
    Log::Info("{}: bot lets {} be, having stood still by it for {:.0f} s", Time::Frame(), goal->Name(),
              stillFor - stillWhenTakenUp);
    shunnedUntil[goal] = frame + shunFrames;
    goal = nullptr;
}

void Bot::ReportStandingStill() const {
    Log::Info("{}: bot stood still for {:.1f} s at most, from frame {} at ({}, {})", Time::Frame(), longestStill,
              longestStillFrom, longestStillAt.x, longestStillAt.y);
}

// Within reach, it steps up to a foe and cuts at it, the aim finding the foe by itself. A boss or an exit's guard fills
// more of the floor than its feet: the bot stops once her hurt box is within a blow, rather than walk on into her.
void Bot::CloseIn(Vec2 way) {
    constexpr float blow = 0.8f;
    const Ref<Enemy> foe = goal->Get<Boss>() ? goal->Get<Enemy>() : Ref<Enemy>(goal->Get<MiniBoss>());
    const auto withinABlow = [&] {
        return std::ranges::any_of(
            Physics::OverlapCircleAll(player->Position(), blow, ChaosCollisions::layerEnemy),
            [&](const Ref<Collider>& hurtBox) { return hurtBox->GetInParents<Enemy>().Get() == foe.Get(); });
    };
    if (!foe || !withinABlow()) Steer(way.Normalized());
}

// A boss or an exit's guard in the midst of a skill is circled at the edge of spell range, whether or not it is the
// foe that the bot is after: moving across her line steps out of the way of what she aims at the player, as dashes,
// leaps, fans of shots and the waves after a leap are, and the bot casts all the while. During her ultimate, a rain
// over the middle of her room, it circles wider. Once she stands idle, walks or reels, it closes in to cut at her
// again, and it does so anyway after a while, for a boss that goes from one skill to the next is still to be fought.
bool Bot::KeepsOffABoss() {
    constexpr float berth = 5.5f, ultimateBerth = 8.5f, lookout = 10;
    constexpr int longestCircling = 360, leastCloseIn = 60;
    const Ref<Enemy> boss = BusyBossNear(lookout);
    if (!boss || frame < closeInUntil) return false;
    if (lastCircled < frame - 1) circlingSince = frame;
    if (frame - circlingSince > longestCircling) {
        closeInUntil = frame + leastCloseIn;
        return false;
    }
    const Vec2 way = boss->Position() - player->Position();
    const Ref<Boss> fullBoss = boss->Get<Boss>();
    const bool ultimate = fullBoss && fullBoss->bossUltimateState && fullBoss->bossUltimateState->isUltimate &&
                          fullBoss->bossUltimateState->IsCurrent();
    const float radius = ultimate ? ultimateBerth : berth, distance = way.Length();
    const Vec2 out = -way.Normalized();
    // Out or in, towards the ring that it keeps to.
    const Vec2 toRing = out * Math::Clamp((radius - distance) / 2, -1.0f, 1.0f);
    const auto blocked = [&](Vec2 heading) {
        const Vec2 ahead = player->Position() + heading;
        return Physics::OverlapCircle(ahead, 0.4f, ChaosCollisions::layerAll) || Route::TouchesATeleporter(ahead);
    };
    // A boss who crosses her room runs through the player's spot, trailing weaving shots: the bot gets as far aside
    // from her line as it can.
    Vec2 across = out.Perpendicular();
    const bool crossing = fullBoss && boss->IsInState("DragonLine");
    if (crossing) {
        const Vec2 line = (fullBoss->stageCenter - boss->Position()).Normalized();
        across = line.Perpendicular() * (Cross(line, player->Position() - boss->Position()) >= 0 ? 1.0f : -1.0f);
    }
    const auto along = [&](float side) { return crossing ? across : (across * side + toRing).Normalized(); };
    Vec2 heading = along(circling);
    if (blocked(heading)) {
        circling = -circling;
        heading = along(circling);
    }
    if (blocked(heading)) heading = toRing == Vec2::Zero ? -out : toRing.Normalized();
    if (blocked(heading)) return false;
    // Circling crosses the spokes of a ring of shots: the bot keeps out of their ways, the other way round, straight
    // out along the gap that it stands in, or standing there.
    if (!crossing && !KeepsOutOfShots(heading)) {
        for (const Vec2 other : {along(-circling), out, Vec2::Zero}) {
            if ((other != Vec2::Zero && blocked(other)) || !KeepsOutOfShots(other)) continue;
            if (other == along(-circling)) circling = -circling;
            heading = other;
            break;
        }
    }
    // Once in each skill, and again whenever she comes within a kick: a dash across her line, before her blows land.
    constexpr float closeCall = 3;
    const std::string& skill = boss->fsm->CurrentStateName();
    const bool fresh = skill != bossSkill;
    bossSkill = skill;
    if (heading != Vec2::Zero && KeepsOutOfShots(heading) &&
        (fresh || (distance < closeCall && frame >= evadingUntil + dodgePause))) {
        evasion = heading;
        evadingUntil = frame + evasionFrames;
        pad.SetButton(dashButton, true);
        dashed = true;
    }
    lastCircled = frame;
    pad.SetLeftStick(heading);
    if (distance < spellRange) Cast(boss->Position());
    return true;
}

// A fearless bot fights a boss at her side, where a long fight, as with the last warden's first form that stands in
// the middle of her hall, keeps it within a unit of one spot for minutes while her health falls; a player shifts about
// her. After half a minute at one spot it steps round her, casting as it goes, so that a minute at one spot still
// tells of a player held up rather than of a long fight. A fight that makes no progress it lets be after fifteen
// seconds anyway.
bool Bot::StepsRoundABoss(Vec2 way) {
    constexpr float after = 30;
    constexpr int stepFrames = 40;
    if (frame < steppingRoundUntil) {
        pad.SetLeftStick(steppingRound);
        return true;
    }
    if (!fearless || !fighting || stillFor < after || !(goal->Get<Boss>() || goal->Get<MiniBoss>())) return false;
    steppingRound = way.Perpendicular().Normalized();
    if (Physics::OverlapCircle(player->Position() + steppingRound * 1.5f, 0.4f, ChaosCollisions::layerAll))
        steppingRound = -steppingRound;
    steppingRoundUntil = frame + stepFrames;
    pad.SetLeftStick(steppingRound);
    return true;
}

// A boss or an exit's guard within reach and sight, in the midst of a skill: the foe that the bot is after first.
Ref<Enemy> Bot::BusyBossNear(float range) const {
    const auto busy = [&](SceneObject* object) -> Ref<Enemy> {
        const Ref<Enemy> boss = !object               ? nullptr
                                : object->Get<Boss>() ? object->Get<Enemy>()
                                                      : Ref<Enemy>(object->Get<MiniBoss>());
        if (!boss || !boss->Object().IsActive() || Distance(boss->Position(), player->Position()) > range)
            return nullptr;
        for (std::string_view resting : {"Idle", "Ready", "Hurt", "Dead", "Intro", "Chase", "GoBack", "Run", "Regen"}) {
            if (boss->IsInState(resting)) return nullptr;
        }
        const bool inSight =
            !Physics::LineCast(player->Position(), boss->Position(), ChaosCollisions::layerUpperWallAndObst);
        return inSight ? boss : nullptr;
    };
    if (const Ref<Enemy> boss = busy(goal.Get())) return boss;
    for (const Roster::Objects* list : {&Roster::bosses, &Roster::enemies}) {
        for (const Ref<SceneObject>& object : *list) {
            if (const Ref<Enemy> boss = object && object.Get() != goal.Get() ? busy(object.Get()) : nullptr)
                return boss;
        }
    }
    return nullptr;
}

// Logs each blow that the player takes and what dealt it, to tell afterwards what a fight was lost to.
void Bot::NoteHurt() {
    const int health = player->health->CurrentHealthValue();
    const Ref<Entity> foe = goal && fighting ? goal->Get<Entity>() : nullptr;
    if (health < lastHealth && player->health->lastAttack) {
        const AttackInfo& blow = *player->health->lastAttack;
        Log::Info("{}: bot takes {} from {} {}, {} left; {} has {}", Time::Frame(), lastHealth - health, blow.attacker,
                  blow.skillID, health, foe ? foe->Name() : "no foe",
                  foe && foe->health ? foe->health->CurrentHealthValue() : 0);
        // A foe let be for coming no nearer that strikes the player is within reach after all: it is fought again,
        // where the bot would otherwise stand and take its blows.
        if (blow.entity && IsShunned(blow.entity->Object())) {
            shunnedUntil[Ref(&blow.entity->Object())] = frame;
            Log::Info("{}: bot turns on {}, which strikes it", Time::Frame(), blow.entity->Object().Name());
        }
    }
    lastHealth = health;
}

void Bot::TapEvery(int period, ControlType button) {
    if (frame % period == 0) pad.SetButton(button, true);
}

// Hears a talk out to its end, and closes what a talk opened (a book, a chest) once there is nothing more to read.
void Bot::Listen() {
    if (const Ref<Npc> npc = goal ? goal->Get<Npc>() : nullptr; npc && npc->isSpeaking) heard[goal] = true;
    if (DialogManager::IsActive()) return TapEvery(20, confirmButton);
    TapEvery(40, cancelButton);
}

// The first arcana that is ready, a few frames after the last: a cast held back by a cooldown wastes no time.
// The ultimate goes out with the signature arcana once the meter is full.
void Bot::Cast(Vec2 at) {
    constexpr int firstSpellSlot = 2, pause = 8;
    // A cast roots the player as a blow does.
    if (frame < nextCast || (!fearless && !KeepsOutOfShots(Vec2::Zero))) return;
    for (int slot = firstSpellSlot; slot < Player::maxSkillCount; ++slot) {
        const Ref<Player::SkillState>& skill = player->assignedSkills[slot];
        if (!skill || !skill->IsReady()) continue;
        pad.SetButton(spellButtons[slot - firstSpellSlot], true);
        castAt = at;
        nextCast = frame + pause;
        return;
    }
}

void Bot::Walk() {
    const Vec2 heading = route.Heading(player->Position());
    Steer(heading == Vec2::Zero ? (goal->Position() - player->Position()).Normalized() : heading);
    ClearTheWay(pad, player->Position(), heading);
}

// A pit on the way is crossed at a dash, and what stands in it that can be smashed is cut down.
void Bot::ClearTheWay(InputDevice& walker, Vec2 position, Vec2 heading) {
    const Vec2 ahead = position + heading * 0.5f;
    if (frame % 4 == 0 && Physics::OverlapCircle(ahead, 0.2f, ChaosCollisions::layerPit)) {
        walker.SetButton(dashButton, true);
        if (&walker == &pad) dashed = true;
    }
    if (frame % 6 == 0 && Physics::OverlapCircle(ahead, 0.5f, ChaosCollisions::layerDestructible))
        walker.SetButton(basicButton, true);
}

// Never a step onto a teleporter, which would carry the player away from the goal: a goal that lies beyond one, or
// that drifts towards one, as a drop pushed away from an exit does, is put off for a while.
void Bot::Steer(Vec2 direction) {
    constexpr float stepAhead = 0.25f;
    // A step into the way of a foe's shot waits until it has passed, half a second at most, so that a stream of them
    // does not hold the bot for good.
    constexpr int longestHeldBack = 30;
    if (!fearless && !KeepsOutOfShots(direction) && KeepsOutOfShots(Vec2::Zero)) {
        if (heldBackSince < 0) heldBackSince = frame;
        if (frame - heldBackSince < longestHeldBack) return;
    } else {
        heldBackSince = -1;
    }
    if (!Route::TouchesATeleporter(player->Position() + direction * stepAhead)) return pad.SetLeftStick(direction);
    Log::Info("{}: bot stops short of a teleporter on its way to {}", Time::Frame(), goal->Name());
    shunnedUntil[goal] = frame + 2 * replanFrames;
    goal = nullptr;
}

// A foe nearby, else a chest or a drop nearby, else someone to hear, else a landmark, else any foe at all.
void Bot::ChooseGoal() {
    ShunGoalIfFruitless();
    // A boss whose fight has begun is fought wherever she goes: walking off to the middle of her room would only
    // meet what she sends there.
    if (Pursue(BossInTheFight(), true, meleeRange)) return;
    // In the duel after a boss the partner is the foe, and the way on opens only once one of the two is down.
    if (Pursue(DuellingPartner(), true, meleeRange)) return;
    if (Pursue(NearestFoe(noticeRange), true, meleeRange, longestDetour)) return;
    if (Pursue(NearestOf<TreasureChest>([](TreasureChest& chest) { return !chest.opened && !chest.IsInState("Dead"); }),
               true, meleeRange, longestDetour))
        return;
    // An arcana only into a free slot: swapping drops the old one, to be taken again. A basic or a dash always swaps,
    // since its slot is never empty. A relic likewise only while there is room for it: with every place taken, the
    // first relic held goes to the floor at the player's feet, and taking that back drops the next, for ever.
    // One that the player holds already goes back to the floor as it is taken, to be taken again, unless it empowers
    // the one held; a relic that the player holds does not offer itself at all.
    const bool slotFree = player->GetEmptySkillSlot() >= 0;
    const auto takesAFreeSlot = [&](const SkillDrop& drop) {
        const Ref<Player::SkillState> skill = player->GetSkill(drop.skillID);
        const bool heldAlready = player->HasSkill(drop.skillID) && !drop.isEmpowered && !drop.isSignature;
        return slotFree && !heldAlready && !(skill && (skill->isBasic || skill->isDash));
    };
    const bool relicRoom = !player->inventory->IsFull();
    const auto takesRoom = [&](const ItemDrop& drop) {
        return relicRoom && !player->inventory->ContainsItem(drop.itemID);
    };
    if (Pursue(NearestOf<FloorDrop>([&](FloorDrop& drop) {
                   if (!drop.requireInteract) return false;
                   if (const auto* arcana = dynamic_cast<SkillDrop*>(&drop)) return takesAFreeSlot(*arcana);
                   const auto* relic = dynamic_cast<ItemDrop*>(&drop);
                   return relic ? takesRoom(*relic) : relicRoom;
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
    // A potion from a store once the player has lost more than it gives back and there is gold for it, however far
    // the stand: a player who means to reach the boss heals before the way on.
    if (Pursue(PotionWorthBuying(), false)) return;
    if (Pursue(NearestToHear(), false, talkRange)) return;
    // A locked room's gates may shut before its first foes come: there is no way out to look for until it is won.
    if (LockedIn()) {
        SceneObject* const foe = NearestFoe(Math::Infinity);
        if (Pursue(foe, true, meleeRange)) return;
        // A foe charmed to the player's side keeps the gates shut as long as its charm, which the cloud's is for five
        // minutes; a blow reaches it as any other.
        if (Pursue(NearestCharmed(), true, meleeRange)) return;
        if (std::exchange(goal, nullptr)) {
            Log::Info("{}: bot waits in a locked room for its foes", Time::Frame());
            // One that it cannot walk to, or that its room still counts though it is no foe, would keep it waiting
            // for good: the log says which and where.
            if (foe)
                Log::Info("{}: bot finds no way to {} at ({}, {}) from ({}, {})", Time::Frame(), foe->Name(),
                          foe->Position().x, foe->Position().y, player->Position().x, player->Position().y);
            NoteWhatKeepsTheRoomLocked();
        }
        return;
    }
    if (sweeps && Pursue(NearestFoe(Math::Infinity), true, meleeRange)) return;
    // The town's door home leads back, not on.
    const auto leadsHome = [](const Component& component) {
        const auto* loader = dynamic_cast<const NextLevelLoader*>(&component);
        return loader && loader->nextLevelName == "PlayerRoom";
    };
    const std::vector<Ref<Component>> components = Scenes::FindComponents<Component>();
    for (std::string_view landmark : landmarks) {
        for (const Ref<Component>& component : components) {
            if (component->ClassName() == landmark && component->Enabled() && !leadsHome(*component) &&
                Pursue(&component->Object(), false))
                return;
        }
    }
    if (!Pursue(NearestFoe(Math::Infinity), true, meleeRange) && std::exchange(goal, nullptr))
        Log::Info("{}: bot finds nothing more to do", Time::Frame());
}

// A second player on this device walks after the first by a short way round, as a friend beside it would, so that the
// two share the screen; it does nothing else but dash over the pits and smash through what the way leads over, as the
// first does. Left at a pit's brink, it would hold the first on the leash of the shared view.
void Bot::Accompany() {
    InputDevice* const secondPad = PluggedSecondPad();
    Player* const partner = Roster::ActivePlayer(1);
    if (!secondPad || !partner || partner == player.Get() || !partner->isStarted || !partner->IsAvailable()) return;
    constexpr float keepWithin = 3;
    const Vec2 from = partner->Position();
    if (Distance(from, player->Position()) < keepWithin) return;
    if (frame % replanFrames == 1 || partnerRoute.Lost(from))
        partnerRoute.Plan(from, player->Position(), keepWithin - 1);
    const Vec2 heading = partnerRoute.Heading(from);
    secondPad->SetLeftStick(heading == Vec2::Zero ? (player->Position() - from).Normalized() : heading);
    ClearTheWay(*secondPad, from, heading);
}

void Bot::NoteWhatKeepsTheRoomLocked() const {
    for (const Ref<SurvivalRoom>& room : Scenes::FindComponents<SurvivalRoom>()) {
        if (!room->triggered || room->roomCleared) continue;
        for (const Ref<EnemyFactory>& factory : room->enemyFactories) {
            if (!factory || factory->AllEnemiesCleared()) continue;
            Log::Info("{}: {} waits on its spawner of {}: {} cycles, {}spawning{}", Time::Frame(), room->Name(),
                      factory->enemyTemplateKey, factory->currentSpawnCycle, factory->spawning ? "" : "not ",
                      factory->awaitsHostPlan ? ", awaiting the host's plan" : "");
            for (const Ref<Enemy>& enemy : *factory->spawnedEnemies) {
                if (!enemy) continue;
                Log::Info("{}:   {} at ({}, {}) in {}, {} health, {}", Time::Frame(), enemy->Name(),
                          enemy->Position().x, enemy->Position().y,
                          enemy->fsm ? enemy->fsm->CurrentStateName() : "no state",
                          enemy->health ? enemy->health->CurrentHealthValue() : 0,
                          enemy->Object().IsActive() ? "active" : "inactive");
            }
        }
    }
}

bool Bot::LockedIn() const {
    return std::ranges::any_of(Scenes::FindComponents<SurvivalRoom>(),
                               [](const Ref<SurvivalRoom>& room) { return room->triggered && !room->roomCleared; });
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
        // Measured afresh: the last goal's best, as a foe that fell nearly dead at its feet, would leave the next a
        // score that it never comes below, should the first look at it come too late to take its own. But one taken
        // up again just after it was left, as two that the bot turns between at each look, goes on from its own
        // measure: turning to and fro must not keep either from ever being let be.
        if (const Progress* known = progress.Find(goal); !known || frame - known->lastLook > 2 * replanFrames)
            progress[goal] = {.since = frame, .lastLook = frame};
        Log::Info("{}: bot heads for {} at ({}, {}), {} units on foot", Time::Frame(), target->Name(),
                  target->Position().x, target->Position().y, route.Length());
    }
    fighting = isFoe;
    reach = range;
    return true;
}

// Progress is coming nearer than ever, or hurting it: wearing down the barrier that shields it is hurting it too.
void Bot::ShunGoalIfFruitless() {
    if (!goal) return;
    const Ref<Entity> foe = goal->Get<Entity>();
    const float left = foe ? foe->health->healthStat.CurrentValue() + foe->health->CurrentShieldValue() : 0;
    const float score = Distance(goal->Position(), player->Position()) + left;
    Progress& measure = progress[goal];
    measure.lastLook = frame;
    if (score < measure.best - 1 || frame - measure.since <= replanFrames) {
        if (score < measure.best - 1) measure.since = frame;
        measure.best = score;
    }
    if (frame - measure.since <= patience) return;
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

// The spot before the stand from which a potion is bought.
SceneObject* Bot::PotionWorthBuying() const {
    if (!Player::goldWallet) return nullptr;
    const int missing = Math::ToInt(player->health->healthStat.ModifiedValue()) - player->health->CurrentHealthValue();
    const std::function<bool(HealStoreItem&)> worthIt = [&](HealStoreItem& stand) {
        return !stand.IsSold() && stand.Cost() <= Player::goldWallet->balance && stand.GetHealValue(*player) <= missing;
    };
    SceneObject* const stand = NearestOf<HealStoreItem>(worthIt, Math::Infinity);
    return stand ? stand->Find("ItemInteractTrigger").Get() : nullptr;
}

SceneObject* Bot::BossInTheFight() const {
    for (const Ref<SceneObject>& object : Roster::bosses) {
        const Ref<Entity> boss = object && object->IsActive() ? object->Get<Entity>() : nullptr;
        if (boss && boss->health && !boss->IsInState("Dead") && !boss->IsInState("Intro") && !IsShunned(*object))
            return object;
    }
    return nullptr;
}

SceneObject* Bot::NearestCharmed() const {
    SceneObject* nearest = nullptr;
    float range = Math::Infinity;
    for (const Ref<SceneObject>& object : Roster::allies) {
        const Ref<Enemy> foe = object && object->IsActive() ? object->Get<Enemy>() : nullptr;
        if (!foe || !foe->health || !foe->dotManager || foe->IsInState("Dead") || IsShunned(*object) ||
            !foe->dotManager->HasDot(MindControlCloudDotEffect::mindControlStr))
            continue;
        const float distance = Distance(object->Position(), player->Position());
        if (distance < range) nearest = object, range = distance;
    }
    return nearest;
}

SceneObject* Bot::DuellingPartner() const {
    if (!Roster::pvpOn()) return nullptr;
    for (Player* other : Roster::LivePlayers()) {
        if (other != player.Get() && !other->IsDead() && !IsShunned(other->Object())) return &other->Object();
    }
    return nullptr;
}

SceneObject* Bot::NearestFoe(float range) const {
    SceneObject* nearest = nullptr;
    for (const Roster::Objects* list : {&Roster::bosses, &Roster::enemies}) {
        for (const Ref<SceneObject>& object : *list) {
            const Ref<Entity> foe = object && object->IsActive() ? object->Get<Entity>() : nullptr;
            if (!foe || !foe->health || foe->IsInState("Dead") || IsShunned(*object)) continue;
            const float distance = Distance(object->Position(), player->Position());
            if (distance < range) nearest = object, range = distance;
        }
    }
    return nearest;
}
