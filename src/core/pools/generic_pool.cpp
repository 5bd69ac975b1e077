/*
 * Builds a pool's copies up front, under one parent object, and hands them out in a circle. Items
 * and marks run in parallel, so one index serves both Next and MarkLast.
 */
#include "core/pools/generic_pool.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

// Out of every camera's sight.
static constexpr Vec2 parkingSpot{-200, 0};

PoolBase::PoolBase(const Template& source, int count, std::string_view name, bool dontDestroyOnLoad,
                   SceneObject* parent, ItemFinder findItem)
    : poolObj(SceneObject::Create(name.empty() ? source.Original().Name() + "Pool" : std::string(name))) {
    poolObj->SurviveLoads(dontDestroyOnLoad);
    if (parent) poolObj->SetParent(parent);
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject> copy = Instantiate(&source, {.position = parkingSpot, .parent = poolObj});
        // A copy in which findItem finds nothing still takes a slot, as an empty Ref, so Next can
        // give null from a filled pool too.
        items.push_back(findItem(*copy));
    }
    marks.resize(items.size());
}

Ref<Component> PoolBase::FirstInChildren(const SceneObject& copy, bool (*isItem)(const Component&)) {
    for (const Ref<Component>& component : copy.GetAllInChildren<Component>(Inactive::Include)) {
        if (isItem(*component)) return component;
    }
    return nullptr;
}

Ref<Component> PoolBase::Next() {
    if (items.empty()) return nullptr;
    // Moved before the read, so that MarkLast still finds the item just given: three items come as
    // 1, 2, 0.
    itemIndex = (itemIndex + 1) % items.size();
    return items[itemIndex];
}

void PoolBase::MarkLast(bool players) { marks[itemIndex].Mark(items[itemIndex]->Object(), players); }
