#include "engine/render/renderer.h"

#include "engine/scene/scene_object.h"

void Renderer::Bind(Fields& f) {
    f("sortingLayer", sortingLayer)("sortingOrder", sortingOrder);
    // The single values come after the material, so that a template's own are laid over the asset's.
    material.Bind(f("material", material));
}

void Renderer::SetSortingLayer(std::string_view name) {
    sortingLayer = SortingLayerId::Named(name).value_or(SortingLayerId());
}

void Renderer::SetMaterial(const Material* shared) { material = shared ? *shared : Material::Lit(); }

FlatPose Renderer::WorldPose() const { return PoseOf(Object()); }

FlatPose PoseOf(const SceneObject& object) {
    const Affine& matrix = object.WorldMatrix();
    return {matrix.origin.XY() + object.DrawOffset(), matrix.xAxis.XY(), matrix.yAxis.XY()};
}
