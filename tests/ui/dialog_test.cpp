/*
 * Checks the dialog box from the parsing of its entries to the text, speakers, answers and hints
 * on the screen. The tests put entries and speakers of their own into DialogManager's static
 * dictionaries, then open the box either with DisplayDialog, which shows one message per call, or
 * with HandleDialog, which is called again and again as a scripted scene does and returns true
 * once the talk has ended. Input comes through InputFeed, and frames must run between a press and
 * its check, as the game takes notice of input only while frames run. The device used last decides
 * which prompts show, so several tests press a key, a pad button or the screen before they open
 * the box.
 */
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "game/game_screens.h"
#include "game/records/game_data.h"
#include "game/text/language_picker.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "support/contrast.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_data.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/dialog/dialog_tester.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/stage_title.h"

// The tests only hold and compare pointers to sprites, so a forward declaration is enough here.
class Sprite;

namespace {

// A dialog made here, so that the tests do not hang on the game's own words.
void AddDialog(std::string_view json) {
    std::optional<Data> data = Data::Parse(json);
    // ASSERT_TRUE returns from this helper alone: with JSON that does not parse, the test is
    // marked as failed but runs on without the entry.
    ASSERT_TRUE(data);
    DialogEntry entry = DialogEntry::FromData(*data);
    entry.Initialize();
    // An entry already stored under the same ID is replaced, so a test gets its own words whatever
    // the dictionary held before.
    DialogManager::dialogDict[entry.ID] = std::move(entry);
}

// The id is both the dictionary's key and the speaker's own ID, so it is copied where the other
// strings are moved: the right side of the assignment is evaluated first, and a moved id could
// leave the key empty.
void AddSpeaker(std::string id, std::string name, std::string colorHex) {
    DialogManager::speakerDict[id] =
        DialogSpeakerInfo(id, std::move(name), std::move(colorHex), {}, "", "", {}, "", "", {}, 0);
}

// Looked up afresh at each call and dereferenced without a check, so the box has to exist by then.
// The tests that read these labels call SpawnPlayer first.
Text& MessageLabel() { return *DialogManager::Instance()->Find<Text>("OverPanel/DialogArea/Message"); }
Text& NameLabel() { return *DialogManager::Instance()->Find<Text>("OverPanel/DialogArea/Name"); }

// Every tag of the label is whole, and each one that opens is closed in turn.
bool IsWholeMarkup(std::string_view text) {
    // Names of the tags that are open, the innermost last. A closing tag must match the last one,
    // so "<b><i></b></i>" fails at "</b>". The views point into text, which outlives them.
    std::vector<std::string_view> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const size_t close = text.find('>', i);
        // A tag cut short has no '>' after it, as in "So <b", or meets another '<' first, as in
        // "<b <i>". When no further '<' follows, find gives npos, the greatest value, which is
        // never less than close.
        if (close == std::string_view::npos || text.find('<', i + 1) < close) return false;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.starts_with('/')) {
            if (open.empty() || open.back() != tag.substr(1)) return false;
            open.pop_back();
        } else {
            // Only the name counts, as the closing tag repeats nothing else: "color=#FFCC00" is
            // kept as "color" and matches "/color". Without a '=' the whole tag is kept.
            open.push_back(tag.substr(0, tag.find('=')));
        }
        // Goes on from the '>', which the loop's own step then passes.
        i = close;
    }
    // A tag still open at the end, as in "Hold <b>", makes the markup incomplete.
    return open.empty();
}

}  // namespace

using Dialog = GameTest;

