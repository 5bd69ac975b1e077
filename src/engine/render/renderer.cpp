#include "engine/render/renderer.h"

#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer_index.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

void Renderer::Bind(Fields& f) {
    f("sortingLayer", sortingLayer)("sortingOrder", sortingOrder);
    // The single values come after the material, so that a template's own are laid over the asset's.
    material.Bind(f("material", material));
}

void Renderer::SetSortingLayer(std::string_view name) {
    sortingLayer = SortingLayerId::Named(name).value_or(SortingLayerId());
}

void Renderer::SetMaterial(const Material* shared) {
    const bool gives = material.givesWay;
    material = shared ? *shared : Material::Lit();
    material.givesWay = gives;
}

void Renderer::OnEnable() {
    JoinLive();
    WatchObject();
    poseIsStale = true;
    RendererIndex::Join(*this);
}

void Renderer::OnDisable() {
    LeaveLive();
    RendererIndex::Leave(*this);
}

void Renderer::SetIndexed(bool indexed) {
    if (!indexed) {
        RendererIndex::Leave(*this);
        queuePlace = unqueued;
    } else if (IsActiveAndEnabled()) {
        RendererIndex::Join(*this);
    }
}

void Renderer::OnMoved() {
    poseIsStale = true;
    RendererIndex::Disturb(*this);
}

const FlatPose& Renderer::PoseNow() const {
    // Within the building of a frame nothing moves, so a drifting pose is worked out once for its bounds and drawing.
    const uint32_t frame = RenderFrame::FrameBeingBuilt();
    if (poseIsStale || (poseDrifts && (frame == 0 || posedInFrame != frame))) {
        const Affine& matrix = Object().WorldMatrix();
        const Vec2 offset = Object().DrawOffset();
        pose = {matrix.origin.XY() + offset, matrix.xAxis.XY(), matrix.yAxis.XY()};
        // The offset changes from frame to frame with no move, until a step passes that leaves the object still.
        poseDrifts = offset.x != 0.0f || offset.y != 0.0f;
        poseIsStale = false;
        posedInFrame = frame;
        ++poseVersion;
    }
    return pose;
}

FlatPose PoseOf(const SceneObject& object) {
    const Affine& matrix = object.WorldMatrix();
    return {matrix.origin.XY() + object.DrawOffset(), matrix.xAxis.XY(), matrix.yAxis.XY()};
}
