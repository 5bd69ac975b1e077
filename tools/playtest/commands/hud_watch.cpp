// A watch over what the camera keeps clear of the interface at the screen's edges: this device's players, the
// bosses, and the teleporters and exits on the screen. It counts the frames in which one of them stands under a bar,
// a corner button or an on-screen control, or off the screen, and of those in which a boss does, the frames in which
// the camera could have stood where neither a player nor a boss would have.

#include <algorithm>

#include "engine/render/screen.h"
#include "game/camera/camera_controller.h"
#include "playtest/script.h"
#include "ui/hud/clear_of_hud.h"

namespace {

class HudWatch : public Component {
public:
    struct Tally {
        int frames = 0;
        float most = 0;  // pixels
        int lastFrame = -1;
    };

    void LateUpdate() override;

    int frames = 0;
    Tally players, bosses, ways, avoidable;

private:
    void Count(Tally& tally, float by) const;
};

void HudWatch::LateUpdate() {
    using Span = ClearOfHud::Span;
    const Ref<CameraController> camera = CameraController::Instance();
    if (!camera) return;
    ++frames;
    const CameraController::Bodies bodies = camera->BodiesOnScreen(camera->Position());
    const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    // How far the worst of them is from clear; a pixel of rounding is clear.
    const auto offBy = [&](const std::vector<Rect>& all) {
        float most = 0;
        for (const Rect& body : all) {
            const Vec2 move = ClearOfHud::KeepClear(body, boxes, discs, screen);
            most = std::max({most, std::abs(move.x), std::abs(move.y)});
        }
        return most > 1 ? most : 0;
    };
    std::pair<Span, Span> everyone;
    for (const std::vector<Rect>* all : {&bodies.players, &bodies.bosses}) {
        for (const Rect& body : *all) {
            const auto [across, up] = ClearOfHud::ClearMoves(body, boxes, discs, screen);
            everyone = {everyone.first.And(across), everyone.second.And(up)};
        }
    }
    // Along an axis that the camera holds, only where it stands.
    if (camera->VertMoveOnly()) everyone.first = everyone.first.And({0, 0});
    if (camera->HoriMoveOnly()) everyone.second = everyone.second.And({0, 0});
    const float bossOff = offBy(bodies.bosses);
    Count(players, offBy(bodies.players));
    Count(bosses, bossOff);
    Count(ways, offBy(bodies.ways));
    if (!everyone.first.Empty() && !everyone.second.Empty()) Count(avoidable, bossOff);
}

void HudWatch::Count(Tally& tally, float by) const {
    if (by <= 0) return;
    ++tally.frames;
    tally.most = std::max(tally.most, by);
    tally.lastFrame = frames;
}

Ref<HudWatch> watch;

Data Report(const HudWatch::Tally& tally) {
    return Data::Map({{"frames", tally.frames}, {"most", tally.most}, {"last", tally.lastFrame}});
}

}  // namespace

// hud-watch: from here on, counts the frames in which a boss, one of this device's players or a teleporter or exit on
// the screen stands under the interface, or off the screen; `state` reports them under `hudWatch`, with the most
// pixels by which one stood off.
PLAYTEST_COMMAND("hud-watch") {
    const Ref<SceneObject> object = SceneObject::Create("HudWatch");
    object->SurviveLoads();
    watch = object->Add<HudWatch>();
}

PLAYTEST_STATE("hud watch") {
    if (!watch) return;
    state.Set("hudWatch", Data::Map({{"frames", watch->frames},
                                     {"players", Report(watch->players)},
                                     {"bosses", Report(watch->bosses)},
                                     {"ways", Report(watch->ways)},
                                     {"avoidable", Report(watch->avoidable)}}));
}
