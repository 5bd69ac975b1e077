/*
 * Drives the interface's widgets through the input feed, as a player would, and checks what they
 * report. Most tests add kit parts to the fixture's canvas, touch them at their centres and
 * compare counters or strings that the event handlers fill in. A swipe runs a frame after every
 * step, so its events have been handled when it returns. Several tests stop game time to show
 * which behaviour follows the real clock.
 */
#include "engine/ui/widgets/widget.h"
#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_rules.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/scroll_view.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"
#include "support/engine_fixture.h"

namespace {

class TabPicker : public Component {
public:
    // Publishes the method under the name by which a template's event can call it.
    void Bind(Fields& f) override { f.Method("Pick", this, &TabPicker::Pick); }
    void Pick(int tab) { picked = tab; }

    int picked = 0;
};

// Lets the template text below name this type as a component.
REGISTER_COMPONENT(TabPicker);

class WidgetTest : public InterfaceTest {
protected:
    Ref<Button> AddCountingButton(SceneObject* parent = nullptr) {
        const Ref<Button> button = Add<Button>("Button", parent);
        // The count lives in the fixture, not on the button, so it can still be read after the
        // button is destroyed.
        button->onClick.Add(this, [this] { ++clicks; });
        return button;
    }

    int clicks = 0;
};

TEST_F(WidgetTest, AButtonClicksOnlyWhenPressedAndReleasedOnItWithNothingInTheWay) {
    const Ref<Button> button = AddCountingButton();
    Swipe(CenterOf(*button), {10, 10});
    Swipe({10, 10}, CenterOf(*button));
    button->SetInteractable(false);
    Tap(*button);
    button->SetInteractable(true);
    // Added after the button, it lies in front and takes the touch.
    const Ref<Image> backdrop = Add<Image>("Backdrop");
    Tap(*button);
    EXPECT_EQ(clicks, 0);

    backdrop->blocks = false;
    Tap(*button);
    EXPECT_EQ(clicks, 1);
    std::vector<std::string> hits;
    for (const Ref<Graphic>& hit : Interface::RayCast(CenterOf(*button))) hits.push_back(hit->Name());
    // Hits run from front to back. The backdrop is still listed although it no longer blocks, and
    // the button's own label lies in front of it without keeping the tap from it.
    EXPECT_EQ(Join(hits, " "), "Backdrop Text Button");
}

TEST_F(WidgetTest, AButtonMayDestroyItsScreenAndWorksInTheWorld) {
    MakeObjectWith<Camera>();
    const Ref<SceneObject> sign = Instantiate("UI/Kit/WorldCanvas", {.position = Vec2(5, 3)});
    const Ref<Button> button = AddCountingButton(sign);
    // Runs after the counting handler and destroys the button's canvas while the click is still
    // being handled.
    button->onClick.Add(this, [&] { sign->DestroyNow(); });
    // At 48 pixels to the unit about a screen middle of (640, 360), the point (5, 3) falls on 640
    // + 240 and 360 + 144.
    EXPECT_NEAR_VEC2(CenterOf(*button), Vec2(880, 504), 0.1f);
    Tap(*button);
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TemplatesBindMethodsAndEachCopyCallsItsOwn) {
    // The button names only the method and its argument; the component that has it sits on the
    // parent.
    const std::string tree = R"({"name": "Menu", "components": [{"type": "TabPicker", "fields": {}}], "children": [
        {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": {"call": "Pick", "with": 3}}}]}]})";
    Assets::Provide("Templates/TestMenu.template", tree);
    const Ref<TabPicker> first = Instantiate<TabPicker>("TestMenu"), second = Instantiate<TabPicker>("TestMenu");
    second->Find<Button>("Go")->Click();
    EXPECT_EQ(first->picked, 0);
    EXPECT_EQ(second->picked, 3);
    // A misspelt method name must be reported as one problem by validation, without a click.
    EXPECT_EQ(Template::Validate(*Data::Parse(Replace(tree, "\"Pick\"", "\"Pock\""))).size(), 1u);
}

TEST_F(WidgetTest, ALongPressFiresOnceInRealTimeAndIsNoClick) {
    const Ref<PointerEvents> events = Add<Image>("Frame")->Object().Add<PointerEvents>();
    std::string heard;
    events->onClick.Add(this, [&] { heard += "click "; });
    events->onLongPress.Add(this, [&] { heard += "long "; });
    // With game time stopped, only real time can turn the touch into a long press.
    Time::SetScale(0);
    InputFeed::Touch(0, CenterOf(*events));
    RunSeconds(2);
    InputFeed::Lift(0);
    // The release above must add nothing; this short tap shows that clicks still come through
    // afterwards.
    Tap(*events);
    EXPECT_EQ(heard, "long click ");
}

TEST_F(WidgetTest, AGroupKeepsOneToggleOnUnlessItAllowsNone) {
    const Ref<ToggleGroup> group = Add<ToggleGroup>("Tabs");
    const Ref<Toggle> a = Add<Toggle>("Tab", &group->Object()), b = Add<Toggle>("Tab", &group->Object());
    // Switched on before anyone listens, so it leaves no mark in the string.
    a->SetOn(true);
    std::string heard;
    a->onValueChanged.Add(this, [&](bool on) { heard += on ? "A" : "a"; });
    b->onValueChanged.Add(this, [&](bool on) { heard += on ? "B" : "b"; });
    RunFrames(1);
    Tap(*b);
    // The second tap would leave the group with nothing on, so it is refused and sends no notice.
    Tap(*b);
    EXPECT_EQ(heard, "aB");
    EXPECT_TRUE(b->mark->IsActive() && !a->mark->IsActive());
    group->allowAllOff = true;
    Tap(*b);
    EXPECT_EQ(heard, "aBb");
}

TEST_F(WidgetTest, ASliderClampsReachesItsEndsExactlyAndNotifiesOnlyOfChanges) {
    const Ref<Slider> slider = Add<Slider>("Slider");
    int notices = 0;
    slider->onValueChanged.Add(this, [&] { ++notices; });
    slider->SetValue(-3);
    // The value is clamped to 0, where the slider already stands, so nothing has changed.
    EXPECT_EQ(notices, 0);
    // Ends far beyond the slider's right end, where the value must be exactly 1.
    Swipe(CenterOf(*slider), {1270, 20});
    EXPECT_EQ(slider->Value(), 1);
    slider->SetValue(0.5f);
    EXPECT_NEAR_VEC2(CenterOf(*slider->handle), CenterOf(*slider), 0.01f);
    // In single precision, five steps of 0.1 down from 0.5 leave about 0.000000015, yet the slider
    // must read exactly 0.
    for (int i = 0; i < 5; ++i) slider->SetValue(slider->Value() - 0.1f);
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(WidgetTest, DraggingAListScrollsItWithoutClickingAndItSettlesAtItsEnd) {
    const Ref<ScrollView> view = Add<ScrollView>("ScrollView");
    SceneObject& content = view->content->Object();
    // The content grows with its buttons, which gives the view something to scroll.
    content.Add<StackLayout>()->fit = true;
    for (int i = 0; i < 8; ++i) AddCountingButton(&content);
    const Ref<Button> first = content.Child(0)->Get<Button>(), last = content.Child(7)->Get<Button>();
    RunFrames(1);
    // A position of 1 is the top of the list and 0 its end.
    EXPECT_NEAR(view->ScrollPosition().y, 1, 1e-4f);
    Tap(*last);
    EXPECT_EQ(clicks, 0) << "it is masked";

    Time::SetScale(0);
    // The press starts on a button, but the drag takes it over, so releasing must not click. The
    // 400 pixels may overshoot, hence the two seconds to settle.
    Swipe(CenterOf(*first), CenterOf(*first) + Vec2(0, 400));
    EXPECT_EQ(clicks, 0);
    RunSeconds(2);
    EXPECT_NEAR(view->ScrollPosition().y, 0, 1e-3f);
    Tap(*last);
    EXPECT_EQ(clicks, 1);

    view->Reveal(first->Object());
    EXPECT_NEAR(view->ScrollPosition().y, 1, 1e-3f);
    // The wheel works on what the pointer is over. Fifty notches go far past the end, and the
    // position must stop there.
    InputFeed::MoveMouse(CenterOf(*view));
    InputFeed::TurnWheel(-50);
    RunFrames(1);
    EXPECT_NEAR(view->ScrollPosition().y, 0, 1e-3f);
}

TEST_F(WidgetTest, TypingFillsAFieldAndWorksNoControls) {
    const Ref<InputField> field = Add<InputField>("InputField");
    field->maxLength = 4;
    std::string entered;
    field->onEndEdit.Add(this, [&](const std::string& value) { entered = value; });
    Tap(*field);
    InputFeed::Type("火x");
    InputFeed::TapKey(KeyCode::Backspace);
    // The limit counts UTF-16 units: 1 for the first character, 2 for the emoji and 1 for the a
    // make 4, so the b is dropped.
    InputFeed::Type("😀ab");
    // Return ends the edit and is still down when the control is checked, so the keyboard must be
    // withheld from the controls rather than merely idle.
    InputFeed::SetKey(KeyCode::Return, true);
    RunFrames(3);
    EXPECT_EQ(entered, "火😀a");
    EXPECT_FALSE(Input::KeyboardDevice().IsHeld(ControlType::Button13));
}

TEST_F(WidgetTest, ACrossFadeLeavesTheColourAloneAndFollowsItsOwnClock) {
    const Ref<Image> inGameTime = Add<Image>("Frame"), inRealTime = Add<Image>("Frame");
    Time::SetScale(0);
    inGameTime->CrossFadeAlpha(0, 1);
    // The third argument makes the fade follow real time, so it alone moves while the scale is 0.
    inRealTime->CrossFadeAlpha(0, 1, true);
    RunSeconds(0.5f);
    EXPECT_EQ(inGameTime->FadeAlpha(), 1);
    // Half of a one second fade from 1 to 0; the tolerance allows for whole frames.
    EXPECT_NEAR(inRealTime->FadeAlpha(), 0.5f, 0.02f);
    // The fade is kept apart from the colour, whose own alpha stays as it was.
    EXPECT_EQ(inRealTime->color, Color::White);
}

}  // namespace
