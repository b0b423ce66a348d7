#pragma once
// Simulates the particles of every playing ParticleSystem from its play state and ParticleStyle,
// for the renderer to draw as camera-facing billboards.
//
// Particles are born while the system emits (isEmitting), at the style's rate, and live out their
// lifetime after it stops; a paused system stands still; Clear drops the living ones (clearCount).
// Time is the system's own clock: scaled or unscaled frame time times simulationSpeed. Randomness is
// seeded per system, so a run draws the same particles every time. A system that is gone, inactive
// or disabled loses its particles.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/objects/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace vorn {

class ParticleSystem;
class Time;
class World;

struct BillboardParticle {
    glm::vec3 position{0};
    float size = 1;
    glm::vec4 color{1};
    bool additive = false;
};

class ParticleSimulator {
public:
    // One frame of every system in the world. A system riding on a moving body is born and drawn
    // where that body is drawn (PhysicsWorld::DrawnOffsets), so its trail starts at the drawn car.
    void Update(World& world, const Time& time, std::span<const PhysicsWorld::DrawnOffset> drawn = {});
    // Share of each style's births and room kept (0..1]; the graphics settings' particle amount.
    float amount = 1;
    // What to draw this frame, in world space.
    const std::vector<BillboardParticle>& particles() const { return out_; }
    std::size_t systemCount() const { return systems_.size(); }

private:
    struct Particle {
        glm::vec3 position;  // world, or the object's local space when the style says so
        glm::vec3 velocity;
        float age = 0;
        float life = 1;
    };
    struct State {
        Ref<ParticleSystem> system;
        std::vector<Particle> alive;
        double owed = 0;  // fractional particles carried to the next frame
        std::uint64_t clearSeen = 0;
        std::uint32_t seed = 1;
    };
    float Random(State& s);  // 0..1

    std::unordered_map<const ParticleSystem*, State> systems_;
    std::vector<BillboardParticle> out_;
    std::uint32_t nextSeed_ = 0x9e3779b9u;
};

}  // namespace vorn
