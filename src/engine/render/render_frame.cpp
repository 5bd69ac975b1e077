#include "engine/render/render_frame.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/queue_sort.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_index.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world_place.h"

namespace {

constexpr float artPixelsPerUnit = Sprite::defaultPixelsPerUnit;
// Outlines reach past a renderer's bounds.
constexpr float cullMargin = 0.25f;

constexpr int layerShift = 32;
constexpr uint64_t fineBit = uint64_t{1} << 63;

// Lights are worked out once for each pixel of the art, which is cheap and makes them part of the picture.
void ChooseLightMap(CameraPass& pass, float screenPixelsPerUnit) {
    constexpr int margin = 1;
    const float scale = std::min(artPixelsPerUnit, screenPixelsPerUnit);
    pass.lightMapWidth = Math::CeilToInt(pass.view.width * scale) + 2 * margin + 1;
    pass.lightMapHeight = Math::CeilToInt(pass.view.height * scale) + 2 * margin + 1;
    pass.area = {(std::floor(pass.view.x * scale) - margin) / scale, (std::floor(pass.view.y * scale) - margin) / scale,
                 static_cast<float>(pass.lightMapWidth) / scale, static_cast<float>(pass.lightMapHeight) / scale};
}

void ChooseCanvas(CameraPass& pass, const Camera& camera) {
    if (pass.clearColor.a < 1) return;
    const Ref<Blur> blur = camera.Get<Blur>();
    if (blur && blur->Enabled() && blur->radius > 0) {
        pass.blurRadius = blur->radius;
        pass.canvasScale = 1;
        return;
    }
    // A screen with more pixels than the art has gets the art's own pixels, enlarged: drawn straight to the screen,
    // each of them took four to nine of the screen's pixels through every shader, where the enlarging takes one.
    if (camera.PixelsPerUnit() > artPixelsPerUnit) pass.canvasScale = 1;
}

float WorldPixelsPerUnit(const CameraPass& pass) {
    if (pass.canvasScale == 0) return pass.viewport.width / pass.view.width;
    return static_cast<float>(pass.lightMapWidth * pass.canvasScale) / pass.area.width;
}

// Greater z first, and of equal z the one made first: a number that orders as comparing the two would. Both zeros are
// one depth, as they compare equal.
uint64_t DepthKey(float z, int age) {
    const auto bits = std::bit_cast<uint32_t>(z + 0.0f);
    // The float's order as a whole number's, turned round.
    const uint32_t deeper = bits >> 31 ? bits : ~bits & 0x7fffffffu;
    return uint64_t{deeper} << 32 | (static_cast<uint32_t>(age) ^ 0x80000000u);
}

// Asks for the first bytes of an item that is about to be read, as AskAhead asks for all of one.
void AskForBytes(const void* item, size_t bytes) {
    constexpr size_t line = 64;
    for (size_t at = 0; at < bytes; at += line) __builtin_prefetch(static_cast<const char*>(item) + at);
}

// The three lines of an object that its pose and layer are read from.
void AskForPose(const SceneObject& object) { AskForBytes(&object, 3 * 64); }

// The two lines of an object's parent that working out the object's pose reads: whether the object is fresh, the
// parent's own matrix and the step's motion. Its address is read from the object, which must be at hand by then.
void AskForParent(const SceneObject& object) {
    if (const void* parent = object.ParentAddress()) AskForBytes(parent, 2 * 64);
}

bool Sees(LayerMask mask, const Component& component) { return mask.Has(component.Object().GetLayer()); }

}  // namespace

void RenderFrame::Build() {
    struct Building {
        Building() {
            if (++framesBuilt == 0) ++framesBuilt;
            frameBeingBuilt = framesBuilt;
        }
        ~Building() { frameBeingBuilt = 0; }
    } building;
    list.Clear();
    placesGiven = 0;
    passes.clear();
    cameras.assign(Camera::AllLive().begin(), Camera::AllLive().end());
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->DrawsBefore(*b); });
    GatherRenderers();
    if (!cameras.empty()) GatherLights();
    for (const Camera* camera : cameras) AddPass(*camera);
    AddOverlay();
}

