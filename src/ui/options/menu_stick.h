#pragma once

class Slider;

// The directions of the device in use, as a menu reads them: a push moves a cursor once, until it is let go.
class MenuStick {
public:
    static constexpr float minDeadRange = 0.3f;

    // -1 while it is held left, 1 right, and otherwise 0.
    static int HeldAcross();
    // Moves a slider a little for each frame that it is held across.
    static void Slide(Slider& slider);
    // As HeldAcross, once for each push; and likewise -1 up and 1 down.
    int StepAcross() { return Latch(HeldAcross()); }
    int StepDown();
    // Moves a cursor through so many rows, round and round and with a sound. Gives the step that it took.
    int MoveCursor(int& row, int rowCount);

    // Passes over a push that is under way.
    void Lock() { DirectionLock = true; }
    // Once a frame.
    void Update();

private:
    int Latch(int step);

    bool DirectionLock = false;
};
