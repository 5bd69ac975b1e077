#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/platform/gl_window.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_index.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "render_fixture.h"
#include "support/allocation_counter.h"
#include "support/engine_fixture.h"

namespace {

class DrawListTest : public RenderTest {
protected:
    size_t BuildAndCountQuads() {
        frame.Build();
        return frame.List().QuadCount();
    }

    // The same vertices, styles and batches, to the bit.
    static void ExpectTheSame(const DrawList& atOnce, const DrawList& oneByOne, const std::string& which) {
        const auto corners = atOnce.Corners(), otherCorners = oneByOne.Corners();
        ASSERT_EQ(corners.size(), otherCorners.size()) << which;
        EXPECT_EQ(std::memcmp(corners.data(), otherCorners.data(), corners.size() * sizeof(corners[0])), 0) << which;
        const auto styles = atOnce.QuadStyles(), otherStyles = oneByOne.QuadStyles();
        EXPECT_EQ(std::memcmp(styles.data(), otherStyles.data(), styles.size() * sizeof(styles[0])), 0) << which;
        ASSERT_EQ(atOnce.Batches().size(), oneByOne.Batches().size()) << which;
        for (size_t i = 0; i < atOnce.Batches().size(); ++i) {
            const DrawList::Batch &a = atOnce.Batches()[i], &b = oneByOne.Batches()[i];
            EXPECT_EQ(std::tie(a.texture, a.palette, a.shading, a.firstQuad, a.quadCount),
                      std::tie(b.texture, b.palette, b.shading, b.firstQuad, b.quadCount))
                << which << " batch " << i;
        }
    }

    static Material Recolored(const Texture& palette) {
        Material material = Material::Lit();
        material.palette = &palette;
        material.paletteIndex = 1;
        return material;
    }
    static Material Outlined(Material material) {
        material.outlineColor = Color::Red;
        return material;
    }
    static Sprite Inset(Sprite sprite, const std::array<uint8_t, 4>& inset) {
        sprite.SetOpaqueInset(inset);
        return sprite;
    }

    RenderFrame frame;
    // For the runs of sprites added at once: sprites of a second texture, one of them wider than tall about a pivot off
    // its centre, so that no two of its edges lie alike, and the looks that each run is drawn in.
    Texture otherTexture{16, 16};
    const Sprite elsewhere{"Elsewhere", otherTexture, {0, 0, 16, 16}, {8, 8}};
    // Its quads leave out clear columns and rows round its pixels, unlike on each side.
    const Sprite lopsided = Inset(Sprite{"Lopsided", otherTexture, {2, 4, 12, 6}, {3, 5}}, {1, 2, 3, 1});
    const Material recolored = Recolored(palette), outlined = Outlined(recolored);
    const std::pair<const char*, const Material*> materials[3] = {
        {"plain", &Material::Unlit()}, {"recolored", &recolored}, {"outlined", &outlined}};
};

TEST_F(DrawListTest, TenThousandMovingSpritesTakeAHandfulOfDrawCallsAndNoAllocation) {
    std::vector<Ref<SpriteRenderer>> crowd;
    for (int i = 0; i < 10000; ++i) {
        crowd.push_back(Show(i % 3 ? swappable : gray));
        crowd.back()->SetSortingOrder(i % 97);
        Material& material = crowd.back()->GetMaterial();
        material.palette = &palette;
        material.paletteIndex = i % 2;
        material.flashAmount = i % 5 / 4.0f;
        material.additive = i % 7 == 0;
        material.outlineColor.a = i % 11 == 0;
    }
    MakeObjectWith<Light>();
    const auto runFrame = [&] {
        for (const auto& sprite : crowd) sprite->SetPosition(Vec2::FromAngle(sprite->InstanceId() + Time::Frame()));
        RunFrames(1);
        frame.Build();
    };

    runFrame();
    const long before = AllocationCount();
    runFrame();
    EXPECT_EQ(AllocationCount(), before);
    const auto batches = frame.List().Batches(frame.Passes().front().world);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches.front().quadCount, 10000u);
}

TEST_F(DrawListTest, OnlyWhatIsEnabledAndInViewIsDrawn) {
    Show(white, {4.4f, 0});
    Show(white, {9, 0})->Object().SetLocalScale(Vec2(-12, 1));
    Show(white, {9, 0});
    Show(white)->SetEnabled(false);
    Show(white)->Object().SetActive(false);
    Show(white)->Object().DestroyNow();
    EXPECT_EQ(BuildAndCountQuads(), 2u);

    camera->layerMask = {};
    EXPECT_EQ(BuildAndCountQuads(), 0u);
}

// A sprite that has stood still for a while is found by place, not asked in each frame. Whatever then changes where it
// reaches, it is drawn if and only if it is in view. The view runs from -4 to 4 across and from -3 to 3 up.
TEST_F(DrawListTest, ASettledSpriteIsDrawnExactlyWhileInView) {
    const Sprite wide{"Wide", atlas, {0, 0, 48, 16}, {24, 8}};       // 3 units across, about its middle.
    const Sprite leaning{"Leaning", atlas, {0, 0, 16, 16}, {0, 8}};  // Its pivot at its left edge.
    const Layer hidden = "Wall";
    struct Case {
        const char* what;
        Vec2 from;
        const Sprite& shows;
        std::function<void(SpriteRenderer&)> change;
        bool drawn;
        bool underParent = false;  // At the middle of a parent of its own.
    };
    const Case cases[] = {
        {"comes into the camera's view",
         {-30, 20},
         white,
         [&](SpriteRenderer&) { camera->SetPosition(Vec2(-28, 21)); },
         true},
        {"leaves the camera's view",
         {0, 0},
         white,
         [&](SpriteRenderer&) { camera->SetPosition(Vec2(-28, 21)); },
         false},
        {"moves into view", {6, 0}, white, [](SpriteRenderer& r) { r.SetPosition(Vec2(3, 0)); }, true},
        {"moves out of view", {3, 0}, white, [](SpriteRenderer& r) { r.SetPosition(Vec2(6, 0)); }, false},
        {"takes a wider sprite", {5.6f, 0}, white, [&](SpriteRenderer& r) { r.sprite = &wide; }, true},
        {"flips across its pivot", {5, 0}, leaning, [](SpriteRenderer& r) { r.flipX = true; }, true},
        {"grows", {0, 5}, white, [](SpriteRenderer& r) { r.Object().SetLocalScale(Vec2(1, 5)); }, true},
        {"is disabled", {0, 0}, white, [](SpriteRenderer& r) { r.SetEnabled(false); }, false},
        {"is disabled and enabled",
         {0, 0},
         white,
         [](SpriteRenderer& r) { r.SetEnabled(false), r.SetEnabled(true); },
         true},
        {"goes onto a layer out of sight",
         {0, 0},
         white,
         [&](SpriteRenderer& r) { r.Object().SetLayer(hidden); },
         false},
        {"moves with its parent",
         {0, 7},
         white,
         [](SpriteRenderer& r) { r.Object().Parent()->SetPosition(Vec2(0, 0)); },
         true,
         true},
    };
    camera->layerMask = ~LayerMask(hidden);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Ref<SpriteRenderer> renderer = Show(each.shows, each.from);
        if (each.underParent) {
            const Ref<SceneObject> parent = SceneObject::Create("Parent");
            parent->SetPosition(each.from);
            renderer->Object().SetParent(parent);
        }
        for (int i = 0; i < 40; ++i) BuildAndCountQuads();
        ASSERT_EQ(RendererIndex::SettledCount(), 1u);

        each.change(*renderer);
        EXPECT_EQ(BuildAndCountQuads(), each.drawn ? 1u : 0u);
        renderer->Object().DestroyNow();
        camera->SetPosition(Vec2::Zero);
        EXPECT_EQ(RendererIndex::SettledCount(), 0u);
    }
}