void RenderFrame::GatherRenderers() {
    for (uint32_t layers = worldLayers.Bits(); layers != 0; layers &= layers - 1)
        worldRenderers[static_cast<size_t>(std::countr_zero(layers))].clear();
    screenRenderers.clear();
    RendererIndex::NextFrame();
    // Renderers in a row are mostly of one sorting layer, whose fineness is asked once.
    int layerRank = 0;
    bool layerIsFine = LayerIsFine(SortingLayerId());
    const auto gather = [&](Renderer* const renderer) __attribute__((always_inline)) {
        const Renderer::Surface surface = renderer->DrawsOn();
        // A crowd's effects hold many systems between their particles' lives: none is bounded, queued or sorted. Its
        // place in the last queue is forgotten, as the places of the next one may give it to another.
        if (surface == Renderer::Surface::Nowhere) {
            if (renderer->queuePlace != Renderer::unqueued) renderer->queuePlace = Renderer::unqueued;
            return;
        }
        if (surface == Renderer::Surface::Screen) {
            screenRenderers.push_back(renderer);
            return;
        }
        if (cameras.empty()) return;
        if (renderer->sortingLayer.Rank() != layerRank) {
            layerRank = renderer->sortingLayer.Rank();
            layerIsFine = LayerIsFine(renderer->sortingLayer);
        }
        const bool fine = surface == Renderer::Surface::FineWorld || layerIsFine;
        const Rect bounds = renderer->Bounds();
        const Entry entry = QueueEntry(*renderer, fine);
        worldRenderers[static_cast<size_t>(entry.layer.Index())].push_back({bounds, entry});
    };
    // The restless lie all over memory, the shots' sprites among them, each beside its object in the index's lists:
    // each asks early for the renderer and the object of one further on, and for the parent of the object of one
    // nearer, whose address that object holds by then. Working out a pose reads the parent's first two lines, whether
    // the object is fresh and the step's motion, and a crowd's parents are as cold as their children. Most renderers
    // are sprites, whose every line the bounds may read.
    constexpr size_t itemAhead = 8, parentAhead = 4;
    const auto askAhead = [](const RendererIndex::Restless& restless, size_t bytes = sizeof(SpriteRenderer)) {
        AskForBytes(restless.renderer, bytes);
        AskForPose(*restless.object);
    };
    // Most of those asked are particle systems, whose count of particles, which tells whether they draw at all, lies
    // on the line after a sprite's last.
    const std::vector<RendererIndex::Restless>& asked = RendererIndex::Asked();
    for (size_t i = 0; i < asked.size(); ++i) {
        if (i + itemAhead < asked.size()) askAhead(asked[i + itemAhead], sizeof(SpriteRenderer) + 64);
        if (i + parentAhead < asked.size()) AskForParent(*asked[i + parentAhead].object);
        gather(asked[i].renderer);
    }
    // The moving are walked from their end, as one that settles leaves its slot to the last: it is filed by place, and
    // each camera finds it there as it does the others that have settled. Asked within the one walk, the moving are
    // reached once.
    const std::vector<RendererIndex::Restless>& moving = RendererIndex::Moving();
    for (size_t i = moving.size(); i-- > 0;) {
        if (i >= itemAhead) askAhead(moving[i - itemAhead]);
        if (i >= parentAhead) AskForParent(*moving[i - parentAhead].object);
        Renderer* renderer = moving[i].renderer;
        if (!RendererIndex::Settles(*renderer)) gather(renderer);
    }
    worldLayers = {};
    for (int layer = 0; layer < Layer::MaxCount; ++layer) {
        if (!worldRenderers[static_cast<size_t>(layer)].empty()) worldLayers |= LayerMask::FromBits(1u << layer);
    }
}

