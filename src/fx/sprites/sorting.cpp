#include "fx/sprites/sorting.h"

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

REGISTER_COMPONENT(SortSpriteLayer);
REGISTER_COMPONENT(SortParticleLayer);
REGISTER_COMPONENT(SortCanvasLayer);
REGISTER_COMPONENT(SortTrailLayer);

namespace {

// The components T at and under the object, in the order in which GetAllInChildren gives them. A shot or a blast comes
// with a sorter or two and a few renderers among a dozen other components, and gathering them all to pick out the few
// would copy the lot: an object is first asked whether it holds a T at all, and only the components after the first
// that it finds are looked at, each by the answer kept for its class.
template <class T>
void CollectAtAndUnder(const SceneObject& object, Inactive inactive, std::vector<Ref<T>>& found) {
    if (const Ref<T> first = object.Get<T>()) {
        const auto& components = object.AllComponents();
        const auto at = std::ranges::find(components, static_cast<Component*>(first.Get()));
        found.push_back(first);
        for (auto next = at == components.end() ? at : at + 1; next != components.end(); ++next) {
            if (T* match = SceneObject::Cast<T>(*next)) found.emplace_back(match);
        }
    }
    for (const SceneObject* child : object.ChildList()) {
        if (child->IsActiveSelf() || inactive == Inactive::Include) CollectAtAndUnder(*child, inactive, found);
    }
}

template <class T>
std::vector<Ref<T>> AllOfAtAndUnder(const SceneObject& object, Inactive inactive) {
    std::vector<Ref<T>> found;
    CollectAtAndUnder(object, inactive, found);
    return found;
}

// Sixteen steps to a unit, down from this order at the floor's origin.
constexpr int orderAtOrigin = 1024;
constexpr float stepsPerUnit = 16;

int OrderAt(int yLayerOffset, float yValueOffset, float height) {
    return Math::ToInt(static_cast<float>(orderAtOrigin + yLayerOffset) - stepsPerUnit * (yValueOffset + height));
}

}  // namespace

void SortGenericLayer::Bind(Fields& f) {
    f("sortingLayer", sortingLayer)("yValueOffset", yValueOffset)("yLayerOffset", yLayerOffset);
    f("sortOnlyOnce", sortOnlyOnce)("sortBySpriteTransform", sortBySpriteTransform);
}

void SortGenericLayer::Awake() {
    if (sortingLayer.empty()) {
        sortingLayer = "Default";
        const Ref<SceneObject> parent = Object().Parent();
        Log::Info("Sorting Layer not set for: {}{}. Setting to Default.", parent ? parent->Name() + "/" : "", Name());
    }
    if (!baseTransform) baseTransform = Object();
    found = std::make_unique<Found>();
    found->renderers = AllOfAtAndUnder<Renderer>(Object(), Inactive::Include);
    std::erase_if(found->renderers, [this](const Renderer* renderer) { return !Handles(*renderer); });
    found->sorters = AllAtAndUnder(Object(), Inactive::Include);
}

std::vector<Ref<SortGenericLayer>> SortGenericLayer::AllAtAndUnder(const SceneObject& object, Inactive inactive) {
    return AllOfAtAndUnder<SortGenericLayer>(object, inactive);
}

void SortGenericLayer::Start() {
    static_assert(sizeof(SortSpriteLayer) % 64 == 0, "a sorter that does not take whole cache lines");
    if (!found) return;
    std::vector<Ref<Renderer>>& renderers = found->renderers;
    std::vector<Ref<SortGenericLayer>>& sorters = found->sorters;
    std::erase_if(sorters, [this](const SortGenericLayer* other) {
        return !other || &other->Object() == &Object() || typeid(*other) != typeid(*this) ||
               other->sortingLayer != sortingLayer;
    });
    std::erase_if(renderers, [&](const Renderer* renderer) {
        const auto claims = [=](const SortGenericLayer* child) { return renderer->Object().IsUnder(child->Object()); };
        return !renderer || renderer->SortingLayer() != sortingLayer || std::ranges::any_of(sorters, claims);
    });
    std::erase_if(sorters, [](const SortGenericLayer* child) { return child->sortBySpriteTransform; });
    // The list holds the sorters of every depth, so there is no need to go further down.
    for (SortGenericLayer* child : sorters) {
        if (child) child->baseTransform = baseTransform;
    }
    for (Renderer* renderer : renderers) {
        const Sorted sorted{renderer, &renderer->Object()};
        if (!first.object) {
            first = sorted;
        } else {
            more.push_back(sorted);
        }
    }
    found.reset();
}

int SortGenericLayer::GetSortingOrder(float yPosition) const {
    const float height = sortBySpriteTransform || !baseTransform ? yPosition : baseTransform->Position().y;
    return OrderAt(yLayerOffset, yValueOffset, height);
}

// As GetSortingOrder gives it for each renderer, with the settings and the base read once for all: where all go by the
// base's height, that is one order, and the renderers' own objects are not asked where they stand.
void SortGenericLayer::Update() {
    const int layerOffset = yLayerOffset;
    const float valueOffset = yValueOffset;
    if (sortBySpriteTransform || !baseTransform) {
        const auto sort = [&](const Sorted& sorted) {
            if (Renderer* renderer = sorted.renderer)
                renderer->SetSortingOrder(OrderAt(layerOffset, valueOffset, sorted.object->Position().y));
        };
        if (first.object) sort(first);
        for (const Sorted& sorted : more) sort(sorted);
    } else {
        const int order = OrderAt(layerOffset, valueOffset, baseTransform->Position().y);
        const auto sort = [order](const Sorted& sorted) {
            if (Renderer* renderer = sorted.renderer) renderer->SetSortingOrder(order);
        };
        if (first.object) sort(first);
        for (const Sorted& sorted : more) sort(sorted);
    }
    if (sortOnlyOnce) DestroyComponent();
}

bool SortSpriteLayer::Handles(const Renderer& renderer) const { return dynamic_cast<const SpriteRenderer*>(&renderer); }

bool SortParticleLayer::Handles(const Renderer& renderer) const {
    return dynamic_cast<const ParticleSystem*>(&renderer);
}

bool SortCanvasLayer::Handles(const Renderer& renderer) const { return dynamic_cast<const Canvas*>(&renderer); }

void SortTrailLayer::Awake() {
    for (TrailRenderer* trail : GetAllInChildren<TrailRenderer>()) trail->SetSortingLayer(sortingLayer);
}
