#include "engine/particles/particle_system.h"

#include <algorithm>

#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(ParticleSystem);
ENGINE_HOOK(Phase::Settle, 0, ParticleSystem::SimulateAll);

namespace {

constexpr float shortestLife = 0.001f;
// An emitter that goes further in a frame was put there, and leaves no trail behind.
constexpr float longestTrail = 3.0f;

template <class Action>
void ForEachIn(const SceneObject& root, Action& action) {
    for (Component* component : root.AllComponents()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(component)) action(*system);
    }
    for (const SceneObject* child : root.ChildList()) ForEachIn(*child, action);
}

void Hop(Particle& particle, float seconds) {
    constexpr float pull = 30.0f, rebound = 0.4f, grip = 0.5f, leastRebound = 1.5f;
    particle.climb -= pull * seconds;
    particle.height += particle.climb * seconds;
    if (particle.height > 0.0f) return;
    particle.height = 0.0f;
    particle.climb *= -rebound;
    const bool rests = particle.climb < leastRebound;
    particle.velocity *= rests ? 0.0f : grip;
    particle.spin *= rests ? 0.0f : grip;
    if (rests) particle.climb = 0.0f;
}

// Rotates by the turn that Vec2::FromAngle gives, as Vec2::Rotated does.
Vec2 Turned(Vec2 v, Vec2 turn) { return {v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x}; }

// Floored for what is not below 0, as a sway's turns are not: a whole number below 2^23 is what the cast to int
// leaves of it. Anything else goes to Floored, so the result is the same either way.
float FlooredTurns(float value) {
    constexpr float wholeFrom = 8388608.0f;
    return value >= 0.0f && value < wholeFrom ? static_cast<float>(static_cast<int>(value)) : Floored(value);
}

// A sine to within about a thousandth, which the eye cannot tell from the true one in a particle's sway. The library's
// sine and cosine for each particle in each frame were a good share of all that particles cost.
float Wave(float x) {
    constexpr float turn = 2.0f * Math::Pi;
    x -= turn * FlooredTurns(x / turn + 0.5f);
    const float rough = (4.0f / Math::Pi) * x - (4.0f / (Math::Pi * Math::Pi)) * x * std::abs(x);
    return rough + 0.225f * (rough * std::abs(rough) - rough);
}

Vec2 Sway(const Particle& particle) {
    const float phase = particle.swayPhase, pace = particle.swayPace;
    constexpr float quarterTurn = 0.5f * Math::Pi;
    return {Wave(phase + particle.age * pace), 0.5f * Wave(2.0f * phase + particle.age * pace * 0.7f + quarterTurn)};
}

}  // namespace

ParticleSystem::ParticleSystem() {
    material = Material::Unlit();
    SetSortingLayer("Effect");
}

void ParticleSystem::Bind(Fields& f) {
    Renderer::Bind(f);
    f("autoPlay", autoPlay)("emission", emission)("rate", rate)("ratePerUnit", ratePerUnit)("bursts", bursts);
    f("burst", burst)("duration", duration)("loop", loop)("prewarm", prewarm)("maxParticles", maxParticles);
    f("share", share)("onDeath", onDeath)("simulationSpeed", simulationSpeed);
    f("shape", shape.kind)("radius", shape.radius)("thickness", shape.thickness)("angle", shape.angle);
    f("arc", shape.arc)("arcMode", shape.arcMode)("arcSpeed", shape.arcSpeed)("aim", shape.aim);
    f("shapeScale", shape.scale)("shapeOffset", shape.offset);
    f("space", space)("lifetime", lifetime)("speed", speed)("size", size)("rotation", rotation)("spin", spin);
    f("hop", hop)("color", color)("drag", drag)("gravity", gravity)("orbit", orbit)("wander", wander);
    f("velocityX", velocityX)("velocityY", velocityY);
    f("sprite", sprite)("row", row)("fps", fps)("randomFrame", randomFrame)("randomFlip", randomFlip);
    f("align", align)("stretch", stretch)("sizeInUnits", sizeInUnits)("grow", grow)("fade", fade)("tint", tint);
    f("rowBySize", rowBySize)("turnWithEmitter", turnWithEmitter);
}

void ParticleSystem::OnFieldsSet() {
    if (burst > 0) bursts.push_back({0.0f, std::exchange(burst, 0)});
}

void ParticleSystem::Awake() { rng = Rng(Random::Looks().Next()); }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    LiveList<ParticleSystem>::JoinLive();
    if (std::exchange(playWhenEnabled, false) || autoPlay) Begin();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    LiveList<ParticleSystem>::LeaveLive();
    playWhenEnabled = std::exchange(running, false) && loop;
    particles.clear();
}