TEST_F(Dialog, LaterMessagesInheritSpeakersSidesAndButtons) {
    AddDialog(R"({"ID": "Inherit", "messages": [
        {"leftActive": true, "leftSpeakerID": "Sage", "rightSpeakerID": "Pupil", "showOptions": -1, "message": "a"},
        {"leftActive": false, "rightActive": true, "showOptions": 1, "message": "b"},
        {"rightSpeakerID": "", "showOptions": -1, "message": "c"}]})");
    const std::vector<DialogMessage>& messages = DialogManager::FindEntry("Inherit")->messages;
    struct Row {
        std::string left, right;
        int options;
    };
    // A showOptions of -1 takes the value of the message before: the first has none before it and
    // gets 0, the second sets 1 itself, and the third takes over that 1. The speakers left out of
    // the second message come from the first, while the third gives a right speaker of its own, so
    // "Pupil" is not carried on.
    const Row expected[] = {{"Sage", "Pupil", 0}, {"Sage", "Pupil", 1}, {"Sage", "", 1}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].leftSpeakerID, expected[i].left);
        EXPECT_EQ(messages[i].rightSpeakerID, expected[i].right);
        EXPECT_EQ(messages[i].showOptions, expected[i].options);
        // The second message asks for the right side, yet the sides of the first hold for all
        // three.
        EXPECT_TRUE(messages[i].leftActive);
        EXPECT_FALSE(messages[i].rightActive);
    }
}

TEST_F(Dialog, EverySpeakerTagBecomesItsColouredName) {
    EnterScene();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    AddSpeaker("Crow", "Pip", "#00FF00");
    AddSpeaker("Owl", "Hoot", "");
    DialogMessage message;
    message.leftSpeakerID = "Sage";
    // [leftSpeaker] is resolved in two steps, through the message's leftSpeakerID to "Sage" and
    // from there to "Orrin". [Crow] stands twice, to show that the replacement does not stop at
    // the first match, and [Nobody], which has no entry, must keep its brackets.
    message.message = "[leftSpeaker] met [Crow], [Owl] and [Crow] at [Nobody].";
    EXPECT_EQ(DialogManager::ParseMessage(message),
              "<color=#FFCC00>Orrin</color> met <color=#00FF00>Pip</color>, <color=#FFFFFF>Hoot</color> and "
              "<color=#00FF00>Pip</color> at [Nobody].");
    // The speaker's own colour has to agree with the white that the markup used for the same name.
    EXPECT_EQ(DialogManager::speakerDict.Find("Owl")->nameColor(), Color::White);
}

// A control's words fit the middle of a sentence, as "the left stick"; a message that opens a sentence with them
// gives them a capital, in the Latin and the Cyrillic scripts.
TEST_F(Dialog, WordsThatOpenASentenceStartWithACapital) {
    EnterScene();
    AddSpeaker("Move", "the left stick", "#FFCC00");
    // A Cyrillic letter takes two bytes in UTF-8, so a change of case that looks at single bytes
    // would miss it: the first letter has to go from U+043B to U+041B.
    AddSpeaker("Stick", "\u043B\u0435\u0432\u044B\u0439", "#FFCC00");
    DialogMessage message;
    // Tags at the start of the text, after "! " and after the line break open a sentence and get a
    // capital. Those after "Tilt ", after the colon and after the comma stand inside one and keep
    // their small letter.
    message.message = "[Move] walks. Tilt [Move]! [Stick] ok?\n[Move]: [Move], [Stick].";
    EXPECT_EQ(DialogManager::ParseMessage(message),
              "<color=#FFCC00>The left stick</color> walks. Tilt <color=#FFCC00>the left stick</color>! "
              "<color=#FFCC00>\u041B\u0435\u0432\u044B\u0439</color> ok?\n<color=#FFCC00>The left stick</color>: "
              "<color=#FFCC00>the left stick</color>, <color=#FFCC00>\u043B\u0435\u0432\u044B\u0439</color>.");
}

// A player who was never given a name is called by the chosen language's word for one, a name given stays as it is.
TEST_F(Dialog, APlayerWithoutANameIsCalledSoInTheChosenLanguage) {
    EnterScene();
    Ref<Player> player = SpawnPlayer();
    ASSERT_TRUE(player->playerData);
    // The player's speaker is stored under their skillCategory. It is looked up at each call, so
    // that the check sees what the last change left there.
    const auto shownName = [&] { return DialogManager::speakerDict.Find(player->skillCategory)->displayName; };
    ChangeLanguages::SetLanguage(Language::German);
    // No call to SetPlayerSpeaker comes before this: the change of language alone has to renew the
    // name.
    EXPECT_EQ(shownName(), "Laternenträger");
    player->playerData->name = "Wren";
    // A name written into the player's data reaches the dialogs only when the speaker is set
    // again.
    DialogManager::SetPlayerSpeaker(*player);
    EXPECT_EQ(shownName(), "Wren");
    // The name is taken away before the language changes, since it is that change which fills the
    // speaker again. English is also what the test leaves behind.
    player->playerData->name = PlayerData::unnamed;
    ChangeLanguages::SetLanguage(Language::English);
    EXPECT_EQ(shownName(), "Lamplighter");
}

