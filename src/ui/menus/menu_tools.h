#pragma once

#include <span>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class SceneObject;
class Sprite;
class Text;

// What the menus and summaries have in common.
class Menus {
public:
    // Whether a gamepad or the keyboard is in use, and not the touch screen.
    static bool IsController();
    // Whether that is a gamepad: neither the keys nor a touch screen that nobody has touched.
    static bool PadInHand();
    // Stops time and the players' components, or lets both go on.
    static void FreezeGame(bool frozen);
    // The other device plays on, so with two nothing stops.
    static void FreezeUnlessNetworked(bool frozen);
    // Lights the label at the index; the others, and with -1 all, keep a live label's look.
    static void Highlight(std::span<const Ref<Text>> labels, int index);
    static void PlayMoveSound();
    // Shows the glyphs named "xbox" or "PS" under the root that fit the pad in use, or none for another device; on the
    // keyboard, the one named "key" shows the key bound to the action, as GameUI names it ("Slot4"). Whether one shows.
    static bool ShowPadGlyphs(const SceneObject& root, std::string_view keyAction = {});
    // The picture of an action's button on the device in use.
    static const Sprite* ButtonSprite(std::string_view action);
    // Shows that picture, or none, in the child "Glyph" at a button's left, and keeps the button's words (its child
    // "Text") clear of it; without a picture they stand as far from the left as from the right.
    static void ShowButtonGlyph(SceneObject& button, const Sprite* sprite);
    // The HUD's button that opens the options.
    static void ShowOptionsButton(bool shown);
    // The players' status bars in the top corners, for a screen that needs the room there.
    static void ShowStatusBars(bool shown);
    // The pause button and the one that brings the touch controls back sit in corners of the screen, where they would
    // show around the frame of a screen that fills the view, under its close button. Such a screen puts them away while
    // it is open, once, and gives them back as it closes; the buttons come back only as they were, once the last such
    // screen has closed. A screen that leaves the pause button be, as the dialog box does, puts only the touch button
    // away.
    static void ShowCornerButtons(bool shown, bool pauseToo = true);
    // While a screen keeps them put away, a change of device does not bring the touch button back.
    static bool CornerButtonsPutAway();
    // The label at the path, set up to follow the language's font. Its owner writes the text.
    static Ref<Text> ValueLabel(const SceneObject& root, std::string_view path);
    // Of the parent's children, as a setting's choices, shows the one at the index alone.
    static void ShowOnlyChild(const SceneObject& parent, int index);

    // Makes a component the one of its class, kept through scene loads; or destroys it if there is one already.
    template <class T>
    static bool BecomeInstance(Ref<T>& instance, T& self) {
        if (instance && instance != &self) {
            self.DestroyObject();
            return false;
        }
        instance = &self;
        self.Object().SurviveLoads();
        return true;
    }
};

// Makes the Text on its object show a key's text in every language.
//
//     Title: {base: UI/Kit/Title, TextKey: {key: optionsMenu-title}}
class TextKey : public Component {
public:
    void Bind(Fields& f) override { f("key", key); }
    void Awake() override;

private:
    std::string key;
};
