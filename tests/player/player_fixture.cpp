#include "player/player_fixture.h"

#include "core/combat/attack_info.h"
#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "player/player.h"
#include "player/skills/buff_skill.h"
#include "player/skills/jump_state.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

namespace {

// Registers a factory for the id and gives it a row in the table. The flag, if there is one, is
// set on each arcana that the factory makes.
template <class Base = Player::SkillState>
void AddStandIn(Data& table, std::string_view id, float cooldown, bool Player::SkillState::*flag = nullptr) {
    // The flag is captured by value, because the factory is called after this function has
    // returned.
    ArcanaRegistry::Add(id, [flag](std::string name, FSM* fsm, Player* player) {
        auto skill = std::make_unique<Base>(std::move(name), fsm, player);
        if (flag) skill.get()->*flag = true;
        return skill;
    });
    std::vector<Data> rows = table["skillStats"].Items();
    // An existing row with this id goes first, so that the id is listed only once.
    std::erase_if(rows, [&](const Data& row) { return row["ID"][0].String() == id; });
    rows.push_back(*Data::Parse(
        Format(R"({{"ID": ["{}"], "elementType": ["Fire"], "damage": [100], "duration": [1], "cooldown": [{}]}})", id,
               cooldown)));
    table.Set("skillStats", Data::List(rows));
}

}  // namespace

void PlayerTest::SetUp() {
    const std::string path = "Data/Player/Skills.json";
    Data table = Assets::ReadData(path);
    for (const char* id : {basic, otherBasic}) AddStandIn(table, id, 0, &Skill::isBasic);
    for (const char* id : {standard, spare, otherSpare}) AddStandIn(table, id, 2);
    AddStandIn(table, dash, 0, &Skill::isDash);
    AddStandIn(table, signature, 2, &Skill::hasSignatureVariant);
    AddStandIn<Player::UseBuffSkill>(table, buff, 2);
    AddStandIn<Player::BaseJumpState>(table, jump, 2);
    Assets::Provide(path, table.Json());

    player = SpawnPlayer({1, 1});
    player->skillExecEventHandlers.Add(this, [this] { ++executions; });
    // A first press on the pad makes it the device in use before the test starts.
    Tap(ControlType::LeftStickButton);
}

void PlayerTest::Hold(ControlType button, bool down) {
    InputFeed::VirtualPad().SetButton(button, down);
    RunFrames(1);
}

// Press and release fall in separate frames, so the game gets to see the button down. A tap
// therefore takes two frames.
void PlayerTest::Tap(ControlType button) {
    Hold(button);
    Hold(button, false);
}

// The stick stays where it is put until the next call, so Push({}) is needed to let go.
void PlayerTest::Push(Vec2 stick) {
    InputFeed::VirtualPad().SetLeftStick(stick);
    RunFrames(1);
}

void PlayerTest::AddGround(Layer layer, Vec2 center, Vec2 size) {
    const Ref<BoxCollider> box = MakeObjectWith<BoxCollider>(center);
    box->Object().SetLayer(layer);
    box->SetSize(size);
}

// Returns as soon as the state is entered, so time left from maxSeconds is not waited out.
bool PlayerTest::Reaches(std::string_view state, float maxSeconds) const {
    return RunUntil([&] { return State() == state; }, maxSeconds);
}

void PlayerTest::Hit(int damage) const {
    AttackInfo hit;
    hit.damage = damage;
    Hit(hit);
}
