#pragma once

#include "game/run/run_modifier.h"

class Routine;

// Puts the settings' choice of easy mode into effect.
class EasyRunMod : public RunMod {
public:
    static constexpr const char* staticID = "EasyRunMod";

    EasyRunMod() : RunMod(staticID) {}
    void Activate() override { SetEasyModeStatus(true); }
    void Deactivate() override { SetEasyModeStatus(false); }

private:
    static void SetEasyModeStatus(bool status);
};

// Starts the run at the difficulty of the first loop.
class HardRunMod : public RunMod {
public:
    static constexpr const char* staticID = "HardRunMod";

    HardRunMod() : RunMod(staticID) {}
    void Activate() override { SetHardModeStatus(true); }
    void Deactivate() override { SetHardModeStatus(false); }

private:
    static void SetHardModeStatus(bool status);
};

// Gives every player a random build on the first floor.
class RandRunMod : public RunMod {
public:
    static constexpr const char* staticID = "RandomRun";

    RandRunMod();
    void Activate() override;
    void OnLevelWasLoaded() override;
    void OnLoadComplete() override;

private:
    static Routine AnnounceRandItems();
};

// The boss rush: one floor to a tier and no pits, begun without gold or curses.
class RushRunMod : public RunMod {
public:
    static constexpr const char* staticID = "RushRunMod";

    RushRunMod() : RunMod(staticID) { useOnLevelWasLoaded = true; }
    void Activate() override { SetRushStatus(true); }
    void Deactivate() override { SetRushStatus(false); }
    void OnLevelWasLoaded() override;

private:
    static void SetRushStatus(bool status);
};