TEST_F(Dialog, TheTypewriterNeverShowsHalfATag) {
    SpawnPlayer();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    AddDialog(R"({"ID": "Tags", "messages": [
        {"leftActive": true, "leftSpeakerID": "Sage", "message": "So, [Sage], 你好 <b>now</b>."}]})");
    ASSERT_TRUE(DialogManager::DisplayDialog("Tags"));
    // The distinct texts seen while the line is typed. Without the count below, the loop would
    // also pass if the whole line appeared at once or the typewriter never started.
    std::set<std::string> seen;
    while (DialogManager::GhostWriterActive()) {
        const std::string& shown = MessageLabel().GetText();
        EXPECT_TRUE(IsWholeMarkup(shown)) << shown;
        seen.insert(shown);
        RunFrames(1);
    }
    EXPECT_GT(seen.size(), 10u);
    EXPECT_EQ(MessageLabel().GetText(), "So, <color=#FFCC00>Orrin</color>, 你好 <b>now</b>.");
}

TEST_F(Dialog, TheGuidesTypewriterStopsAtTheEndOfATextThatEndsInATag) {
    SpawnPlayer();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    AddDialog(R"({"ID": "Course", "messages": [
        {"leftActive": true, "leftSpeakerID": "Sage", "message": "Press <b>Dash</b>"},
        {"message": "Hold <b>"}]})");
    // DisplayDialog without an index goes on to the next message, so the two rounds show the two
    // messages in turn: one ends in a closing tag, the other in an opening tag that nothing
    // closes.
    for (const char* ending : {"Press <b>Dash</b>", "Hold <b>"}) {
        // Set anew in each round, because the flag is cleared by the time the text is finished, as
        // the last check of the round demands.
        DialogManager::isMuseumWorkerCourse = true;
        ASSERT_TRUE(DialogManager::DisplayDialog("Course"));
        // The time limit turns a typewriter that runs on past the end of the text into a failure
        // instead of a test that hangs.
        EXPECT_TRUE(RunUntil([] { return !DialogManager::GhostWriterActive(); }, 3));
        EXPECT_EQ(MessageLabel().GetText(), ending);
        EXPECT_FALSE(DialogManager::isMuseumWorkerCourse);
    }
}

TEST_F(Dialog, ASpeakerThatResolvesToNobodyShowsNoNameAndNoPortrait) {
    SpawnPlayer();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    AddDialog(R"({"ID": "Ghost", "messages": [
        {"leftActive": true, "leftSpeakerID": "Sage", "message": "Hello."},
        {"leftSpeakerID": "Nobody", "message": "Who said that?"}]})");
    ASSERT_TRUE(DialogManager::DisplayDialog("Ghost", -1, {}, {}, {}, false, true));
    EXPECT_EQ(NameLabel().GetText(), "Orrin");
    // The same call moves on to the second message, whose speaker has no entry in the dictionary.
    ASSERT_TRUE(DialogManager::DisplayDialog("Ghost", -1, {}, {}, {}, false, true));
    EXPECT_EQ(NameLabel().GetText(), "");
    // The picture and its fill are separate images, and both must go, or part of the first speaker
    // would stay beside an empty name.
    EXPECT_FALSE(DialogManager::Instance()->Find<Image>("OverPanel/LeftPortrait")->Enabled());
    EXPECT_FALSE(DialogManager::Instance()->Find<Image>("OverPanel/LeftPortraitFill")->Enabled());
}

