/*
 * Keeps the living particles of each active ParticleSystem and turns them into one flat list of
 * billboards. Each Update first drops the state of systems that are gone or switched off, then
 * takes the rest in turn: it finds or creates the State, honours a clear, works out the time step,
 * ages and moves the living, adds births and appends the survivors to out_. That list is rebuilt
 * on each call, so particles() holds the result of the latest Update. Births come after ageing, so
 * a newborn is not moved twice in its first frame.
 */
#include "engine/render/ParticleSimulator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"
#include "engine/render/ParticleStyle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

namespace vorn {

namespace {
const ParticleStyle kDefaultStyle{};
constexpr int kMaxBirthsPerFrame = 200;  // a huge rate or a long frame must not stall the frame
}  // namespace

float ParticleSimulator::Random(State& s) {
    // xorshift32: cheap, and the same sequence for the same seed.
    s.seed ^= s.seed << 13;
    s.seed ^= s.seed >> 17;
    s.seed ^= s.seed << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(s.seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleSimulator::Update(World& world, const Time& time, std::span<const PhysicsWorld::DrawnOffset> drawn) {
    out_.clear();
    // Forget systems that are gone or no longer drawn.
    std::erase_if(systems_, [](const auto& kv) {
        // The map is keyed by address, so stale entries must go before the lookup below; a new
        // system at a reused address would otherwise inherit old particles.
        const auto& sys = kv.second.system;
        return !sys || !sys->isActiveAndEnabled();
    });

    for (ParticleSystem* sys : world.FindObjectsOfType<ParticleSystem>()) {
        if (!sys->isActiveAndEnabled()) continue;
        auto [it, made] = systems_.try_emplace(sys);
        State& s = it->second;
        if (made) {
            s.system = Ref<ParticleSystem>(sys);
            // The | 1 keeps the seed from being zero, a state xorshift can never leave.
            s.seed = (nextSeed_ += 0x6d2b79f5u) | 1u;
            s.clearSeen = sys->clearCount();
        }
        if (s.clearSeen != sys->clearCount()) {
            s.alive.clear();
            s.clearSeen = sys->clearCount();
        }
        const ParticleStyle& st =
            sys->GetComponent<ParticleStyle>() ? *sys->GetComponent<ParticleStyle>() : kDefaultStyle;
        const Transform& tr = sys->transform();
        const PhysicsWorld::DrawnOffset* riding = PhysicsWorld::DrawnOffsetOf(tr, drawn);
        glm::quat rotation = riding ? riding->turn * tr.rotation() : tr.rotation();
        glm::vec3 origin = riding ? glm::vec3(riding->offset * glm::vec4(tr.position(), 1)) : tr.position();

        double dt = 0;
        // Paused means a step of 0: nothing ages and nothing is born, yet the living are still
        // drawn below.
        if (!sys->isPaused()) {
            dt = (sys->useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()) *
                std::max(0.0f, std::isfinite(sys->simulationSpeed) ? sys->simulationSpeed : 1.0f);
        }
        auto fdt = static_cast<float>(dt);

        // Age and move the living ones.
        glm::vec3 gravity = st.localSpace ? glm::inverse(rotation) * st.gravity : st.gravity;
        for (auto& p : s.alive) {
            p.age += fdt;
            p.velocity += gravity * fdt;
            p.position += p.velocity * fdt;
        }
        std::erase_if(s.alive, [](const Particle& p) { return p.age >= p.life; });

        // Births.
        if (sys->isEmitting() && dt > 0 && st.rate > 0 && std::isfinite(st.rate)) {
            float share = std::clamp(std::isfinite(amount) ? amount : 1.0f, 0.01f, 1.0f);
            s.owed += st.rate * share * dt;
            int births = std::min(static_cast<int>(s.owed), kMaxBirthsPerFrame);
            // Only the fraction carries over: at rate 30 and 1/60 s, owed grows by 0.5, giving one
            // birth every second frame. Births cut by the cap or by lack of room are dropped, not
            // saved up for a later burst.
            s.owed -= std::floor(s.owed);
            // Rounded up so a small share still leaves room for one particle: 5 * 0.01 gives 1.
            int most = static_cast<int>(std::ceil(static_cast<float>(std::clamp(st.maxParticles, 0, 10000)) * share));
            int room = std::max(0, most - static_cast<int>(s.alive.size()));
            births = std::min(births, room);
            float spread = glm::radians(std::clamp(st.spread, 0.0f, 180.0f));
            for (int i = 0; i < births; ++i) {
                // A direction inside the cone around forward (local z).
                float a = Random(s) * 6.2831853f, c = std::cos(spread * std::sqrt(Random(s)));
                float sn = std::sqrt(std::max(0.0f, 1 - c * c));
                glm::vec3 local(sn * std::cos(a), sn * std::sin(a), c);
                Particle p;
                float jitter = 0.75f + 0.5f * Random(s);
                p.life = std::max(0.01f, st.lifetime * jitter);
                // Spread the births over the frame so a fast emitter does not pulse.
                p.age = fdt * Random(s);
                if (st.localSpace) {
                    p.velocity = local * st.speed * jitter;
                    p.position = p.velocity * p.age;
                } else {
                    p.velocity = rotation * local * st.speed * jitter;
                    p.position = origin + p.velocity * p.age;
                }
                // With a short life or a long frame, the random starting age can already exceed
                // the life.
                if (p.age < p.life) s.alive.push_back(p);
            }
        }

        // What to draw.
        const glm::mat4 toWorld = riding ? riding->offset * tr.localToWorldMatrix() : tr.localToWorldMatrix();
        for (auto& p : s.alive) {
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            BillboardParticle b;
            // World-space particles took in the riding offset at birth, so only local ones are
            // transformed here.
            b.position = st.localSpace ? glm::vec3(toWorld * glm::vec4(p.position, 1)) : p.position;
            b.size = std::max(0.0f, st.startSize + (st.endSize - st.startSize) * t);
            b.color = st.startColor + (st.endColor - st.startColor) * t;
            b.additive = st.additive;
            out_.push_back(b);
        }
    }
}

}  // namespace vorn