// Sprites that settle in one frame leave their places among the moving to the last of them, which that frame still
// draws, as it does every one of them.
TEST_F(DrawListTest, SpritesThatSettleTogetherLeaveNoneThatMovesUndrawn) {
    Show(white, {-2, 0});
    Show(white, {2, 0});
    const Ref<SpriteRenderer> moving = Show(white, {0, 2});
    for (int i = 0; i < 40; ++i) {
        moving->Object().SetPosition(Vec2(0, 2 - 0.01f * static_cast<float>(i)));
        ASSERT_EQ(BuildAndCountQuads(), 3u) << "in frame " << i;
    }
    EXPECT_EQ(RendererIndex::SettledCount(), 2u);
}

class Drifter : public Component {
public:
    void FixedUpdate() override { Object().Translate(Vec2(6, 0) * Time::Delta()); }
};

// What the steps move is drawn back along its way by a share that changes from frame to frame, so its pose is worked
// out afresh in each frame built, and only once.
TEST_F(DrawListTest, ASpriteThatTheStepsMoveIsDrawnMovingEvenly) {
    const Ref<SpriteRenderer> renderer = Show(white);
    renderer->Object().Add<Drifter>();
    const auto drawnAt = [&] {
        RunFrames(1);
        EXPECT_EQ(BuildAndCountQuads(), 1u);
        return frame.List().Corners()[0].position.x;
    };
    const float first = drawnAt();
    float last = first;
    for (int i = 0; i < 6; ++i) {
        const float before = std::exchange(last, drawnAt());
        EXPECT_GT(last, before);
    }
    // A sixteenth of a unit is one pixel of the screen.
    EXPECT_NEAR(last - first, 0.6f, 0.07f);
}

// The quads of a frame with two cameras: in the overlay, and in each camera's own pass.
struct Drawn {
    size_t overlay = 0, main = 0, inset = 0;
    bool operator==(const Drawn&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Drawn& drawn) {
        return out << "overlay " << drawn.overlay << ", main camera " << drawn.main << ", inset " << drawn.inset;
    }
};

// The interface's screen canvases are drawn once, over what every camera shows, and never in a camera's own pass, as
// the corner map's is; a world canvas is drawn by the cameras that see it, unless it hangs over the interface.
TEST_F(DrawListTest, ScreenCanvasesAreDrawnInTheOverlayAloneAndWorldCanvasesByTheCamerasThatSeeThem) {
    const auto inset = MakeObjectWith<Camera>({50, 0});
    inset->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    inset->depth = 1;
    const auto drawn = [&] {
        RunFrames(1);
        frame.Build();
        const auto quads = [&](DrawList::Section section) {
            size_t count = 0;
            for (const DrawList::Batch& batch : frame.List().Batches(section)) count += batch.quadCount;
            return count;
        };
        const auto camera = [&](size_t pass) {
            return quads(frame.Passes().at(pass).world) + quads(frame.Passes().at(pass).fine);
        };
        EXPECT_EQ(frame.Passes().size(), 2u);
        return Drawn{quads(frame.Overlay()), camera(0), camera(1)};
    };

    const Ref<SceneObject> screen = Instantiate("UI/Kit/Screen");
    Instantiate<Image>("UI/Kit/Backdrop", {.parent = screen});
    const Drawn backdrop = drawn();
    ASSERT_GT(backdrop.overlay, 0u);
    EXPECT_EQ(backdrop, (Drawn{backdrop.overlay, 0, 0}));

    const Ref<Canvas> card = Instantiate<Canvas>("UI/Kit/WorldCanvas", {.position = Vec2(0, 1)});
    Instantiate<Image>("UI/Kit/Backdrop", {.parent = &card->Object()});
    const Drawn inWorld = drawn();
    ASSERT_GT(inWorld.main, 0u);
    EXPECT_EQ(inWorld, (Drawn{backdrop.overlay, inWorld.main, 0}));

    card->overInterface = true;
    EXPECT_EQ(drawn(), (Drawn{backdrop.overlay + inWorld.main, 0, 0}));
}

TEST_F(DrawListTest, AHugeMeshCostsOnlyTheTilesInView) {
    // Tiles as quads, as a build without a window draws them: a live device, such as the one that an earlier test's
    // screenshot left open, would have the big chunks painted as pictures instead.
    GlWindow::Close();
    std::vector<Mesh::Tile> tiles;
    for (int i = 0; i < 200 * 200; ++i)
        tiles.push_back({{i % 200 - 100.0f, i / 200 - 100.0f, 1, 1}, {0, 0, 1, 1}, {}, i % 2});
    const auto renderer = MakeObjectWith<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(std::move(tiles));
    const Material first{.texture = &atlas}, second{.texture = &palette};
    renderer->materials = {&first, &second};

    EXPECT_EQ(BuildAndCountQuads(), 8u * 6u);
    EXPECT_EQ(frame.List().Batches().size(), 2u);

    // A wider view holds whole chunks, whose tiles are not tested one by one, and chunks across its edges.
    camera->size = 20;
    const size_t drawn = BuildAndCountQuads();
    const CameraPass& pass = frame.Passes().front();
    const Rect seen = pass.canvasScale > 0 ? pass.area : pass.view;
    size_t inView = 0;
    for (const Mesh::Tile& tile : renderer->mesh->Tiles()) inView += tile.area.Overlaps(seen);
    EXPECT_EQ(drawn, inView);
}

