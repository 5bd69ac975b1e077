#pragma once

#include "engine/scene/component.h"

class Fields;

// What any clip may ask of its object by an event.
class AnimEventReceiver : public Component {
public:
    void Bind(Fields& f) override;

    void TurnOff();
    void DestroySelf();
    void ShakeCamera(float shakeIntensity);
    void PlayAudio(const std::string& audioID);
    void PlayAudioWithDistance(const std::string& audioID);
    void AddToAlliesList();
    void AddToEnemiesList();
    void RemoveFromAlliesList();
    void RemoveFromEnemiesList();
};
