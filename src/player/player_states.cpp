// The player's state machine, and the names of its clips.

#include "core/directions.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "player/states/hit_states.h"
#include "player/states/movement_states.h"
#include "player/states/return_states.h"

void Player::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    // "Idle" must match the name given to Make above, as the last step here enters
    // fsm->defaultStateName.
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<RunState>("Run", this);
    fsm->AddState<PlayerHurtState>("Hurt", this);
    fsm->AddState<DeadState>(deadStateName, this);
    fsm->AddState<PlayerFallState>("Fall", this);
    fsm->AddState<PlayerTeleToLocState>("TeleToLoc", this);
    fsm->AddState<PlayerFrozenState>("Frozen", this);
    fsm->AddState<SlideState>(SlideState::staticID, this);
    fsm->AddState<ParryState>(ParryState::staticID, this);
    fsm->AddState<PausedState>("Paused", this);
    // The arcana need fsm to exist, since AddStatesTo adds to player.fsm. Their SkillState
    // constructors also enter them in skillsDict and the cooldown manager.
    ArcanaRegistry::AddStatesTo(*this);
    GameDataManager::gameData.PullSkillData();
    // Comes last, so that the first state is entered with the whole table in place.
    fsm->ChangeState(fsm->defaultStateName);
}

OrderedMap<ElementType, std::vector<std::string>>& Player::ElementSkillDict() {
    using enum ElementType;
    // One dictionary serves both players. SkillState::SetSkillData fills it through AddUnique, so
    // a second player's copy of an arcana adds no second entry.
    static OrderedMap<ElementType, std::vector<std::string>> elementSkillDict{
        {Chaos, {}}, {Earth, {}}, {Fire, {}}, {Air, {}}, {Water, {}}, {Lightning, {}}};
    return elementSkillDict;
}

std::string Player::AnimStr(std::string_view baseName) const {
    // Neutral borrows the Up clip, so a base name of "Run" gives the same clip for both.
    return Format("{}{}", baseName,
                  facingDirection == FacingDirection::Neutral ? FacingDirection::Up : facingDirection);
}

std::string Player::GSlamAnimStr() const {
    return Format("{}{}", groundSlamAnimStr, facingDirection == FacingDirection::Up ? "Up" : "Down");
}

std::string Player::ForehandAnimStr() {
    // Asking for the name also flips the flags towards the backhand, so ask once per swing.
    playForehandAnim = false;
    forehandAnimPlayed = true;
    return AnimStr(forehandAnimStr);
}

std::string Player::BackhandAnimStr() {
    playForehandAnim = true;
    forehandAnimPlayed = false;
    return AnimStr(backhandAnimStr);
}