TEST_F(Dialog, ConfirmFinishesTheTextThenGoesOnAndTheLastOneClosesAndRewinds) {
    const Ref<Player> player = SpawnPlayer();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    AddDialog(R"({"ID": "Walk", "messages": [
        {"leftActive": true, "leftSpeakerID": "Sage", "message": "A long first line, typed slowly for the test."},
        {"message": "Second."}]})");
    // Drives the dialog as a scripted scene does, with Confirm pressed in the last frame.
    const auto confirmAfter = [](int frames) {
        // Until the press, each call must report that the talk still runs. The first of these
        // calls is also what opens the box.
        for (int i = 0; i < frames; ++i) {
            EXPECT_FALSE(DialogManager::HandleDialog("Walk"));
            RunFrames(1);
        }
        // The button is down for the one frame before HandleDialog looks at it, then up for a
        // frame, so that the next use of this helper is a new press and not one held on.
        InputFeed::VirtualPad().SetButton(ControlType::Action1, true);
        RunFrames(1);
        const bool ended = DialogManager::HandleDialog("Walk");
        InputFeed::VirtualPad().SetButton(ControlType::Action1, false);
        RunFrames(1);
        return ended;
    };
    // Three frames are too few to type the long line, so this Confirm only completes it and the
    // dialog stays on the first message.
    EXPECT_FALSE(confirmAfter(3));
    EXPECT_TRUE(player->IsInState("Paused"));
    EXPECT_FALSE(DialogManager::GhostWriterActive());
    EXPECT_EQ(MessageLabel().GetText(), "A long first line, typed slowly for the test.");
    // With the text complete, Confirm goes on, and the second message starts to type.
    EXPECT_FALSE(confirmAfter(1));
    EXPECT_TRUE(DialogManager::GhostWriterActive());
    // The fully transparent colour tag is in the label only while a line is being typed. A
    // finished line, as the one checked above, is free of it.
    EXPECT_TRUE(Contains(MessageLabel().GetText(), "<color=#00000000>"));
    // Sixty frames are enough for "Second." to be typed out, so this Confirm finds a finished last
    // message and ends the talk.
    EXPECT_TRUE(confirmAfter(60));
    EXPECT_FALSE(DialogManager::IsActive());
    // Back at the first message, so that the next talk with the same ID starts from the beginning.
    EXPECT_EQ(DialogManager::FindEntry("Walk")->CurrentIndex(), 0);
    // The players are not released within the call that ends the talk: the state has to be read a
    // few frames later.
    RunFrames(2);
    EXPECT_TRUE(player->IsInState("Idle"));
}

// The bar would show around the foot of the box; a bar that something else put away stays away.
TEST_F(Dialog, TheBoxPutsTheBarOfArcanaSlotsAwayWhileItShowsAndGivesBackOnlyWhatItTook) {
    SpawnPlayer();
    RunFrames(2);
    ASSERT_TRUE(GameUI::P1Hud);
    AddDialog(R"({"ID": "Aside", "messages": [{"message": "A word."}]})");
    // The hidden round comes second, so it also fails if the box still remembers from the round
    // before that it took the bar away.
    for (const bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore ? "shown before" : "hidden before");
        GameUI::ToggleLowerHud(shownBefore);
        EXPECT_FALSE(DialogManager::HandleDialog("Aside"));
        RunFrames(1);
        EXPECT_FALSE(GameUI::P1Hud->Object().IsActiveSelf());
        DialogManager::Deactivate(true);
        EXPECT_EQ(GameUI::P1Hud->Object().IsActiveSelf(), shownBefore);
    }
}

TEST_F(Dialog, ADriverOfAnUnknownDialogEndsAtOnceAndLetsThePlayersGo) {
    const Ref<Player> player = SpawnPlayer();
    // True tells the caller that the talk is over. With false, a scene that waits for the end of a
    // dialog with a wrong ID would wait for ever.
    EXPECT_TRUE(DialogManager::HandleDialog("NoSuchDialog"));
    EXPECT_FALSE(DialogManager::IsActive());
    EXPECT_FALSE(DialogManager::dialogInProgress);
    RunFrames(2);
    EXPECT_TRUE(player->IsInState("Idle"));
}

