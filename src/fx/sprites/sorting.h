#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class Renderer;
class SceneObject;

// Orders the renderers at and under its object that are on one sorting layer, so that what stands lower on the screen
// is drawn in front. Renderers under another sorter of the same kind and layer are left to that one.
//
//     SortSpriteLayer: {sortingLayer: Actor, sortOnlyOnce: true}
class SortGenericLayer : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Sixteen steps to a unit.
    int GetSortingOrder(float yPosition) const;
    // The sorters at and under the object, in the order in which GetAllInChildren gives them.
    static std::vector<Ref<SortGenericLayer>> AllAtAndUnder(const SceneObject& object,
                                                            Inactive inactive = Inactive::Skip);

    // What Update reads lies on the sorter's first two lines, which the world's walk reaches first: these settings and
    // the renderers that it orders, in a crowd of shots cold in every frame. The sorter is sized to whole lines, so
    // that each starts on one.
    float yValueOffset = 0;  // Added to the height.
    int yLayerOffset = 0;    // Added to the order.
    bool sortOnlyOnce = false;
    // Otherwise all go by the height of `baseTransform`: its own object, or that of the sorter above it.
    bool sortBySpriteTransform = true;

protected:
    virtual bool Handles(const Renderer& renderer) const = 0;

private:
    // A renderer that it orders, with the renderer's object, which stays the same for the renderer's life: its height
    // is read without a wait for the renderer first.
    struct Sorted {
        Ref<Renderer> renderer;
        SceneObject* object = nullptr;
    };
    // Found by Awake, for Start to choose from.
    struct Found {
        std::vector<Ref<Renderer>> renderers;
        std::vector<Ref<SortGenericLayer>> sorters;
    };

    // The first of those it orders, which is mostly the only one, lies in the sorter itself; the rest follow.
    Sorted first;
    std::vector<Sorted> more;

public:
    Ref<SceneObject> baseTransform;
    std::string sortingLayer;

private:
    // Until Start has chosen those it orders.
    std::unique_ptr<Found> found;
    [[maybe_unused]] std::array<std::byte, 24> padding{};
};

class SortSpriteLayer : public SortGenericLayer {
protected:
    bool Handles(const Renderer& renderer) const override;
};

class SortParticleLayer : public SortGenericLayer {
protected:
    bool Handles(const Renderer& renderer) const override;
};

class SortCanvasLayer : public SortGenericLayer {
protected:
    bool Handles(const Renderer& renderer) const override;
};

// Puts the trails at and under its object on a sorting layer.
class SortTrailLayer : public Component {
public:
    void Bind(Fields& f) override { f("sortingLayer", sortingLayer); }
    void Awake() override;

    std::string sortingLayer = "Default";
};
