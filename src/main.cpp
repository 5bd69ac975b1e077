#include "engine/platform/application.h"
#include "engine/scene/scenes.h"

int main() {
    return RunApplication("Quorvane", [] { Scenes::Load("InitialLoad"); });
}