// A mesh keeps its tiles' values in the order of drawing, chunk by chunk, and gives them back as they were given: tiles
// of three sub-meshes over several chunks, with and without some that fade.
TEST(Mesh, GivesBackItsTilesAsTheyWereGiven) {
    for (const int fadeEvery : {5, 0}) {
        std::vector<Mesh::Tile> given;
        for (int i = 0; i < 40; ++i) {
            const auto n = static_cast<float>(i);
            given.push_back(
                {.area = {static_cast<float>((i * 7) % 40 - 20), static_cast<float>((i * 13) % 40 - 20), 1, 1},
                 .uv = {n / 40, 0, 0.025f, 1},
                 .color = {1, n / 40, 0, 1},
                 .subMesh = i % 3,
                 .topOpacity = fadeEvery && i % fadeEvery == 0 ? 0.5f : 1});
        }
        const std::vector<Mesh::Tile> back = Mesh(given).Tiles();
        ASSERT_EQ(back.size(), given.size());
        for (size_t i = 0; i < given.size(); ++i) {
            EXPECT_EQ(std::tie(back[i].area, back[i].uv, back[i].color, back[i].subMesh, back[i].topOpacity),
                      std::tie(given[i].area, given[i].uv, given[i].color, given[i].subMesh, given[i].topOpacity))
                << "tile " << i << (fadeEvery ? ", some fading" : "");
        }
    }
}

// A row of tiles across both edges of the view, some of which fade: those in view are drawn in their order, each as
// itself, with the fading ones' tops fainter.
TEST_F(DrawListTest, AMeshAcrossTheViewsEdgesDrawsEachTileInViewInItsTurn) {
    std::vector<Mesh::Tile> tiles;
    for (int x = -12; x < 12; ++x)
        tiles.push_back({.area = {static_cast<float>(x), 0, 1, 1}, .uv = {0, 0, 1, 1}, .topOpacity = x % 3 ? 1 : 0.5f});
    const auto renderer = MakeObjectWith<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(tiles);
    const size_t drawn = BuildAndCountQuads();
    const CameraPass& pass = frame.Passes().front();
    const Rect seen = pass.canvasScale > 0 ? pass.area : pass.view;

    const auto vertices = frame.List().Corners();
    size_t quad = 0;
    for (const Mesh::Tile& tile : tiles) {
        if (!tile.area.Overlaps(seen)) continue;
        ASSERT_LT(quad, drawn);
        const auto corner = [&](size_t i) { return vertices[quad * 4 + i]; };
        EXPECT_EQ(corner(0).position, tile.area.Min()) << tile.area.x;
        EXPECT_EQ(corner(2).position, tile.area.Max()) << tile.area.x;
        EXPECT_EQ(corner(0).color[3], DrawList::colorOne) << tile.area.x;
        EXPECT_EQ(corner(2).color[3], DrawList::colorOne * tile.topOpacity) << tile.area.x;
        ++quad;
    }
    EXPECT_EQ(quad, drawn);
    EXPECT_GT(drawn, 4u);
    EXPECT_LT(drawn, tiles.size());
}

