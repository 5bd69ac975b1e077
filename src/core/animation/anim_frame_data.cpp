/*
 * Keeps an animation's sections sorted by start frame, with their index, neighbours and normalised
 * times worked out from that order. Add and Remove both finish with ResortSections, which renews
 * the links. Generate works on a copy and turns wanted frame counts into speeds.
 */
#include "core/animation/anim_frame_data.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace {

std::string Describe(const AnimSection& s) { return Format("{} ({}, {}) ", s.name, s.startFrame, s.endFrame); }

// Both ends count: (0, 10) and (10, 20) clash, (0, 10) and (11, 20) do not.
bool Covers(const AnimSection& section, int frame) { return frame >= section.startFrame && frame <= section.endFrame; }

}  // namespace

void AnimSection::RecalcNormalizedTime(int totalFrameCount) {
    // Cast before dividing, as whole numbers would give 0: frame 15 of 30 is 0.5. The total must
    // not be 0.
    startNormalizedTime = static_cast<float>(startFrame) / static_cast<float>(totalFrameCount);
    endNormalizedTime = static_cast<float>(endFrame) / static_cast<float>(totalFrameCount);
}

void AnimFrameData::Add(AnimSection newSection) {
    if (newSection.endFrame < newSection.startFrame) {
        throw std::invalid_argument("Invalid frame range for " + Describe(newSection));
    }
    // Both checks throw before anything is changed, so a refused section leaves the list as it
    // was. A held section of the same name is checked too, although it would be replaced below.
    for (const AnimSection& held : sections) {
        if (Covers(held, newSection.startFrame) || Covers(held, newSection.endFrame)) {
            throw std::invalid_argument("Overlapping anim timings! " + Describe(held) + Describe(newSection));
        }
    }
    newSection.RecalcNormalizedTime(totalFrameCount);
    Remove(newSection.name);
    sections.push_back(std::move(newSection));
    ResortSections();
}

void AnimFrameData::Remove(std::string_view name) {
    // The name must not be a view into a held section, since erasing moves the sections while the
    // name is still being compared.
    std::erase_if(sections, [&](const AnimSection& section) { return section.name == name; });
    ResortSections();
}

void AnimFrameData::ResortSections() {
    std::stable_sort(sections.begin(), sections.end(),
                     [](const AnimSection& a, const AnimSection& b) { return a.startFrame < b.startFrame; });
    for (size_t i = 0; i < sections.size(); ++i) {
        sections[i].sectionIndex = static_cast<int>(i);
        sections[i].prevAnimSectionName = i > 0 ? sections[i - 1].name : "";
        sections[i].nextAnimSectionName = i + 1 < sections.size() ? sections[i + 1].name : "";
    }
}

void AnimFrameData::Print() const {
    Log::Info(" ---- {} Frame Data ----", animName);
    std::string order;
    for (const AnimSection& s : sections) {
        Log::Info("{}: Frames ({}, {}) Normalized Times: ({}, {}) Speed: {}", s.name, s.startFrame, s.endFrame,
                  s.startNormalizedTime, s.endNormalizedTime, s.speed);
        order += s.name + " -> ";
    }
    Log::Info("{} END!", order);
    Log::Info(" ------------------------------");
}

AnimFrameData AnimFrameDataOverride::Generate(const AnimFrameData& frameData) {
    AnimFrameData result = frameData;
    overrideFrameCount = 0;
    for (const auto& [name, frameCount] : overrides) {
        // Removing relinks the neighbours in the copy, and it also keeps a count of 0 from
        // reaching the division below.
        if (frameCount == 0) result.Remove(name);
        overrideFrameCount += frameCount;
    }
    for (AnimSection& section : result.sections) {
        const auto wanted = overrides.find(section.name);
        if (wanted == overrides.end()) continue;
        // The 1 is there because both ends are included: frames 10 to 29 are 20 frames, and 10
        // wanted frames give a speed of 2.
        section.speed =
            static_cast<float>(section.endFrame - section.startFrame + 1) / static_cast<float>(wanted->second);
    }
    return result;
}
