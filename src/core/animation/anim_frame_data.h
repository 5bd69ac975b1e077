#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A named run of frames within an animation, both ends included.
struct AnimSection {
    AnimSection(std::string newName, int newStartFrame, int newEndFrame)
        : name(std::move(newName)), startFrame(newStartFrame), endFrame(newEndFrame) {}

    void Reset() { *this = AnimSection("", 0, 30); }
    void RecalcNormalizedTime(int totalFrameCount);

    std::string name;
    int startFrame;
    int endFrame;
    float startNormalizedTime = 0;
    float endNormalizedTime = 1;
    std::string prevAnimSectionName;  // empty for the first
    std::string nextAnimSectionName;  // empty for the last
    int sectionIndex = 0;
    float speed = 1;
};

// An animation described as sections in frame order.
class AnimFrameData {
public:
    explicit AnimFrameData(std::string newAnimName, int newTotalFrameCount = 30, int newFPS = 60)
        : animName(std::move(newAnimName)), totalFrameCount(newTotalFrameCount), framesPerSecond(newFPS) {}

    // Throws std::invalid_argument if the section runs backwards or one of its ends lies inside another.
    void Add(AnimSection newSection);
    void Remove(std::string_view name);
    void Print() const;

    const std::vector<AnimSection>& Sections() const { return sections; }

    std::string animName;
    int totalFrameCount;
    int framesPerSecond;

private:
    friend class AnimFrameDataOverride;

    void ResortSections();

    std::vector<AnimSection> sections;
};

// How many frames each section should take; 0 cuts it out, and one not named keeps its speed.
class AnimFrameDataOverride {
public:
    explicit AnimFrameDataOverride(std::map<std::string, int> newOverrides) : overrides(std::move(newOverrides)) {}

    // A copy of `frameData` with the speeds that give those lengths.
    AnimFrameData Generate(const AnimFrameData& frameData);

    std::map<std::string, int> overrides;
    int overrideFrameCount = 0;
    int overrideFPS = 60;
};
