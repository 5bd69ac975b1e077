#pragma once

#include <span>

#include "core/language.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Camera;
class Canvas;
class Fields;
class SceneObject;
class Text;

// What the corner minimap and the full-screen map have in common: a camera on the layer "Minimap", and a canvas with
// the floor's name, the explored share and a legend for the enemy count.
class MapView : public Component {
public:
    void Bind(Fields& f) override;

    bool IsActive() const;
    // Fits the labels to the language.
    void SetFontSize();

    Ref<Camera> minimapCamera;
    Ref<Canvas> canvas;
    Ref<Text> revealPercentageText, floorIndicatorText;
    Ref<SceneObject> enemyIndicatorTrans, enemySkullsTrans;
    // The map's frame.
    Ref<SceneObject> transparentBG;

protected:
    // For a language whose labels need it.
    struct LabelFit {
        Language language;
        float floorScale, percentageScale;
        float skullOffset;  // In pixels at 720p.
    };

    virtual std::span<const LabelFit> LabelFits() const = 0;
    // False, and the object goes, if there is another of its class.
    template <class T>
    bool BecomeInstance(Ref<T>& instance) {
        if (instance) {
            SetEnabled(false);
            DestroyObject();
            return false;
        }
        instance = static_cast<T*>(this);
        SetUp();
        return true;
    }
    void Show(bool shown);

private:
    void SetUp();
    // How far the skull row, where it was made, may move right and stay within the map's frame.
    float SkullRoom() const;

    Vec2 enemySkullsAnchoredPos;
};
