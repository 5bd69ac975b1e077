// The view for two players who share a screen: the leash that holds them within it, and how far the view widens so
// that both, a boss with them and the ways that come up from below stay clear of the interface; in versus play, how
// far it widens to hold both duellists.
#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/motion/movement.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_follow.h"
#include "game/camera/view_clearance.h"
#include "game/roster.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "ui/hud/clear_of_hud.h"

using CameraFollow::twoOnOneWidening, CameraFollow::versusWidening;
using ViewClearance::CrowdingAt, ViewClearance::HudBoxes, ViewClearance::hudClearanceMargin, ViewClearance::playerBody,
    ViewClearance::WideningFor;

namespace {

// How far the view may widen for two players: as far as the leash lets them part up and down, with the interface's
// panels at both ends of the screen.
constexpr float mostWidening = 1.5f;
// For a teleporter or exit with another a few steps below it, which two walk down towards in the bar's column, the view
// may widen further, and begins to as the first comes within a few steps of the screen's foot, about as far as the two
// walk while it widens: widened only once the first came up at the foot, the view was still widening, the partner at
// the top holding the camera, as the way crept up through the bar at their walk. A lone way below the screen does
// not: widened early, for the partner further above it, the view was wider than the crossing needed.
constexpr float wayWidening = 1.8f, wayLookAhead = 4;
// How quickly it widens as they part, and narrows back as they close up, a share of the way each second; and how fast
// it widens at least where they part faster than that eases, as one dashes away from the other, in times its own size
// a second: a steady zoom out, where easing alone left the one who dashed under the interface for a tenth of a second.
constexpr float wideningRate = 6, narrowingRate = 2, keepingUpRate = 1.8f;
// How many times the margin that the camera keeps the players clear of the interface by the view widens to leave two
// up and down: with no more, it stood where only the one place kept both clear, and lost it with their next steps, as
// one stood against a wall at the edge of the touch stick on a 4:3 screen.
constexpr float spareRoom = 2;
// The size of the screen that the duellists' view was last widened for, and in how many frames.
Vec2 versusScreen;
int framesOnScreen = 0;

// Each player may walk on only as far as `most` from the other, up and down and across.
void Leash(Player& first, Player& second, Vec2 firstFromSecond, Vec2 most) {
    for (const auto& [movement, lead] :
         {std::pair(first.movement, firstFromSecond), {second.movement, -firstFromSecond}}) {
        movement->preventUpMovement = lead.y > most.y;
        movement->preventDownMovement = lead.y < -most.y;
        movement->preventRightMovement = lead.x > most.x;
        movement->preventLeftMovement = lead.x < -most.x;
    }
}

// The two players, and the teleporters and exits that come up from the foot of the screen in the bar's column, below
// the one above: with that one near the screen's top, the camera could lower the view no faster than it walked, and
// the way rose through the bar at a walk; wider, the camera takes it up over the bar at a rush. The ways below such a
// way are held too, as far as raising it over the bar would bring them up, as an exit a few steps below a portal back:
// widened for the portal alone, the camera held it under the bar, since raising it would have brought the exit in
// under the bar's buttons.
std::vector<Rect> PlayersWithWaysComingUp(const CameraController::Bodies& seen, float pixelsPerUnit) {
    std::vector<Rect> held = seen.players;
    if (held.size() != 2) return held;
    const std::vector<Rect> boxes = HudBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    const float higher = std::max(held[0].y, held[1].y);
    // Highest first, those below the screen's foot as far as the camera must rise to take one above over the bar.
    std::vector<Rect> coming = seen.ways;
    coming.insert(coming.end(), seen.waysAtEdge.begin(), seen.waysAtEdge.end());
    std::ranges::copy_if(seen.waysNear, std::back_inserter(coming), [&](const Rect& way) {
        return way.Max().y < screen.y && way.x < screen.Max().x && way.Max().x > screen.x;
    });
    std::ranges::sort(coming, std::ranges::greater{}, [](const Rect& way) { return way.Max().y; });
    float ahead = 0;
    for (const Rect& way : coming) {
        const float floor = ClearOfHud::ClearMoves(way, boxes, discs, screen).second.low + way.y;
        const float reach = std::max(ahead, wayLookAhead * pixelsPerUnit);
        if (way.Max().y > higher || way.Max().y + reach <= screen.y || floor <= screen.y + 1) continue;
        held.push_back(way);
        ahead = std::max(ahead, floor - way.y);
    }
    if (held.size() == 3 && held.back().Max().y <= screen.y) held.pop_back();
    return held;
}

// The two players and a boss on the screen with them: in a crowded fight a leap that lifts one of them towards the
// panels at the top, as a thunder drop, left the boss off the screen's foot while the camera made room for the leap,
// and the two at the foot left her under her own bar at the top.
std::vector<Rect> PlayersWithBosses(const CameraController::Bodies& seen) {
    std::vector<Rect> held = seen.players;
    if (seen.players.size() != 2) return held;
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    std::ranges::copy_if(seen.bosses, std::back_inserter(held),
                         [&](const Rect& boss) { return boss.Overlaps(screen); });
    return held;
}

// The widening eased a frame's way from `widening` towards `wanted`, with `bodies` as the view that it widens from
// draws them. Narrowing back, it goes no narrower where that would crowd them more than the view as it stands does,
// unless `freely`: a narrower view that holds them clear need not be reached through others that do, as where the one
// below comes out beside the touch stick at the screen's edge in a narrower view and stands over it in those between.
float EasedWidening(float widening, float wanted, std::span<const Rect> bodies, float margin, bool freely = false) {
    const float dt = Time::UnscaledDelta();
    const float rate = wanted > widening ? wideningRate : narrowingRate;
    const float eased = Math::Lerp(widening, wanted, std::min(1.0f, dt * rate));
    if (wanted > widening) return std::min(wanted, std::max(eased, widening + dt * keepingUpRate));
    const auto crowding = [&](float at) { return std::max(1.0f, CrowdingAt(bodies, margin, at)); };
    return freely || crowding(eased) <= crowding(widening) ? eased : widening;
}

// The size of the view that holds two duellists `apart` on a screen of that aspect, before it widens to hold them clear
// of the interface.
float VersusSize(Vec2 apart, float aspect) {
    // The view draws back as the duellists part, by their distance, and further where they part along an axis on which
    // the screen is short, so that each stands within two thirds of the way from the view's middle to its edge: on a
    // square or tall screen as on a wide one, and one above the other as side by side.
    constexpr float byDistance = 0.42f, byAxis = 0.75f;
    // At the least it shows as much of the arena across as a wide screen's view of its own size does, on a narrower
    // screen as a tablet's, where a view of its own size showed a quarter less of it across: there it drew back, and
    // turned, with nearly every step that the two took apart or towards each other.
    constexpr float wideAspect = 16.0f / 9;
    const float own = CameraController::originalCameraSize;
    const float asWide = aspect > 0 && aspect < wideAspect ? CameraController::wideCameraSize * wideAspect /
                                                                 std::max(aspect, CameraController::narrowestAspect)
                                                           : own;
    return std::max({own, asWide, apart.Length() * byDistance, std::abs(apart.y) * byAxis,
                     aspect > 0 ? std::abs(apart.x) * byAxis / aspect : 0});
}

}  // namespace

