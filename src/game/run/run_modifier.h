#pragma once

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

// One change to the rules of the coming run. The kinds are in run_mods.h.
class RunMod {
public:
    explicit RunMod(std::string id) : modID(std::move(id)) {}
    virtual ~RunMod() = default;

    virtual void Activate() {}
    virtual void Deactivate() {}
    // On element floors and boss levels, while the flag of the same name is set.
    virtual void OnLoadComplete() {}
    virtual void OnLevelWasLoaded() {}

    const std::string modID;
    bool useOnLevelWasLoaded = false;
    bool useOnLoadComplete = false;
    bool activateImmediately = true;
};

// Holds the run modifiers that were bought in the hub, until a scene change resets the run.
class RunModifier : public Component {
public:
    static Ref<RunModifier> Instance() { return instance; }
    // Of the game's holder of the run's modifiers, which the start-up makes: nothing before it is there.
    static void AddRunMod(std::unique_ptr<RunMod> mod);
    static bool RunHasMod(std::string_view modID);

    void Awake() override;
    void Start() override;
    void OnSceneLoaded(const std::string& scene) override;
    void OnLoadComplete();

    // Replaces one of the same id.
    void AddMod(std::unique_ptr<RunMod> mod);
    bool HasMod(std::string_view modID) const { return runMods.contains(modID); }
    void DeactivateAllMods();
    void RemoveAllMods();

private:
    static inline Ref<RunModifier> instance;

    OrderedMap<std::string, std::unique_ptr<RunMod>> runMods;
};