TEST_F(Dialog, CancelClosesAnyMessageOnceTheDelayHasPassed) {
    SpawnPlayer();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    AddDialog(R"({"ID": "Leave", "messages": [{"leftActive": true, "leftSpeakerID": "Sage", "message": "Stay."}]})");
    // Works as confirmAfter does, with the Cancel button and a delay of half a second passed to
    // each call.
    const auto cancelAfter = [](int frames) {
        for (int i = 0; i < frames; ++i) {
            EXPECT_FALSE(DialogManager::HandleDialog("Leave", true, true, 0.5f));
            RunFrames(1);
        }
        InputFeed::VirtualPad().SetButton(ControlType::Action2, true);
        RunFrames(1);
        const bool ended = DialogManager::HandleDialog("Leave", true, true, 0.5f);
        InputFeed::VirtualPad().SetButton(ControlType::Action2, false);
        RunFrames(1);
        return ended;
    };
    // This press is read three frames after the box opened, within the delay, and is ignored. The
    // second one is read on the same message 35 frames after the opening: 2 + 1 + 1 from this
    // call, then 30 + 1.
    EXPECT_FALSE(cancelAfter(2));
    EXPECT_TRUE(cancelAfter(30));
    EXPECT_FALSE(DialogManager::IsActive());
}

// A sign is read standing before it and goes as the reader walks off: nothing goes on from it, so on a touch screen it
// shows no Next button either, which would do nothing, nor brings one back when a finger touches the screen.
TEST_F(Dialog, ASignShowsItsWholeTextCentredWithoutPromptOrButton) {
    SpawnPlayer();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    AddDialog(R"({"ID": "Sign", "messages": [{"leftSpeakerID": "Sage", "message": "Mind the step."}]})");
    // A finger first, so that the box opens with the touch screen in hand, where a talk would have
    // its Next button.
    InputFeed::Touch(0, {700, 100});
    RunFrames(2);
    InputFeed::Lift(0);
    RunFrames(2);
    // What makes this a sign is the call and not the entry: the same "Sign" is shown below without
    // these arguments and behaves as a talk.
    ASSERT_TRUE(DialogManager::DisplayDialog("Sign", -1, {}, {}, {}, true, false, DialogManager::CancelHint::None));
    EXPECT_EQ(MessageLabel().GetText(), "Mind the step.");
    EXPECT_EQ(MessageLabel().align.x, 0.5f);
    EXPECT_FALSE(DialogManager::GhostWriterActive());
    // Time for a prompt or button that comes up late to appear, so that the checks do not pass
    // merely by being early.
    RunFrames(30);
    const Ref<SceneObject> box = DialogManager::Instance()->Object();
    EXPECT_FALSE(box->Find("OverPanel/DialogArea/ContinuePrompt")->IsActiveSelf());
    EXPECT_FALSE(box->Find("BtnNext")->IsActiveSelf()) << "a Next button that nothing follows";
    // The pad takes over from the screen, so that the touch after it is a change of device, the
    // moment at which the box might bring its button back.
    InputFeed::VirtualPad().SetButton(ControlType::Action3, true);
    RunFrames(2);
    InputFeed::ReleaseAll();
    InputFeed::Touch(0, {700, 100});
    RunFrames(2);
    InputFeed::Lift(0);
    RunFrames(2);
    EXPECT_FALSE(box->Find("BtnNext")->IsActiveSelf()) << "brought back by a finger";
    // Measured while the sign is up and used again for the talk, so both checks ask about the same
    // point of the screen.
    const Vec2 middle = Interface::ScreenCenterOf(*box->Find("OverPanel"));
    // No graphic at this point means that the box does not catch the finger and what lies under it
    // can.
    EXPECT_FALSE(Interface::GraphicAt(middle)) << "a finger on the sign does not reach the touch stick under it";
    DialogManager::Deactivate(true);
    // The counterpart: a talk's box has to catch touches, which also shows that the point was well
    // chosen for the check above.
    ASSERT_TRUE(DialogManager::DisplayDialog("Sign"));
    RunFrames(2);
    EXPECT_TRUE(Interface::GraphicAt(middle)) << "a talk's box lets touches through";
}

