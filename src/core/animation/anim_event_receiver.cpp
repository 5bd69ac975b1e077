/*
 * Carries out what animation clips ask for by name. Bind ties each event name to a method, and the
 * methods pass the request on to the object itself, to Feedback or to the lists behind WorldHooks.
 * A list request does nothing while its hook is unset.
 */
#include "core/animation/anim_event_receiver.h"

#include "core/feedback.h"
#include "core/util/collections.h"
#include "core/world_hooks.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(AnimEventReceiver);

// Clips know these methods by the strings alone, so a method may be renamed freely but its string
// may not.
void AnimEventReceiver::Bind(Fields& f) {
    f.Method("TurnOff", this, &AnimEventReceiver::TurnOff);
    f.Method("DestroySelf", this, &AnimEventReceiver::DestroySelf);
    f.Method("ShakeCamera", this, &AnimEventReceiver::ShakeCamera);
    f.Method("PlayAudio", this, &AnimEventReceiver::PlayAudio);
    f.Method("PlayAudioWithDistance", this, &AnimEventReceiver::PlayAudioWithDistance);
    f.Method("AddToAlliesList", this, &AnimEventReceiver::AddToAlliesList);
    f.Method("AddToEnemiesList", this, &AnimEventReceiver::AddToEnemiesList);
    f.Method("RemoveFromAlliesList", this, &AnimEventReceiver::RemoveFromAlliesList);
    f.Method("RemoveFromEnemiesList", this, &AnimEventReceiver::RemoveFromEnemiesList);
}

void AnimEventReceiver::TurnOff() { Object().SetActive(false); }

void AnimEventReceiver::DestroySelf() { DestroyObject(); }

void AnimEventReceiver::ShakeCamera(float shakeIntensity) { Feedback::ShakeCamera(shakeIntensity, false); }

void AnimEventReceiver::PlayAudio(const std::string& audioID) { Feedback::PlaySound(audioID); }

void AnimEventReceiver::PlayAudioWithDistance(const std::string& audioID) { Feedback::PlaySoundOn(audioID, Object()); }

void AnimEventReceiver::AddToAlliesList() {
    // An event can fire again on each loop of a clip. Entering the object once at most lets the
    // single removal below undo it.
    if (WorldHooks::allies) AddUnique(*WorldHooks::allies(), &Object());
}

void AnimEventReceiver::AddToEnemiesList() {
    // Adding goes through a hook of its own, while removal edits the list directly, so each checks
    // a different hook.
    if (WorldHooks::addEnemy) WorldHooks::addEnemy(Object());
}

void AnimEventReceiver::RemoveFromAlliesList() {
    if (WorldHooks::allies) RemoveFirst(*WorldHooks::allies(), &Object());
}

void AnimEventReceiver::RemoveFromEnemiesList() {
    if (WorldHooks::enemies) RemoveFirst(*WorldHooks::enemies(), &Object());
}