bool RenderFrame::LayerIsFine(SortingLayerId layer) {
    KnownLayer& known = knownLayers[static_cast<unsigned>(layer.Rank()) % knownLayers.size()];
    if (known.rank != layer.Rank()) known = {layer.Rank(), layer.IsFine()};
    return known.fine;
}

void RenderFrame::AddPass(const Camera& camera) {
    CameraPass pass{camera.PixelRect(), camera.DrawnView(), camera.clearColor};
    if (pass.viewport.width < 1 || pass.viewport.height < 1) return;
    pass.vignette = camera.vignette;
    ChooseLightMap(pass, camera.PixelsPerUnit());
    ChooseCanvas(pass, camera);
    AddLights(pass, camera.layerMask);
    AddMasks(pass, camera.layerMask);
    AddRenderers(pass, camera);
    passes.push_back(pass);
}

void RenderFrame::GatherLights() {
    lights.clear();
    // A crowd of shots carries as many lights, each on an object of its own that lies cold. The list holds each
    // light's object beside it, so each light asks early for the line that it shines from and the first line of the
    // object of one further on at once, and for the parent of the object of one nearer, whose address that object
    // holds by then: the shots were reached as their sprites were gathered, but a crowd of thousands has left the
    // caches since. Of a light's object only the first line is read, its parent and its place: its own matrix, which
    // moves with every shot's step, is neither worked out nor kept, so that its line is not brought in and written
    // back for each light in each frame.
    const std::vector<Light::Shown>& live = Light::AllLive();
    constexpr size_t ahead = 16, parentAhead = 8;
    for (size_t i = 0; i < live.size(); ++i) {
        if (i + ahead < live.size()) {
            __builtin_prefetch(&live[i + ahead].light->color);
            __builtin_prefetch(live[i + ahead].object);
        }
        if (i + parentAhead < live.size()) AskForParent(*live[i + parentAhead].object);
        const Light& light = *live[i].light;
        if (light.intensity <= 0 || !(light.global || light.range > 0)) continue;
        const SceneObject& object = *live[i].object;
        const Color strength = light.color * light.intensity;
        const Rect reach =
            light.global ? Rect() : Rect::FromCenter(PlaceWithoutMatrix(object), Vec2::One * (2 * light.range));
        lights.push_back({reach, strength, object.GetLayer(), light.global});
    }
}

void RenderFrame::AddLights(CameraPass& pass, LayerMask layerMask) {
    pass.ambient = Light::Ambient();
    list.BeginSection(pass.area, artPixelsPerUnit);
    for (const Shining& light : lights) {
        if (!layerMask.Has(light.layer)) continue;
        if (light.global) {
            pass.ambient = pass.ambient + light.strength;
        } else if (light.reach.Overlaps(pass.area)) {
            list.AddRect({}, light.reach, {-1, -1, 2, 2}, light.strength);
        }
    }
    pass.lights = list.EndSection();
}

void RenderFrame::AddMasks(CameraPass& pass, LayerMask layerMask) {
    list.BeginSection(pass.area, artPixelsPerUnit);
    for (const SpriteMask* mask : SpriteMask::AllLive()) {
        if (Sees(layerMask, *mask)) mask->Draw(list);
    }
    pass.masks = list.EndSection();
}

void RenderFrame::AddRenderers(CameraPass& pass, const Camera& camera) {
    const Rect seen = Grown(pass.view, cullMargin);
    queue.clear();
    for (uint32_t layers = (worldLayers & camera.layerMask).Bits(); layers != 0; layers &= layers - 1) {
        for (const Candidate& candidate : worldRenderers[static_cast<size_t>(std::countr_zero(layers))]) {
            if (candidate.bounds.Overlaps(seen)) queue.push_back(candidate.entry);
        }
    }
    settled.clear();
    RendererIndex::FindSettled(seen, camera.layerMask, settled);
    for (Renderer* renderer : settled) {
        const Renderer::Surface surface = renderer->DrawsOn();
        if (surface != Renderer::Surface::Nowhere)
            Enqueue(*renderer, surface == Renderer::Surface::FineWorld || LayerIsFine(renderer->sortingLayer));
    }
    SortQueue();

    // A blur takes in everything, so nothing is held back from the canvas.
    const auto isGridded = [&](const Entry& entry) { return pass.blurRadius > 0 || entry.order < fineBit; };
    const auto firstFine = std::partition_point(queue.begin(), queue.end(), isGridded);
    pass.world =
        DrawSection({queue.begin(), firstFine}, pass.canvasScale > 0 ? pass.area : pass.view, WorldPixelsPerUnit(pass));
    pass.fine = DrawSection({firstFine, queue.end()}, pass.view, camera.PixelsPerUnit());
}

