#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class Text;

// The help panel of both room screens: how two devices find each other.
class InternetInfoTips : public Component {
public:
    void Awake() override;

    Ref<Text> title, description;
    Ref<Button> closeButton;
};

// The third child of the room screens: a bare start for a versus game, which nothing in the game shows.
class GameRoom : public Component {
public:
    void Start() override;
    void StartGame();
    void RefreshMes() {}

    Ref<Button> createBtn, joinBtn, startBtn;
    Ref<Text> clientMes, serverMes, mes;
};

struct CreateRoomInfo;

// A presenter of one room: its mode and its host. The guest's list draws its own rows.
class RoomItemInfo : public Component {
public:
    void Show(const CreateRoomInfo& room);

    Ref<Text> model, nameHost, content;
};

// What both room screens share.
namespace RoomScreens {

// A choice button shows its first child when it is the chosen one, and its second otherwise.
void ShowChosen(const Ref<Button>& button, bool chosen);
// Shows the help in the language of the settings: "CN_help" for Chinese, "EN_help" for the others.
void ShowHelpInLanguage(const Ref<Button>& help);
// Puts the camera back on the players and clears the statistics, as a new run with a partner does.
void PrepareCoopStart();
// Adds the text of a button to a gamepad's cursor list, or takes it out.
void ListLabel(std::vector<Ref<Text>>& options, const Ref<Button>& button, bool listed, bool atFront = false);
Ref<Text> LabelOf(const Ref<Button>& button);

}  // namespace RoomScreens