template <class Action>
void ParticleSystem::ForEach(Children children, Action action) const {
    children == Children::Include ? ForEachIn(Object(), action) : action(const_cast<ParticleSystem&>(*this));
}

void ParticleSystem::Play(Children children) {
    ForEach(children, [](ParticleSystem& system) {
        system.lastOrigin.reset();
        system.playWhenEnabled = !system.IsActiveAndEnabled();
        if (!system.playWhenEnabled && !system.running) system.Begin();
    });
}

void ParticleSystem::Stop(Children children) {
    ForEach(children,
            [](ParticleSystem& system) { system.running = system.playWhenEnabled = system.autoPlay = false; });
}

void ParticleSystem::Clear(Children children) {
    ForEach(children, [](ParticleSystem& system) { system.particles.clear(); });
}

bool ParticleSystem::IsPlaying(Children children) const {
    bool playing = false;
    ForEach(children, [&](const ParticleSystem& system) { playing |= system.running || !system.particles.empty(); });
    return playing;
}

// Nothing is born before the frame's end, when the creator has placed and tuned the emitter.
void ParticleSystem::Begin() {
    running = mustPrewarm = true;
    time = 0.0f;
    owed = 0.0f;
    lastOrigin.reset();
}

void ParticleSystem::Emit(int count, const EmitParams& params) {
    EmitTogether(count, params);
    EmitFollowers(count, params.position);
}

void ParticleSystem::EmitFollowers(int count, std::optional<Vec3> position) {
    for (const SceneObject* child : Object().ChildList()) {
        ParticleSystem* follower = child->Get<ParticleSystem>();
        if (!follower || follower->share <= 0.0f || !follower->IsActiveAndEnabled()) continue;
        const int due = Math::FloorToInt(static_cast<float>(count) * follower->share + rng.Range(0.0f, 0.999f));
        follower->Emit(due, {.position = position});
    }
}

void ParticleSystem::EmitTogether(int count, const EmitParams& params) {
    for (int i = 0; i < count; ++i) {
        if (!GiveBirth(static_cast<float>(i) / static_cast<float>(count), params)) return;
    }
}

Particle* ParticleSystem::GiveBirth(float placeInBurst, const EmitParams& params) {
    if (ParticleCount() >= maxParticles) return nullptr;
    Particle& particle = particles.emplace_back();
    const EmitterShape::Birth birth = shape.Draw(rng, time, placeInBurst);
    particle.position = birth.position;
    particle.velocity = birth.direction * speed.Draw(rng);
    particle.lifetime = particle.remainingLife = std::max(params.lifetime.value_or(lifetime.Draw(rng)), shortestLife);
    particle.color = params.color.value_or(color.At(rng.Value()));
    particle.size = params.size.value_or(size.Draw(rng));
    particle.rotation = params.rotation.value_or(rotation.Draw(rng));
    particle.spin = spin.Draw(rng);
    particle.climb = hop.Draw(rng);
    particle.luck = rng.Value();
    particle.swayPhase = particle.luck * 100.0f;
    particle.swayPace = 3.0f + 3.0f * particle.luck;
    particle.row = row >= 0 ? row : rng.Range(0, static_cast<int>(sprite.rows.size()));
    particle.mirrored = randomFlip ? rng.Value() < 0.5f : Object().WorldScale().x < 0.0f;
    particle.local = space == SimulationSpace::Local;
    if (!particle.local) {
        const Affine& pose = Object().WorldMatrix();
        particle.position = pose.Point(particle.position);
        particle.velocity = pose.Vector(particle.velocity);
        particle.size *= EmitterScale();
    }
    if (turnWithEmitter && !params.rotation) particle.rotation -= Object().Angle();
    if (rowBySize) particle.row = RowNearest(particle.size * (particle.local ? EmitterScale() : 1.0f));
    particle.position = params.position.value_or(particle.position);
    return &particle;
}

void ParticleSystem::SimulateAll() {
    for (ParticleSystem* system : LiveList<ParticleSystem>::AllLive()) {
        if (!system->IsPlaying()) continue;
        if (std::exchange(system->mustPrewarm, false) && system->prewarm && system->loop) system->Prewarm();
        system->Simulate(Time::Delta() * std::max(system->simulationSpeed, 0.0f));
    }
}