void RenderFrame::AddOverlay() {
    queue.clear();
    for (Renderer* renderer : screenRenderers) Enqueue(*renderer, true);
    SortQueue();
    overlay = DrawSection(queue, Rect::FromCorners({}, Screen::Size()), 1);
}

RenderFrame::Entry RenderFrame::QueueEntry(Renderer& renderer, bool fine) {
    // Both numbers are signed; moving them up by half their range keeps their order.
    const auto layer = static_cast<uint64_t>(renderer.sortingLayer.Rank() + 0x8000);
    const uint32_t order = static_cast<uint32_t>(renderer.sortingOrder) ^ 0x80000000u;
    const float z = renderer.Object().WorldMatrix().origin.z;
    return {(fine ? fineBit : 0) | layer << layerShift | order, DepthKey(std::isnan(z) ? 0 : z, renderer.InstanceId()),
            &renderer, renderer.queuePlace == Renderer::unqueued ? QueueSort<Entry>::unplaced : renderer.queuePlace,
            renderer.Object().GetLayer()};
}

void RenderFrame::SortQueue() { queueSort.Sort(queue); }

DrawList::Section RenderFrame::DrawSection(std::span<const Entry> entries, const Rect& view, float pixelsPerUnit) {
    list.BeginSection(view, pixelsPerUnit);
    uint64_t layer = 0;
    // In the order of drawing the renderers lie all over memory: each asks early for one further on.
    constexpr size_t rendererAhead = 4;
    const auto askAhead = [&](size_t i) {
        if (i + rendererAhead < entries.size())
            AskForBytes(entries[i + rendererAhead].renderer, sizeof(SpriteRenderer));
    };
    for (size_t i = 0; i < entries.size();) {
        askAhead(i);
        const Entry& entry = entries[i];
        Renderer& renderer = *entry.renderer;
        const uint64_t entryLayer = entry.order >> layerShift;
        if (std::exchange(layer, entryLayer) != entryLayer) list.AllowShadingChange();
        // Those that follow on the layer and draw in runs with it, and fade within the clearings if it does.
        const Renderer::RunDrawer drawer = renderer.DrawsInRuns();
        const bool fades = renderer.material.givesWay && !clearings.empty();
        size_t end = i + 1;
        if (drawer) {
            for (; end < entries.size(); ++end) {
                const Renderer& next = *entries[end].renderer;
                if (entries[end].order >> layerShift != entryLayer || next.DrawsInRuns() != drawer ||
                    (!clearings.empty() && next.material.givesWay != renderer.material.givesWay))
                    break;
                askAhead(end);
            }
        }
        // The places run on over the frame's queues, so that each sort finds those of its own renderers apart.
        for (size_t k = i; k < end; ++k) {
            entries[k].renderer->queuePlace =
                static_cast<uint16_t>(std::min<uint32_t>(placesGiven++, Renderer::unqueued));
        }
        const size_t firstQuad = list.QuadCount();
        if (end - i == 1) {
            Guarded("Drawing", [&] { renderer.Draw(list); });
        } else {
            run.resize(end - i);
            for (size_t k = i; k < end; ++k) run[k - i] = entries[k].renderer;
            Guarded("Drawing", [&] { drawer(list, run); });
        }
        if (fades) list.FadeWithin(firstQuad, clearings);
        i = end;
    }
    return list.EndSection();
}
