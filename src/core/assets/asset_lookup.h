#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/scene/template.h"

class AudioClip;
class Routine;
class Sprite;

// The asset lookup: finds what the archives hold by its project path, such as
// "Assets/Templates/Effects/DustEmitter.template". What is not there gives an empty result and no message. The engine
// keeps what it has loaded, so asking again is cheap.
class AssetLookup {
public:
    // The folder of the archives, with a closing slash.
    static std::string BundlePath();
    // Opens the archives; later calls do nothing.
    static void LoadBundle();

    // T is Template, Material or Sprite. The engine's short id ("Effects/DustEmitter") works as a path too.
    template <class T = Template>
    static const T* Get(std::string_view assetPath) {
        return T::Find(IdOf(assetPath));
    }
    // The component on the template itself; nothing is instanced.
    template <class T>
    static Ref<T> GetWithComponent(std::string_view assetPath) {
        const Template* source = Get(assetPath);
        return source ? source->Get<T>() : nullptr;
    }
    // The sprites of a sheet: for "Assets/Sprites/UI/Skills.png", all whose ids begin with "UI/Skills/".
    static std::vector<const Sprite*> GetWithSubAssets(std::string_view assetPath);
    static std::optional<std::string> GetText(std::string_view assetPath);
    // A JSON file; null when it is missing or malformed.
    static Data GetData(std::string_view assetPath);
    static const AudioClip* GetSFX(std::string_view assetPath);
    // None while the music archive is being reopened.
    static const AudioClip* GetBGM(std::string_view assetPath);

    // Changes to another set of music by reopening its archive over the next frames. Music that plays goes on.
    static void LoadBGM(std::string_view givenName);

    // The engine's id for a template, material or sprite: the path less the kind's folder and the extension.
    static std::string_view IdOf(std::string_view assetPath);

    static inline bool bgmLoadInProgress = false;

private:
    static Routine LoadBGMAsync(std::string givenName);
};