void ParticleSystem::Prewarm() {
    constexpr float stride = 0.05f, longest = 10.0f;
    for (float passed = 0.0f; passed < std::min(lifetime.max, longest); passed += stride) Simulate(stride);
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.0f) || std::isinf(seconds)) return;
    Move(particles, seconds);
    BuryTheDead();
    if (running) RunEmitter(seconds);
}

void ParticleSystem::Move(std::span<Particle> moving, float seconds) const {
    // What is the same for every particle.
    const float keep = 1.0f / (1.0f + drag * seconds);
    const bool orbits = orbit != 0.0f;
    const Vec2 turn = orbits ? Vec2::FromAngle(orbit * seconds) : Vec2::Right;
    const Vec2 center = orbits ? Position() : Vec2::Zero;
    const bool driftChanges = !velocityX.IsConstant() || !velocityY.IsConstant();
    const Vec2 steadyDrift = driftChanges ? Vec2::Zero : Vec2(velocityX.At(0.0f), velocityY.At(0.0f));
    // Kept aside, or each particle's stores would make the compiler read them again.
    const float pull = gravity, sway = wander;

    for (Particle& particle : moving) {
        particle.age += seconds;
        particle.remainingLife -= seconds;
        particle.velocity *= keep;
        particle.position += particle.velocity * seconds;
        particle.rotation += particle.spin * seconds;
        if (orbits) {
            const Vec2 origin = particle.local ? Vec2::Zero : center;
            const Vec2 arm = Turned(particle.position.XY() - origin, turn);
            particle.position = {origin + arm, particle.position.z};
            particle.velocity = {Turned(particle.velocity.XY(), turn), particle.velocity.z};
        }
        if (particle.height > 0.0f || particle.climb > 0.0f) Hop(particle, seconds);

        Vec2 drift = steadyDrift;
        if (driftChanges) {
            const float progress = particle.Progress();
            drift = {velocityX.At(progress), velocityY.At(progress)};
        }
        // Worked out aside and stored once: reading it back whole just after storing its halves stalls each particle.
        Vec2 driftVelocity(drift.x, drift.y - pull * particle.age);
        if (sway != 0.0f) driftVelocity += Sway(particle) * sway;
        particle.driftVelocity = driftVelocity;
        particle.drift += driftVelocity * seconds;
    }
}

void ParticleSystem::BuryTheDead() {
    const auto isDead = [](const Particle& particle) { return particle.remainingLife <= 0.0f; };
    if (ParticleSystem* heir = onDeath; heir && heir != this && heir->IsActiveAndEnabled()) {
        for (const Particle& particle : particles) {
            if (!isDead(particle)) continue;
            const Vec3 place = WorldPosition(particle);
            heir->Emit(1, {.position = heir->space == SimulationSpace::Local ? heir->Object().ToLocal(place) : place});
        }
    }
    std::erase_if(particles, isDead);
}

void ParticleSystem::RunEmitter(float seconds) {
    const Vec2 origin = Position();
    Vec2 travel = origin - std::exchange(lastOrigin, origin).value_or(origin);
    if (travel.LengthSquared() > longestTrail * longestTrail) travel = Vec2::Zero;

    const float from = time;
    const float to = loop ? from + seconds : std::min(from + seconds, std::max(duration, shortestLife));
    if (emission) {
        FireBursts(from, to);
        owed = std::min(owed + std::max(rate * (to - from) + ratePerUnit * travel.Length(), 0.0f),
                        static_cast<float>(maxParticles));
        const int count = Math::FloorToInt(owed);
        owed -= static_cast<float>(count);
        // Spread over the frame and over the way that the emitter came, so that a fast stream has no gaps.
        for (int i = 0; i < count; ++i) {
            const float earlier = 1.0f - static_cast<float>(i + 1) / static_cast<float>(count);
            time = to - (to - from) * earlier;
            Particle* particle = GiveBirth(rng.Value(), {});
            if (!particle) break;
            if (!particle->local) particle->position -= travel * earlier;
            Move({particle, 1}, seconds * earlier);
        }
        if (count > 0) EmitFollowers(count, {});
    }
    time = to;
    if (!loop && time >= duration) running = false;
}

void ParticleSystem::FireBursts(float from, float to) {
    const float cycle = std::max(duration, Time::FrameLength);
    for (const ParticleBurst& each : bursts) {
        const float next = each.time + (loop ? std::max(std::ceil((from - each.time) / cycle), 0.0f) * cycle : 0.0f);
        if (next >= from && next < to) EmitTogether(each.count, {});
    }
}
