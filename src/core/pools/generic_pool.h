#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/pools/players_effects.h"
#include "engine/base/ref.h"

class Component;
class SceneObject;
class Template;

// The part of a pool that does not depend on the kind of its items.
class PoolBase {
public:
    // Picks the component that the pool hands out from a new copy.
    using ItemFinder = std::function<Ref<Component>(const SceneObject& copy)>;

    // The copy's first T, on it or below it, inactive ones too.
    template <class T>
    static Ref<Component> FindItem(const SceneObject& copy) {
        return FirstInChildren(
            copy, [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; });
    }

    // An empty name gives the template's name followed by "Pool".
    PoolBase(const Template& source, int count, std::string_view name, bool dontDestroyOnLoad, SceneObject* parent,
             ItemFinder findItem);

    // The next copy in rotation, in use or not. A fresh pool begins with its second.
    Ref<Component> Next();
    // Marks the copy that Next gave last, which lives, as a player's effects or as nobody's (PlayersEffects).
    void MarkLast(bool players);
    int ItemCount() const { return static_cast<int>(items.size()); }

    // The parent of all the copies.
    Ref<SceneObject> poolObj;

private:
    static Ref<Component> FirstInChildren(const SceneObject& copy, bool (*isItem)(const Component&));

    std::vector<Ref<Component>> items;
    // The renderers of each item's tree, as the last marking found them.
    std::vector<PlayersEffects::Kept> marks;
    size_t itemIndex = 0;
};

// Copies of one template, made up front and handed out in rotation. Nothing is ever given back: when more are needed at
// once than there are, the oldest is taken over.
template <class T>
class GenericPool : public PoolBase {
public:
    // A pool that goes with its parent, or with the scene.
    GenericPool(const Template& source, int givenCount, SceneObject* givenParent)
        : PoolBase(source, givenCount, {}, false, givenParent, FindItem<T>) {}

    Ref<T> GetItem() { return Next().template As<T>(); }
};