// A mesh that neither turns nor skews tells most of its tiles from the view in its own space. Tiles whose edges lie on
// or a hair from the view's, under moved, scaled and mirrored meshes, fading and not, are drawn as by a mesh that
// places every tile to test it (one with a tile of negative width, far off, is never told in its own space).
TEST_F(DrawListTest, AMeshToldFromTheViewInItsOwnSpaceDrawsWhatPlacingEachTileDraws) {
    frame.Build();
    const CameraPass& pass = frame.Passes().front();
    const Rect seen = pass.canvasScale > 0 ? pass.area : pass.view;
    struct Placing {
        Vec2 position, scale;
    };
    for (const Placing placing : {Placing{{0, 0}, {1, 1}}, Placing{{0.5f, -0.25f}, {2, -1}},
                                  Placing{{-3, 2}, {-0.5f, 1.5f}}, Placing{{40, -24}, {-1, -1}}}) {
        const FlatPose pose{placing.position, {placing.scale.x, 0}, {0, placing.scale.y}};
        const auto toLocal = [&](Vec2 world) {
            return Vec2((world.x - pose.origin.x) / pose.right.x, (world.y - pose.origin.y) / pose.up.y);
        };
        std::vector<Mesh::Tile> tiles;
        const auto add = [&](Vec2 worldLow, Vec2 worldHigh, bool fades) {
            const Vec2 a = toLocal(worldLow), b = toLocal(worldHigh);
            const Rect area =
                Rect::FromCorners({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
            tiles.push_back({.area = area, .uv = {0, 0, 1, 1}, .topOpacity = fades ? 0.5f : 1});
        };
        // Across, on and a hair either side of each edge, and a few well inside.
        int count = 0;
        for (const float off : {-0.3f, -1e-4f, -1e-6f, 0.0f, 1e-6f, 1e-4f, 0.3f}) {
            for (const float along : {0.2f, 0.5f, 0.8f}) {
                const bool fades = ++count % 4 == 0;
                const float x = seen.x + seen.width * along, y = seen.y + seen.height * along;
                add({seen.x + off - 0.5f, y}, {seen.x + off, y + 0.25f}, fades);
                add({seen.Max().x + off, y}, {seen.Max().x + off + 0.5f, y + 0.25f}, fades);
                add({x, seen.y + off - 0.5f}, {x + 0.25f, seen.y + off}, fades);
                add({x, seen.Max().y + off}, {x + 0.25f, seen.Max().y + off + 0.5f}, fades);
                add({seen.x + off, y}, {seen.x + off, y + 0.25f}, fades);
            }
        }
        for (int i = 0; i < 64; ++i)
            add(seen.Min() + Vec2(i % 8 * 0.7f - 1, i / 8 * 0.5f - 1),
                seen.Min() + Vec2(i % 8 * 0.7f - 0.6f, i / 8 * 0.5f - 0.7f), i % 5 == 0);

        std::vector<DrawList> lists;
        for (const float farWidth : {1.0f, -1.0f}) {
            std::vector<Mesh::Tile> given = tiles;
            given.push_back({.area = {toLocal(seen.Min()).x + 600, 0, farWidth, 1}, .uv = {0, 0, 1, 1}});
            const auto renderer = MakeObjectWith<MeshRenderer>(placing.position);
            renderer->Object().SetLocalScale(placing.scale);
            renderer->mesh = std::make_shared<Mesh>(std::move(given));
            frame.Build();
            lists.push_back(frame.List());
            renderer->Object().DestroyNow();
        }
        const std::string what = Format("at ({}, {}) scaled by ({}, {})", placing.position.x, placing.position.y,
                                        placing.scale.x, placing.scale.y);
        ExpectTheSame(lists[0], lists[1], what);
        EXPECT_GT(lists[0].QuadCount(), 8u) << what;
        EXPECT_LT(lists[0].QuadCount(), tiles.size() - 8) << what;
    }
}

// A mesh draws its sub-meshes in turn, each chunk by chunk along its rows, and the tiles of a chunk in the order given,
// however many tiles it has out of view and however far off they lie.
TEST_F(DrawListTest, AMeshDrawsChunkByChunkAndEachChunksTilesInTheOrderGiven) {
    camera->size = 40;
    const std::vector<Vec2> given = {{20, 0}, {1, 0}, {2, 0}, {1, 20}, {3, 0}};
    const std::vector<int> subMeshes = {0, 1, 0, 0, 0};
    const std::vector<Vec2> drawnOrder = {{2, 0}, {3, 0}, {20, 0}, {1, 20}, {1, 0}};
    for (const int unseen : {0, 100}) {
        for (const float farOff : {0.0f, 1e6f}) {
            std::vector<Mesh::Tile> tiles;
            for (size_t i = 0; i < given.size(); ++i)
                tiles.push_back({{given[i].x, given[i].y, 1, 1}, {0, 0, 1, 1}, {}, subMeshes[i]});
            for (int i = 0; i < unseen; ++i)
                tiles.push_back({{farOff + static_cast<float>(i % 10), -200.0f - static_cast<float>(i / 10), 1, 1}});
            const auto renderer = MakeObjectWith<MeshRenderer>();
            renderer->mesh = std::make_shared<Mesh>(std::move(tiles));
            const std::string what = Format("beside {} tiles out of view at {}", unseen, farOff);
            ASSERT_EQ(BuildAndCountQuads(), drawnOrder.size()) << what;
            const auto vertices = frame.List().Corners();
            for (size_t quad = 0; quad < drawnOrder.size(); ++quad) {
                Vec2 corner = vertices[quad * 4].position;
                for (size_t i = 1; i < 4; ++i) {
                    const Vec2 point = vertices[quad * 4 + i].position;
                    corner = {std::min(corner.x, point.x), std::min(corner.y, point.y)};
                }
                EXPECT_EQ(corner, drawnOrder[quad]) << "quad " << quad << " " << what;
            }
            renderer->Object().DestroyNow();
        }
    }
}

// A mesh keeps its tiles' texels for the texture that it was drawn with, and works them out again for another size.
TEST_F(DrawListTest, AMeshsTexelsFollowTheSizeOfItsTexture) {
    const auto renderer = MakeObjectWith<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(std::vector<Mesh::Tile>{{{0, 0, 1, 1}, {0, 0, 1, 1}}});
    // The tile shows the whole texture, so its second corner is at the texture's far corner.
    const auto farCorner = [&](const Texture& texture) {
        renderer->GetMaterial().texture = &texture;
        EXPECT_EQ(BuildAndCountQuads(), 1u);
        return frame.List().Corners()[1].texel;
    };
    for (const Texture* texture : {&atlas, &palette, &atlas}) {
        const Vec2 corner = farCorner(*texture);
        EXPECT_EQ(corner.x, texture->Size().x);
        EXPECT_EQ(corner.y, texture->Size().y);
    }
}

TEST_F(DrawListTest, ATrailFollowsItsObjectAndFadesAway) {
    const auto trail = MakeObjectWith<TrailRenderer>();
    trail->time = 0.5f;
    for (int i = 1; i <= 60; ++i) {
        trail->SetPosition({i / 30.0f, 0});
        RunFrames(1);
    }
    EXPECT_NEAR(trail->Bounds().x, 1, 0.1f);
    EXPECT_NEAR(trail->Bounds().Max().x, 2, 0.1f);
    EXPECT_GT(BuildAndCountQuads(), 0u);

    RunSeconds(0.7f);
    EXPECT_EQ(BuildAndCountQuads(), 0u);
}

TEST_F(DrawListTest, CameraConversionsAgreeInsideAPartOfTheScreen) {
    camera->viewport = {0.5f, 0.5f, 0.75f, 0.5f};
    camera->SetPosition({10, 20});
    EXPECT_EQ(camera->PixelRect(), (Rect{64, 48, 64, 48}));
    EXPECT_EQ(camera->WorldToViewport({14, 20}), Vec2(1, 0.5f));
    EXPECT_EQ(camera->ViewportToWorld({0, 1}), Vec2(6, 23));
    EXPECT_EQ(camera->WorldToScreen({10, 17}), Vec2(96, 48));
    EXPECT_EQ(camera->ScreenToWorld({128, 96}), Vec2(14, 23));
}

// The lights are worked out once a frame for all cameras; each camera still takes only those on its layers and in
// its view.
TEST_F(DrawListTest, EachCameraTakesTheLightsOnItsLayersAndInItsView) {
    const Layer hidden = "Wall";
    const Ref<Camera> second = MakeObjectWith<Camera>(Vec2(50, 0));
    second->size = 3;
    second->depth = 1;
    second->layerMask = ~LayerMask(hidden);
    const auto light = [](Vec2 at, float range, float intensity = 1, bool global = false) {
        const Ref<Light> made = MakeObjectWith<Light>(at);
        made->range = range;
        made->intensity = intensity;
        made->global = global;
        return made;
    };
    light({0, 0}, 1)->Object().SetLayer(hidden);    // Only the first camera sees its layer.
    light({50, -1}, 1)->Object().SetLayer(hidden);  // In the second's view, on a layer that it does not see.
    light({50, 1}, 1);                              // Only in the second's view.
    light({0, 1}, 1);                               // Only in the first's.
    light({0, 0}, 1, 0);                            // Dark.
    light({0, 0}, 0);                               // Reaches nowhere.
    light({0, 0}, 0, 0.5f, true);
    light({0, 0}, 0, 0.5f, true)->Object().SetLayer(hidden);

    frame.Build();
    ASSERT_EQ(frame.Passes().size(), 2u);
    const auto lightQuads = [&](const CameraPass& pass) {
        uint32_t quads = 0;
        for (const DrawList::Batch& batch : frame.List().Batches(pass.lights)) quads += batch.quadCount;
        return quads;
    };
    const CameraPass &first = frame.Passes()[0], &other = frame.Passes()[1];
    EXPECT_EQ(lightQuads(first), 2u);
    EXPECT_EQ(lightQuads(other), 1u);
    const Color half = Color::White * 0.5f;
    EXPECT_EQ(first.ambient, Color::White + half + half);
    EXPECT_EQ(other.ambient, Color::White + half);
}

// A light's place is worked out from its parent's matrix in each frame, its own matrix left unworked: it shines where
// its object stands under a parent that turns and scales, and follows the parent's moves.
TEST_F(DrawListTest, ALightBelowAnotherObjectShinesWhereItsObjectStands) {
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    holder->SetAngle(90);
    holder->SetLocalScale(Vec2(2, 2));
    const Ref<Light> light = MakeObjectWith<Light>();
    light->range = 0.5f;
    light->Object().SetParent(holder.Get(), Keep::LocalPose);
    light->Object().SetLocalPosition({1, 0});
    const auto shinesAt = [&] {
        frame.Build();
        const auto batches = frame.List().Batches(frame.Passes().at(0).lights);
        EXPECT_EQ(batches.size(), 1u);
        if (batches.empty()) return Vec2();
        Vec2 sum;
        for (const DrawList::Vertex& corner : frame.List().Corners(batches[0].firstQuad)) sum += corner.position;
        return sum / 4.0f;
    };
    for (const Vec2 moved : {Vec2(0, -1), Vec2(1, -2)}) {
        holder->SetPosition(moved);
        EXPECT_NEAR_VEC2(shinesAt(), moved + Vec2(0, 2), 0.1f);
        EXPECT_EQ(light->Object().Position(), moved + Vec2(0, 2));
    }
}

TEST_F(DrawListTest, SpritesAddedAtOnceDrawWhatAddingThemOneByOneDoes) {
    const struct {
        const Sprite* sprite;
        float alpha;
        bool drawnBetween;  // Something else is drawn just before it, which ends a call.
    } run[] = {{&lopsided, 1, false}, {&gray, 1, false},  {&gray, 0, false},      {&swappable, 1, false},
               {&white, 0.5f, false}, {&white, 1, true},  {&elsewhere, 1, false}, {&gray, 1, false},
               {&lopsided, 1, false}, {&white, 0, false}, {&lopsided, 1, false},  {&white, 1, false},
               {&swappable, 1, false}};
    // Quads are placed several at a time and one by one at the end of a run: each kind of pose comes in both ways. The
    // run is then drawn again all turned, as a system's turned particles are written in a row.
    const std::pair<Vec2, Vec2> axes[] = {{{1, 0}, {0, 1}},
                                          {{0.8f, 0.6f}, {-0.6f, 0.8f}},
                                          {{1, -0.0f}, {-0.0f, 1}},
                                          {{-1, -0.0f}, {-0.0f, 1}},
                                          {{1, 0}, {0, 1}}};

    const auto draw = [&](DrawList& list, const Material& material, bool clipped, bool atOnce) {
        list.Clear();
        list.BeginSection({-3, -3, 6, 6}, 16);
        if (clipped) list.SetClip(Rect{-3, -3, 4, 6});
        DrawList::SpriteQuads quads;
        float x = -1.5f;
        size_t step = 0;
        for (const bool allTurned : {false, true}) {
            for (const auto& [sprite, alpha, drawnBetween] : run) {
                if (drawnBetween) {
                    list.AddSprites(quads, material);
                    quads.Clear();
                    list.AddSprite(gray, {{-2, -2}}, Color::White, Material::Unlit());
                }
                const auto& [right, up] = allTurned ? axes[1] : axes[step++ * 3 % std::size(axes)];
                const FlatPose pose{{x += 0.3f, 0.1f}, right, up};
                const Color color = Color::White.WithAlpha(alpha);
                atOnce ? quads.Add(*sprite, pose, color) : list.AddSprite(*sprite, pose, color, material);
            }
        }
        list.AddSprites(quads, material);
        list.EndSection();
    };
    for (const auto& [name, material] : materials) {
        for (const bool clipped : {false, true}) {
            DrawList oneByOne, atOnce;
            draw(oneByOne, *material, clipped, false);
            draw(atOnce, *material, clipped, true);
            const std::string which = Format("{}{}", name, clipped ? ", clipped" : "");

            ExpectTheSame(atOnce, oneByOne, which);
        }
    }
}

TEST_F(DrawListTest, UprightSpritesDrawWhatAddingThemAtTheirPosesDoes) {
    // Each of its own sprite, place, scale and flip, so that a lane that takes another's value shows; places of -0,
    // whose corners may not be kept upright, and a first corner of -0 beside its mirrored edge.
    const struct {
        const Sprite* sprite;
        Vec2 origin;
        float scale;
        bool flips;
    } sprites[] = {{&lopsided, {0.1f, 0.2f}, 1, false},     {&gray, {-0.0f, 0.5f}, 0.5f, true},
                   {&swappable, {1.3f, -0.0f}, 2, false},   {&white, {-0.0f, -0.0f}, 1, true},
                   {&elsewhere, {0.55f, 0.7f}, 1.5f, true}, {&gray, {2, -1.2f}, 0.75f, false},
                   {&lopsided, {-0.7f, 1.1f}, 3, true},     {&white, {0.5f, -0.0f}, 1, false}};
    // Out of order and some twice, and so many that the last are placed by themselves.
    const uint32_t at[] = {6, 0, 1, 2, 3, 4, 5, 7, 1, 0, 3};
    std::vector<const Sprite*> shown;
    std::vector<Vec2> origins;
    std::vector<float> scales;
    std::vector<uint8_t> flips;
    std::vector<Color> colors;
    for (size_t k = 0; k < std::size(at); ++k) {
        const auto& each = sprites[at[k]];
        shown.push_back(each.sprite), origins.push_back(each.origin), scales.push_back(each.scale);
        flips.push_back(each.flips);
        colors.push_back(Color{0.1f * static_cast<float>(k), 1, 0.5f, 1 - 0.05f * static_cast<float>(k)});
    }
    // A channel past the most that a vertex holds, and one of no number.
    colors[3].r = 20, colors[5].g = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::array<uint16_t, 4>> fixedColors;
    for (const Color& color : colors) fixedColors.push_back(DrawList::FixedColor(color));

    for (const auto& [name, material] : materials) {
        for (const bool clipped : {false, true}) {
            for (const bool fixed : {false, true}) {
                DrawList upright, oneByOne;
                for (DrawList* list : {&upright, &oneByOne}) {
                    list->BeginSection({-3, -3, 6, 6}, 16);
                    if (clipped) list->SetClip(Rect{-3, -3, 4, 6});
                }
                // Only where the list takes them may the colours come in the vertices' form.
                if (fixed && !upright.TakesFixedColors(*material)) continue;
                upright.AddSprites(
                    DrawList::UprightSprites{shown.size(), shown.data(), origins.data(), scales.data(), flips.data(),
                                             fixed ? nullptr : colors.data(), fixed ? fixedColors.data() : nullptr},
                    *material);
                for (size_t k = 0; k < shown.size(); ++k) {
                    oneByOne.AddSprite(*shown[k],
                                       DrawList::UprightSprites::PoseOf(origins[k], scales[k], flips[k] != 0),
                                       colors[k], *material);
                }
                ExpectTheSame(upright, oneByOne,
                              Format("{}{}{}", name, clipped ? ", clipped" : "", fixed ? ", fixed colours" : ""));
            }
        }
    }
}

TEST_F(DrawListTest, ASpriteWithTheLookOfTheOneBeforeDrawsAsIfItsBrushWereSetAnew) {
    // Each look differs from the plain one in one thing that the brush reads.
    std::vector<Material> looks(13, Material::Lit());
    looks[1].lit = false;
    looks[2].additive = true;
    looks[3].masked = true;
    looks[4].palette = &palette;
    looks[5].palette = &palette, looks[5].paletteIndex = 1;
    looks[6].flashAmount = 0.5f;
    looks[7].flashAmount = 0.5f, looks[7].flashColor = Color::Red;
    looks[8].outlineColor = Color::Red;
    looks[9].outlineColor2 = Color::Blue;
    looks[10].dissolveAmount = 0.25f;
    looks[11].fillPercentage = 0.5f, looks[11].fillInverted = true;
    looks[12].ringOnly = true;
    const Sprite* const sprites[] = {&white, &gray, &swappable, &elsewhere};

    // Every look after every other, on sprites of one page or another, with or without palette pixels, and the shading
    // sometimes allowed to change between them, as it is from one sorting layer to the next. Now and then a system's
    // quads come between, which end on another region of the page, or a ribbon's quad under the brush as it stands.
    const Quad ribbon{{{{0, 0}, {0, 16}, Color::Red},
                       {{1, 0}, {16, 16}, Color::Red},
                       {{1, 2}, {16, 0}, Color::White},
                       {{0, 1}, {0, 0}, Color::White}}};
    DrawList::SpriteQuads pair;
    pair.Add(white, {}, Color::White);
    pair.Add(gray, {{1, 0}}, Color::White);
    const auto draw = [&](DrawList& list, bool setEachTime) {
        list.Clear();
        list.BeginSection({-3, -3, 6, 6}, 16);
        int step = 0;
        for (size_t first = 0; first < looks.size(); ++first) {
            for (size_t second = 0; second < looks.size(); ++second) {
                for (const size_t look : {first, first, second, second}) {
                    const Sprite& sprite = *sprites[step % 3 == 0 ? (step / 3) % 4 : step % 2];
                    if (step++ % 5 == 0) list.AllowShadingChange();
                    if (step % 7 == 0) list.AddSprites(pair, looks[look]);
                    if (setEachTime) list.SetBrush(sprite, looks[look]);
                    list.AddSprite(sprite, {{0.1f * static_cast<float>(step % 7), 0}}, Color::White, looks[look]);
                    if (step % 11 == 0) list.AddQuad(ribbon);
                }
            }
        }
        list.EndSection();
    };
    // The list drawn into a second time starts afresh from what it was left with.
    DrawList remembered, setEachTime;
    draw(remembered, false);
    draw(remembered, false);
    draw(setEachTime, true);
    ExpectTheSame(remembered, setEachTime, "every look after every other");
    EXPECT_GT(remembered.Batches().size(), 1u);
}

TEST_F(DrawListTest, RectsAddedAtOnceDrawWhatAddingThemOneByOneDoes) {
    // Nine, so that most are placed several at a time and the last by itself; texels whole and not, and past what 16
    // bits hold; and first corners of negative zero beside an edge of negative zero, whose quads cannot be upright.
    const Rect areas[] = {{0, 0, 1, 1},        {-0.0f, 0.5f, 1, 1}, {1, 0, 1, 2},         {-2.5f, 1, 0.5f, 0.25f},
                          {-0.2f, 0.7f, 1, 1}, {0.5f, -0.0f, 1, 1}, {0.5f, -1, 0.25f, 1}, {-0.3f, 0, 1, 1},
                          {2, 2, 0.5f, 0.5f}};
    const Rect texels[] = {{0, 0, 16, 16}, {0, 0, 16, 16},    {16, 0, 16, 32},  {4, 4, 8, 4},       {4.25f, 4, 8, 4.5f},
                           {0, 0, 16, 16}, {0, 0, 40000, 16}, {-2, -2, 20, 20}, {-32768, 0, 16, 16}};
    const Color colors[] = {Color::White,         Color::White,        Color::Red.WithAlpha(0.5f),
                            Color{2, 1, 0.5f, 1}, Color{-1, 0, 20, 1}, Color::Green,
                            Color{NAN, 1, 1, 1},  Color::Blue,         Color::White};
    const Color tint{0.5f, 1, 1, 0.75f};
    const FlatPose poses[] = {{{0.3f, -0.7f}, {1.5f, 0}, {0, 1.5f}},
                              {{0.1f, 0.2f}, {0.8f, 0.6f}, {-0.6f, 0.8f}},
                              {{0.3f, -0.0f}, {1, -0.0f}, {-0.0f, 1}},
                              {{-0.3f, 2}, {-1, 0}, {-0.0f, 1}},
                              {{-0.0f, -0.0f}, {1, -0.0f}, {-0.0f, 1}}};
    for (const auto& [which, clipped] :
         {std::pair{0, false}, {0, true}, {1, false}, {2, false}, {3, false}, {4, false}}) {
        const FlatPose& pose = poses[which];
        DrawList oneByOne, atOnce;
        for (DrawList* list : {&oneByOne, &atOnce}) {
            list->BeginSection({-3, -3, 6, 6}, 16);
            if (clipped) list->SetClip(Rect{-3, -3, 4, 6});
            // What was drawn before under another brush ends its batch.
            list->AddSprite(gray, {{-2, -2}}, Color::White, Material::Unlit());
            list->SetBrush(Texture::White(), Material::Lit());
            if (list == &atOnce) {
                list->AddRects(pose, areas, texels, colors, tint);
            } else {
                for (size_t i = 0; i < std::size(areas); ++i)
                    list->AddRect(pose, areas[i], texels[i], colors[i] * tint);
            }
            list->EndSection();
        }
        ExpectTheSame(atOnce, oneByOne, Format("pose {}{}", which, clipped ? ", clipped" : ""));
    }
}

TEST_F(DrawListTest, SnappedRectsDrawWhatSnappingAndAddingThemOneByOneDoes) {
    // Poses upright, turned, mirrored, stretched and of negative zero edges, as particles drawn as blocks have, so many
    // that the list grows under them, and one more than fours, which is placed alone; texels whole and not.
    std::vector<FlatPose> poses;
    std::vector<Color> colors;
    for (int i = 0; i < 1501; ++i) {
        const float step = static_cast<float>(i);
        const Vec2 axis = i % 3 == 0 ? Vec2(1, -0.0f) : Vec2::FromAngle(step * 7.3f);
        const float length = 1 + static_cast<float>(i % 5) * 0.7f, breadth = i % 4 == 0 ? -1.0f : 1.0f;
        poses.push_back({{std::fmod(step * 0.37f, 5.0f) - 2.5f, std::fmod(step * 0.61f, 5.0f) - 2.5f},
                         axis * length,
                         axis.Perpendicular() * breadth});
        colors.push_back(Color{1, 0.5f, static_cast<float>(i % 7) / 7, 1 - static_cast<float>(i % 3) * 0.25f});
    }
    const Rect area = Rect::FromCenter({}, {1.0f / 16, 1.0f / 16});
    for (const auto& [texels, clipped] :
         {std::pair{Rect{0, 0, 1, 1}, false}, {Rect{0, 0, 1, 1}, true}, {Rect{0.5f, 0, 1, 1.5f}, false}}) {
        DrawList oneByOne, atOnce;
        for (DrawList* list : {&oneByOne, &atOnce}) {
            list->BeginSection({-3, -3, 6, 6}, 16);
            if (clipped) list->SetClip(Rect{-3, -3, 4, 6});
            // What was drawn before under another brush ends its batch.
            list->AddSprite(gray, {{-2, -2}}, Color::White, Material::Unlit());
            list->SetBrush(Texture::White(), Material::Lit());
            if (list == &atOnce) {
                list->AddSnappedRects(poses, area, texels, colors.data());
            } else {
                for (size_t i = 0; i < poses.size(); ++i) {
                    FlatPose snapped = poses[i];
                    const Vec2 corner = snapped.Apply(area.Min());
                    snapped.origin += list->Snap(corner) - corner;
                    list->AddRect(snapped, area, texels, colors[i]);
                }
            }
            list->EndSection();
        }
        ExpectTheSame(atOnce, oneByOne, Format("texels {}{}", texels.x, clipped ? ", clipped" : ""));
    }
}

// Quads are kept upright in two texels where they can be and in three where not, each run of quads finding its own:
// whatever the mix, every quad keeps the corners and texels that its pose gives, to the bit.
TEST_F(DrawListTest, EachQuadKeepsItsCornersWhicheverFormItIsKeptIn) {
    const Rect centred{-0.5f, -0.25f, 1, 0.75f}, fromOrigin{0, 0, 1, 1};
    const struct {
        FlatPose pose;
        Rect area, texels;
    } kinds[] = {
        {{{0.3f, -0.7f}, {1.5f, 0}, {0, 1.5f}}, centred, {0, 0, 16, 16}},         // Upright.
        {{{0.1f, 0.2f}, {0.8f, 0.6f}, {-0.6f, 0.8f}}, centred, {16, 0, 16, 16}},  // Turned.
        {{{-1, 1}, {-1, 0}, {0, 1}}, centred, {-2, -2, 20, 20}},                  // Mirrored, reaching past the page.
        {{{0.5f, 0.5f}, {1, 0}, {0, 1}}, centred, {4.25f, 4, 8, 4.5f}},   // Between pixels, as a clipped part is.
        {{{2, 2}, {1, -0.0f}, {-0.0f, 1}}, centred, {0, 0, 16, 16}},      // Edges of negative zero, as a particle's.
        {{{-0.0f, 2}, {-1, 0}, {-0.0f, 1}}, fromOrigin, {0, 0, 16, 16}},  // And a corner of negative zero beside one.
        {{{2, 2}, {1, 0}, {0, 1}}, centred, {0, 0, 40000, 16}},           // Further than 16 bits reach.
    };
    DrawList list;
    list.BeginSection({-3, -3, 6, 6}, 16);
    list.SetBrush(white, Material::Unlit());
    std::vector<DrawList::Vertex> wanted;
    for (size_t i = 0; i < 100; ++i) {
        const auto& [pose, area, texels] = kinds[i * 7 / 3 % std::size(kinds)];
        list.AddRect(pose, area, texels, Color::White);
        const Vec2 first = pose.Apply(area.Min()), second = first + pose.right * area.width;
        const Vec2 up = pose.up * area.height, low = texels.Min(), high = texels.Max();
        const std::array<uint16_t, 4> untinted{4096, 4096, 4096, 4096};
        const std::pair<Vec2, Vec2> four[] = {
            {first, {low.x, high.y}}, {second, high}, {second + up, {high.x, low.y}}, {first + up, low}};
        for (const auto& [position, texel] : four) wanted.push_back({position, texel, untinted});
    }
    list.EndSection();

    const auto corners = list.Corners();
    ASSERT_EQ(corners.size(), wanted.size());
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ(std::memcmp(&corners[i], &wanted[i], sizeof(wanted[i])), 0)
            << "quad " << i / 4 << " corner " << i % 4;
}

// A sprite's quad leaves out the clear columns and rows round its pixels, its corners and texels moved alike from where
// its whole region's would lie, but where rings reach past them, crumbling and wiping are reckoned over its texels, or
// it fades by where its middle lies.
TEST_F(DrawListTest, ASpritesQuadLeavesOutTheClearColumnsAndRowsRoundItsPixels) {
    const Sprite cut = Inset(Sprite{"Cut", atlas, {0, 0, 16, 16}, {8, 8}}, {2, 1, 3, 4});
    Material dissolving, wiped, givingWay;
    dissolving.dissolveAmount = 0.5f;
    wiped.fillPercentage = 0.5f;
    givingWay.givesWay = true;
    const struct {
        const char* what;
        Material material;
        bool cuts;
    } cases[] = {{"plain", Material::Unlit(), true},
                 {"lit and recoloured", Recolored(palette), true},
                 {"outlined", Outlined(Material()), false},
                 {"dissolving", dissolving, false},
                 {"wiped", wiped, false},
                 {"giving way", givingWay, false}};
    for (const auto& [what, material, cuts] : cases) {
        for (const float turn : {0.0f, 0.6f}) {
            SCOPED_TRACE(Format("{}, turned {}", what, turn));
            const FlatPose pose{{0.25f, -0.5f},
                                Vec2(std::cos(turn), std::sin(turn)) * 1.5f,
                                Vec2(-std::sin(turn), std::cos(turn)) * 1.5f};
            DrawList whole, list;
            for (DrawList* each : {&whole, &list}) each->BeginSection({-3, -3, 6, 6}, 16);
            whole.AddSprite(Inset(cut, {}), pose, Color::White, material);
            list.AddSprite(cut, pose, Color::White, material);
            const auto [from, to] = list.TexelsOf(0);
            const auto [wholeFrom, wholeTo] = whole.TexelsOf(0);
            const auto corners = list.Corners(0), wholeCorners = whole.Corners(0);
            if (!cuts) {
                EXPECT_EQ(from, wholeFrom);
                EXPECT_EQ(to, wholeTo);
                for (size_t i = 0; i < 4; ++i) EXPECT_EQ(corners[i].position, wholeCorners[i].position) << i;
                continue;
            }
            EXPECT_EQ(from, wholeFrom + Vec2(2, 1));
            EXPECT_EQ(to, wholeTo - Vec2(3, 4));
            // Each corner lies where its texel lay on the whole quad, which runs 16 texels along each edge.
            const Vec2 origin = wholeCorners[3].position;  // The top left texel's corner.
            const Vec2 across = (wholeCorners[2].position - origin) / 16,
                       down = (wholeCorners[0].position - origin) / 16;
            for (size_t i = 0; i < 4; ++i) {
                const Vec2 texel = corners[i].texel - wholeFrom;
                const Vec2 wanted = origin + across * texel.x + down * texel.y;
                EXPECT_NEAR(corners[i].position.x, wanted.x, 1e-5f) << i;
                EXPECT_NEAR(corners[i].position.y, wanted.y, 1e-5f) << i;
            }
        }
    }
    // A rectangle that shows the whole region, as the interface's images do, is cut alike: here two units to a texel,
    // y up, where the region's rows run down.
    const auto [area, texels] = cut.CutToOpaque({10, 20, 32, 32});
    EXPECT_EQ(std::tie(area.x, area.y, area.width, area.height), std::make_tuple(14.0f, 28.0f, 22.0f, 22.0f));
    EXPECT_EQ(std::tie(texels.x, texels.y, texels.width, texels.height), std::make_tuple(2.0f, 1.0f, 11.0f, 11.0f));
}

// A whole sprite's quad shows all of its region, so that the sprites of a page share a style, which still gives each
// quad its own region.
TEST_F(DrawListTest, WholeSpritesOfAPageShareAStyleThatGivesEachItsRegion) {
    const Sprite between{"Between", atlas, {16.5f, 0, 15, 16}, {8, 8}};
    const Sprite* const run[] = {&white, &gray, &between, &white, &gray};
    Material dissolving = Material::Unlit();
    dissolving.dissolveAmount = 0.5f;
    const Material dissolvingLook = dissolving;
    for (const Material* material : {&Material::Unlit(), &dissolvingLook}) {
        DrawList list;
        list.BeginSection({-3, -3, 6, 6}, 16);
        for (const Sprite* sprite : run) list.AddSprite(*sprite, {}, Color::White, *material);
        list.EndSection();
        const auto styles = list.QuadStyles();
        for (size_t i = 0; i < std::size(run); ++i) EXPECT_EQ(styles[i].region, run[i]->RegionEdges()) << i;
        // One for the whole sprites, one for the sprite whose region lies between pixels.
        EXPECT_EQ(list.Styles().size(), 2u);
    }
}

TEST_F(DrawListTest, ATemplatesOwnValuesLieOverItsMaterialAndStayWithOneRenderer) {
    Assets::Provide("Materials/Sample.mat", R"({"lit": false, "_FlashAmount": 0.25, "_DissolveAmount": 0.5})");
    Assets::Provide(
        "Templates/Sample.template",
        R"({"components": [{"type": "SpriteRenderer", "fields": {"_FlashAmount": 1, "material": "Sample"}}]})");
    Material& changed = Instantiate<SpriteRenderer>("Sample")->GetMaterial();
    changed.SetFloat("_DissolveAmount", 0.75f);
    const Material& fresh = Instantiate<SpriteRenderer>("Sample")->GetMaterial();

    EXPECT_EQ(changed.dissolveAmount, 0.75f);
    EXPECT_EQ(fresh.GetFloat("_DissolveAmount"), 0.5f);
    EXPECT_EQ(fresh.flashAmount, 1);
    EXPECT_FALSE(fresh.lit);
    EXPECT_TRUE(fresh.HasProperty("_OutlineColor2"));
    EXPECT_FALSE(fresh.HasProperty("_PaletteCount"));
    ExpectError("no property _Typo");
    changed.SetColor("_Typo", Color::Red);
}

}  // namespace

// A renderer that gives way fades within a clearing, most at its middle and not at all past its soft edge; one that
// does not give way, and the same renderer once no clearing is set, keep their colour.
TEST_F(DrawListTest, WhatGivesWayFadesWithinTheClearingsAlone) {
    const Ref<SpriteRenderer> middle = Show(white, {0, 0}), rim = Show(white, {1.25f, 0}), far = Show(white, {3, 0});
    const Ref<SpriteRenderer> standing = Show(white, {0, 0.1f});
    for (SpriteRenderer* giving : {middle.Get(), rim.Get(), far.Get()}) giving->SetGivesWay(true);
    RenderFrame::SetClearings({{.center = {0, 0}, .radii = {1, 1}, .opacity = 0.25f, .soft = 1.5f}});
    const auto alphaOf = [&](const SpriteRenderer& sprite) {
        frame.Build();
        const DrawList& list = frame.List();
        for (size_t quad = 0; quad < list.QuadCount(); ++quad) {
            const auto corners = list.Corners(quad);
            const Vec2 at = (corners[0].position + corners[2].position) * 0.5f;
            if (Distance(at, sprite.Position()) < 0.05f) return corners[0].color[3] / DrawList::colorOne;
        }
        return -1.0f;
    };
    EXPECT_NEAR(alphaOf(*middle), 0.25f, 0.01f);
    const float rimAlpha = alphaOf(*rim);
    EXPECT_GT(rimAlpha, 0.3f);
    EXPECT_LT(rimAlpha, 0.95f);
    EXPECT_FLOAT_EQ(alphaOf(*far), 1);
    EXPECT_FLOAT_EQ(alphaOf(*standing), 1);
    RenderFrame::SetClearings({});
    EXPECT_FLOAT_EQ(alphaOf(*middle), 1);
}
