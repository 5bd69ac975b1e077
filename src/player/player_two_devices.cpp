// Both devices run both players. Each steers its own, and moves the partner by what arrives.

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/physics/body.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "net/battle_server_manager.h"
#include "net/copy_reach.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

NET_SENDS(TransportObject, SetCurrentPos, (Vec2 position));
NET_SENDS(TransportObject, SetMaxSkill, (uint32_t drawSeed));

void Player::ExchangePosition() {
    constexpr float catchUp = 0.2f;
    const Ref<TransportObject> own = BattleServerManager::ObjectOf(playerID);
    if (!own) return;
    if (IsLocal()) return Net::SetCurrentPos(own, Position());

    const Vec2 target = own->currentPos;
    Vec3 next = Lerp(Object().Position3(), Vec3(target), catchUp);
    if (Distance(next.XY(), target) > reachOfACopy) {
        Log::Info("{}: player {}'s copy jumps from ({}, {}) to its last reported place ({}, {})", Time::Frame(),
                  playerID, next.x, next.y, target.x, target.y);
        next = target;
    }
    Object().SetPosition(next);
    rigidbody2D->MoveTo(next.XY());
}

void Player::SendMaxSkill() const {
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (!self || !IsLocal()) return;
    Net::SetMaxSkill(self, overdriveSkillRef ? overdriveSkillRef->CastSeed() : 0);
}

// The copy began the partner's last cast a moment after its device did, behind the link, and so cools down a moment
// later: the next cast, which its device made as soon as its own cooldown let it, may come while the copy's still
// runs. It waits that moment rather than go unmade here, where the hits of a guest's casts are decided, while the
// device that cast it shows it flying. A cast held back for longer goes, as one that the copy cannot make at all.
bool Player::ReceiveSocketSkill() {
    constexpr float longestHeld = 0.25f;
    const Ref<TransportObject> partner = BattleServerManager::ObjectOf(playerID);
    if (!partner || !partner->skillInfo.isNetSend) return false;
    const SocketSkillInfo& cast = partner->skillInfo;
    // The partner casts only what its slot holds: every arcana of the game has its state here, held or not.
    const Ref<SkillState> skill = GetSkill(cast.skillId);
    const bool valid = skill && cast.index >= 0 && cast.index < maxSkillCount && assignedSkills[cast.index] == skill;
    // Only a cast about to be made goes from where its device cast it. The copy is then put back where the partner's
    // reports had brought it, unless the cast itself moved it: a cast held behind a loss arrives after later places,
    // and would step the copy back to where it began.
    const bool ready = valid && skill->IsReady();
    const Vec3 standing = Object().Position3();
    if (ready) skill->ReceiveSocketSkill(cast);
    const bool made = ready && skill->Transition();
    if (ready && Object().Position3() == cast.currentPos) Object().SetPosition(standing);
    if (valid && !made && std::exchange(heldCast, cast.drawSeed) != cast.drawSeed) castHeldSince = Time::Now();
    if (made || !valid || Time::Now() - castHeldSince > longestHeld) {
        partner->skillInfo.isNetSend = false;
        heldCast.reset();
    }
    return made;
}
