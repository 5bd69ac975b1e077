/*
 * Keeps a graphic's own material and its fade, which is stored as two colours, a start time and a
 * duration, so the current colour is worked out whenever it is asked for.
 */
#include "engine/ui/graphic.h"

#include "engine/base/color.h"
#include "engine/render/material.h"
#include "engine/scene/clock.h"
#include "engine/scene/fields.h"

namespace {

float Now(bool realTime) { return realTime ? Time::Real() : Time::Now(); }

}  // namespace

Graphic::Graphic() : material(Material::Unlit()) {}

void Graphic::Bind(Fields& f) {
    f("color", color)("outlineColor", outlineColor)("hitTest", hitTest)("blocks", blocks)("fade", fade.to);
    material.Bind(f("material", material));
}

void Graphic::SetMaterial(const Material* shared) { material = shared ? *shared : Material::Unlit(); }

Color Graphic::FadeColor() const {
    // Zero duration skips the division and gives the target at once.
    return fade.duration > 0 ? Lerp(fade.from, fade.to, (Now(fade.realTime) - fade.start) / fade.duration) : fade.to;
}

void Graphic::CrossFadeColor(Color target, float duration, bool realTime) {
    // FadeColor() is read before the assignment, so a new fade starts from the colour reached so
    // far.
    fade = {FadeColor(), target, Now(realTime), duration, realTime};
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool realTime) {
    // Red, green and blue stop where a running colour fade has brought them.
    CrossFadeColor(FadeColor().WithAlpha(alpha), duration, realTime);
}