TEST_F(Dialog, TheTesterStepsThroughEveryMessageOfEveryDialogInTurn) {
    SpawnPlayer();
    AddSpeaker("Sage", "Orrin", "#FFCC00");
    // Leaves the tester only the two dialogs added next, since it goes through the whole
    // dictionary.
    DialogManager::dialogDict.clear();
    AddDialog(R"({"ID": "First", "messages": [{"leftActive": true, "leftSpeakerID": "Sage", "message": "a"},
                                             {"message": "b"}]})");
    AddDialog(R"({"ID": "Second", "messages": [{"leftActive": true, "leftSpeakerID": "Sage", "message": "c"}]})");
    MakeObjectWith<DialogTester>();
    RunFrames(1);
    // The tap after a dialog's last message opens nothing new and the label keeps its text, hence
    // "b" and "c" twice. The tap after that starts the next dialog, and after the last dialog it
    // is the first one's turn again.
    for (const char* shown : {"a", "b", "b", "c", "c", "a"}) {
        InputFeed::TapKey(KeyCode::Alpha5);
        RunFrames(2);
        EXPECT_EQ(MessageLabel().GetText(), shown);
    }
}

// The hint names the Cancel control: a touch screen has none, so there the box shows it only once a pad or key is used.
TEST_F(Dialog, TheHintToTakeYourLeaveShowsOnlyWithAControlToCancel) {
    SpawnPlayer();
    RunFrames(2);
    AddDialog(R"({"ID": "Aside", "messages": [{"message": "A word."}, {"message": "Another."}]})");
    const Ref<SceneObject> hint = DialogManager::Instance()->Find("OverPanel/DialogArea/Hint");
    const Ref<Image> picture = DialogManager::Instance()->Find<Image>("OverPanel/DialogArea/HintButton");
    ASSERT_TRUE(hint && picture);
    const auto touch = [] { TapAt({640, 300}); };
    // Puts the keyboard in hand before the box opens. The arrow key leaves the talk itself alone,
    // as the later tap with the box open shows.
    InputFeed::TapKey(KeyCode::LeftArrow);
    RunFrames(1);
    ASSERT_TRUE(DialogManager::DisplayDialog("Aside"));
    RunFrames(1);
    EXPECT_TRUE(hint->IsActiveSelf()) << "with the keyboard";
    EXPECT_TRUE(picture->Object().IsActiveSelf() && picture->sprite) << "the Cancel key's picture beside it";
    touch();
    EXPECT_FALSE(hint->IsActiveSelf()) << "once the screen is touched";
    EXPECT_FALSE(picture->Object().IsActiveSelf());
    // Shown anew on the touch screen: the device has to be respected when a message opens, not
    // only when it changes under an open box.
    ASSERT_TRUE(DialogManager::DisplayDialog("Aside"));
    RunFrames(1);
    EXPECT_FALSE(hint->IsActiveSelf()) << "a message shown on the touch screen";
    InputFeed::TapKey(KeyCode::LeftArrow);
    RunFrames(2);
    EXPECT_TRUE(hint->IsActiveSelf()) << "back on the keyboard";
    // A pad taken up from the keys names its own Cancel button.
    const Sprite* key = picture->sprite;
    InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, true);
    RunFrames(2);
    InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, false);
    RunFrames(2);
    EXPECT_TRUE(hint->IsActiveSelf() && picture->sprite && picture->sprite != key) << "on the pad";
    DialogManager::Deactivate(true);
}