void CameraController::LockP1AndP2() {
    const auto& [first, second] = Roster::playerScripts;
    const Ref<Camera> camera = Get<Camera>();
    const bool versus = Roster::pvp || Contains(Scenes::Active(), "PvP");
    if (!first || !second || Roster::pvp || !Roster::coopOn) twoOnOneWidening = 1;
    if (!first || !second || !versus) versusWidening = 0;
    if (!first || !second) {
        // One left alone is held by nobody.
        for (const Ref<Player>& player : {first, second}) {
            if (player) player->movement->RemoveAllPrevents(true, true);
        }
        return;
    }
    constexpr float teleportToOtherPlayerRange = 32;
    constexpr float maxHorizontalDistBetweenPlayers = 25, maxVerticalDistBetweenPlayers = 15;
    Vec2 playerDiff = first->Position() - second->Position();
    if (versus) {
        // Two on this screen are also held as far apart up and down as the panels at its top and the bar and the
        // on-screen controls at its foot leave room for, in their columns, with room to spare: the view widens from
        // the size that their distance asks by as much as that takes, reckoned as that size draws them, and eases
        // there and back as it does for two who share a floor. Widened at once in each frame by as much as the frame
        // showed it short of, it breathed with every step, and it narrowed back onto the one walking below a button.
        camera->size = VersusSize(playerDiff, camera->Aspect());
        if (camera->PixelsPerUnit() <= 0) return;
        const float apart = camera->size;
        const std::vector<Rect> duellists = BodiesOnScreen(Position(), false, true).players;
        const float margin = hudClearanceMargin * camera->PixelsPerUnit();
        const float wanted = WideningFor(duellists, spareRoom * margin);
        // In a match's first frames, and on a screen just turned or resized, it stands as wide as it must at once: in
        // the frame of the change and in the next, once the interface has been laid out for the screen.
        if (std::exchange(versusScreen, Screen::Size()) != Screen::Size() || versusWidening <= 0) framesOnScreen = 0;
        versusWidening = ++framesOnScreen > 2 ? EasedWidening(versusWidening, wanted, duellists, margin) : wanted;
        camera->size = apart * versusWidening;
        return;
    }
    if (!Roster::coopOn) return;
    if (Roster::PlayerIsDead()) playerDiff = Vec2::Zero;
    // The one left behind is brought to the first, to its side where there is room: on the same spot, drawn behind
    // the first, it was nowhere to be seen until one of them walked on.
    if (playerDiff.Length() > teleportToOtherPlayerRange && second->IsAvailable())
        second->RequestTeleportMoveToLocation(SpotBeside(first->Position()).value_or(first->Position()));
    // The players are framed about their midpoint, so a view that is narrower than the leash holds both only as far
    // apart as it spans, less their bodies and a little room to spare: the view of its own size, which it widens from.
    const Vec2 view =
        Vec2(originalCameraSize * camera->Aspect(), originalCameraSize) * 2 - playerBody.Size() - Vec2(1, 1);
    const Vec2 most(std::min(maxHorizontalDistBetweenPlayers, view.x), std::min(maxVerticalDistBetweenPlayers, view.y));
    Leash(*first, *second, playerDiff, most);
    // Within that leash, where the panels at the screen's top and foot leave too little between them for both, the
    // view widens by as much as holds them clear of the interface, and narrows back as they close up. Only two who
    // stand can be held apart so: a fallen one's ghost keeps to its partner, and the view narrows back as it would
    // were they to close up, rather than all at once as the one falls.
    if (camera->PixelsPerUnit() <= 0) {
        twoOnOneWidening = 1;
        return;
    }
    // The view widens likewise for the ways that come up from below, and for a boss on the screen with them.
    const Bodies seen = BodiesOnScreen(Position(), false, true);
    const std::vector<Rect> held = PlayersWithWaysComingUp(seen, camera->PixelsPerUnit());
    const std::vector<Rect> withBosses = PlayersWithBosses(seen);
    // The players as far as the leash lets them part, with a boss as far, and with the ways that come up from below
    // further.
    const float margin = hudClearanceMargin * camera->PixelsPerUnit();
    const float wanted = Roster::PlayerIsDead()
                             ? 1
                             : std::max(std::min(WideningFor(withBosses, margin), mostWidening),
                                        std::min(WideningFor(held, spareRoom * margin), wayWidening));
    twoOnOneWidening = EasedWidening(twoOnOneWidening, wanted, seen.players, margin, Roster::PlayerIsDead());
    camera->size = originalCameraSize * twoOnOneWidening;
}
