#pragma once

#include <deque>
#include <string>

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class SceneObject;
class Text;

// Tells the player on screen what befell the saved files (SaveNotices): each notice stands at the top for a while,
// one after the other, over any scene and the loading screen, while the game plays on.
class SavedFilesNotice : public Component {
public:
    static Ref<SavedFilesNotice> Instance() { return instance; }
    // The text id of the notice on the screen; empty when none is.
    const std::string& Shown() const { return shown; }
    const Text& Message() const { return *message; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    // Long enough to read the longest notice twice over.
    static constexpr float showFor = 12;

private:
    static inline Ref<SavedFilesNotice> instance;
    Ref<SceneObject> panel;
    Ref<Text> message;
    std::deque<std::string> waiting;
    std::string shown;
    float shownFor = 0;
};