// A question's answers name their own buttons, Cancel's among them, so the hint to take one's leave does not show over
// a question, and comes back with the next message that asks nothing.
TEST_F(Dialog, TheHintToTakeYourLeaveDoesNotShowOverAQuestion) {
    SpawnPlayer();
    RunFrames(2);
    // The second message sets showOptions to 0 outright, as -1 would take over the 1 of the
    // question before it.
    AddDialog(R"({"ID": "Ask", "messages": [{"showOptions": 1, "message": "Stay?", "confirmText": "Yes",
        "cancelText": "No"}, {"showOptions": 0, "message": "Well then."}]})");
    const Ref<SceneObject> hint = DialogManager::Instance()->Find("OverPanel/DialogArea/Hint");
    const Ref<SceneObject> answers = DialogManager::Instance()->Find("OverPanel/DialogArea/Options");
    ASSERT_TRUE(hint && answers);
    InputFeed::TapKey(KeyCode::LeftArrow);
    RunFrames(1);
    ASSERT_TRUE(DialogManager::DisplayDialog("Ask"));
    RunFrames(1);
    // The answers come up only after the text, so the hint must already be held back while the
    // question is still being typed.
    EXPECT_FALSE(hint->IsActiveSelf()) << "while the question is typed";
    RunSeconds(1);
    EXPECT_TRUE(answers->IsActiveSelf());
    EXPECT_FALSE(hint->IsActiveSelf()) << "beside the answers";
    // A change of device refreshes the prompts, which must not bring the hint back over the
    // question.
    InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, true);
    RunFrames(2);
    InputFeed::VirtualPad().SetButton(ControlType::LeftStickButton, false);
    RunFrames(2);
    EXPECT_FALSE(hint->IsActiveSelf()) << "beside the answers, on a pad taken up meanwhile";
    ASSERT_TRUE(DialogManager::DisplayDialog("Ask", -1, {}, {}, {}, false, true));
    RunFrames(1);
    EXPECT_FALSE(answers->IsActiveSelf());
    EXPECT_TRUE(hint->IsActiveSelf()) << "with the message after the question";
    DialogManager::Deactivate(true);
}

// Cancel skips a scene's talk, which goes on without the player, and ends a character's, so the hint says which.
TEST_F(Dialog, TheHintSaysWhatCancelDoes) {
    SpawnPlayer();
    RunFrames(2);
    AddDialog(R"({"ID": "Scene", "messages": [{"message": "Behold."}, {"message": "And again."}]})");
    const Ref<Text> hint = DialogManager::Instance()->Find<Text>("OverPanel/DialogArea/Hint");
    ASSERT_TRUE(hint);
    InputFeed::TapKey(KeyCode::LeftArrow);
    RunFrames(1);
    const std::string skip = TextManager::GetUIText("dialog-hintSkip"), leave = TextManager::GetUIText("dialog-hint");
    // If both texts were the same, the comparisons below could not tell a skip from a leave.
    ASSERT_NE(skip, leave);
    // HandleDialog is the way a scene drives its talk, and opening the box through it is what
    // selects the words for skipping.
    EXPECT_FALSE(DialogManager::HandleDialog("Scene"));
    RunFrames(1);
    EXPECT_TRUE(hint->Object().IsActiveSelf());
    EXPECT_EQ(hint->GetText(), skip) << "over a scene's talk";
    InputFeed::TapKey(KeyCode::Escape);
    bool ended = false;
    // The tap may take a frame or more to be noticed, so a few tries are allowed. The loop stops
    // at the first true, since a further call could open the talk again.
    for (int frame = 0; frame < 3 && !ended; ++frame) {
        ended = DialogManager::HandleDialog("Scene");
        RunFrames(1);
    }
    EXPECT_TRUE(ended) << "Cancel skips it";
    // Opened directly, without a scene that drives it, the same entry counts as a character's
    // talk.
    ASSERT_TRUE(DialogManager::DisplayDialog("Scene"));
    RunFrames(1);
    EXPECT_EQ(hint->GetText(), leave) << "over a character's talk";
    DialogManager::Deactivate(true);
}

// Every line of the box reads on its slate panel as small text must, the hint to take one's leave as well as the words.
TEST_F(Dialog, EveryLineReadsOnThePanel) {
    SpawnPlayer();
    RunFrames(2);
    // Written out here and not read from the panel, so it has to be changed along with the panel's
    // colour, or the contrast is measured against the wrong ground.
    const Color panel = Color::Rgb(0x211d31);  // The kit's panel face, as drawn.
    for (const char* line : {"Name", "Message", "Hint"}) {
        const Ref<Text> label = DialogManager::Instance()->Find<Text>(std::string("OverPanel/DialogArea/") + line);
        ASSERT_TRUE(label) << line;
        // 4.5 to 1 is the least contrast that the WCAG accessibility guidelines (level AA) ask of
        // text of normal size.
        EXPECT_GE(Contrast(label->color, panel), 4.5f) << line;
    }
}

// A title in the middle of the screen, as "Victory!" over a beaten boss, fades out as a dialog box opens, where the
// boss's parting words began behind it; a call hung from the top, as a combo's, stays.
TEST_F(Dialog, ATitleInTheMiddleGivesWayToTheBox) {
    SpawnPlayer();
    RunFrames(2);
    AddDialog(R"({"ID": "Parting", "messages": [{"message": "Well fought."}]})");
    StageTitleUI& title = *GameScreens::stageTitleUI;
    const Ref<GraphicGroup> shown = title.Find<GraphicGroup>("Title");
    ASSERT_TRUE(shown);
    for (const bool call : {false, true}) {
        SCOPED_TRACE(call ? "a combo's call" : "a victory");
        call ? title.AnnounceCombo(9) : title.AnnounceVictory();
        RunFrames(20);
        // The title must first be fully visible, or the zero expected after the box opens would
        // prove nothing.
        ASSERT_FLOAT_EQ(shown->alpha, 1) << "not yet shown whole";
        ASSERT_TRUE(DialogManager::DisplayDialog("Parting"));
        RunFrames(30);
        if (call) {
            // The combo's call may begin to fade by itself in these frames, so it only has to be
            // more than half visible, where the victory must be gone entirely.
            EXPECT_GT(shown->alpha, 0.5f);
        } else {
            EXPECT_EQ(shown->alpha, 0) << "still over the speaker";
        }
        DialogManager::Deactivate(true);
        // Clears the title, so that the next round does not start with what is left of this one.
        title.StopAnnounce();
        RunFrames(2);
    }
}

// The key pictured on a choice's first answer is the key that picks it: the use button between two answers (F on the
// keyboard, not Space), Confirm's own between three, where the use button picks the third.
TEST_F(Dialog, TheFirstAnswerShowsTheKeyThatPicksIt) {
    const Ref<Player> player = SpawnPlayer();
    RunFrames(2);
    AddDialog(
        R"({"ID": "Wager", "messages": [{"showOptions": 1, "message": "Roll?"}, {"showOptions": 2, "message": "Which?"}]})");
    const Ref<Image> picture =
        DialogManager::Instance()->Find<Image>("OverPanel/DialogArea/Options/ConfirmBtn/ConfirmButton");
    ASSERT_TRUE(picture);
    struct Row {
        int index;
        bool pad;
        std::string_view picks;
    };
    // Message 0 offers two answers and message 1 three. The pad row repeats the first case, as the
    // picture has to follow the device as well as the number of answers.
    for (const Row& row : {Row{0, false, "Interact"}, Row{0, true, "Interact"}, Row{1, false, "Confirm"}}) {
        SCOPED_TRACE(testing::Message() << "message " << row.index << (row.pad ? " on a pad" : " on the keyboard"));
        if (row.pad) {
            InputFeed::VirtualPad().SetButton(ControlType::LeftBumper, true);
            RunFrames(1);
            InputFeed::VirtualPad().SetButton(ControlType::LeftBumper, false);
        } else {
            InputFeed::TapKey(KeyCode::LeftArrow);
        }
        RunFrames(2);
        // The index is given, so each row shows its own message wherever the row before left the
        // dialog.
        ASSERT_TRUE(DialogManager::DisplayDialog("Wager", row.index));
        // Completes the text at once, as the answers and their pictures come up only after it.
        DialogManager::EndGhostWrite();
        RunFrames(1);
        const Sprite* shown = GameUI::GetInputSprite(player->inputDevice.get(), row.picks);
        // Two missing pictures would compare as equal, so the expected one has to exist before the
        // comparison means anything.
        ASSERT_TRUE(shown);
        EXPECT_EQ(picture->sprite, shown);
        EXPECT_TRUE(picture->Enabled());
        DialogManager::Deactivate(true);
    }
}
