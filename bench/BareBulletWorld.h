#pragma once
// The baseline of the physics benches: a plain Bullet dynamics world, static bodies and ray-cast
// vehicles added straight to it, with nothing of the engine in between.
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <memory>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/objects/Transform.h"

namespace vorn::bench {

// A wheel's suspension and grip as the engine's vehicles set them up.
struct BareWheel {
    btVector3 at;  // from the centre of mass
    bool front = false;
    float radius = 0.4f;
    float suspensionDistance = 0.3f;
    float spring = 0;
    float damper = 0;
    float frictionSlip = 1.8f;
};

struct BareBulletWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRaycastVehicle::btVehicleTuning tuning;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BareBulletWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~BareBulletWorld() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeRigidBody(o.get());
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // A collider as a static body (Bullet's vehicle rays only stand on rigid bodies); triggers
    // take no contacts.
    void AddStatic(const Collider& c) {
        const Transform& t = c.transform();
        btCollisionShape* shape = c.MakeShape(t.lossyScale(), false);
        if (!shape) return;
        shapes.emplace_back(shape);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        auto o = std::make_unique<btRigidBody>(info);
        o->setWorldTransform(MakeBtTransform(t.TransformPoint(c.center), t.rotation()));
        if (c.isTrigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(o.get());
        statics.push_back(std::move(o));
    }

    // A car: its compound body (taken over) at `pose` of its centre of mass, and its wheels.
    btRaycastVehicle& AddVehicle(std::unique_ptr<btCompoundShape> compound, float mass, const btTransform& pose,
                                 const std::vector<BareWheel>& wheels) {
        btVector3 inertia(0, 0, 0);
        compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const BareWheel& w : wheels) {
            btWheelInfo& wi = vehicle->addWheel(w.at, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionDistance,
                                                w.radius, tuning, w.front);
            wi.m_suspensionStiffness = w.spring / mass;
            wi.m_wheelsDampingCompression = w.damper / mass;
            wi.m_wheelsDampingRelaxation = w.damper * 1.3f / mass;
            wi.m_frictionSlip = w.frictionSlip;
            wi.m_rollInfluence = 0.08f;
            wi.m_maxSuspensionTravelCm = w.suspensionDistance * 100;
            wi.m_maxSuspensionForce = mass * 9.81f * 12;
        }
        world.addAction(vehicle.get());
        shapes.push_back(std::move(compound));
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
        return *vehicles.back();
    }

    void Step(float dt) { world.stepSimulation(dt, 0, dt); }

    int CarsOnWheels() const {
        int n = 0;
        for (auto& v : vehicles)
            for (int w = 0; w < v->getNumWheels(); ++w)
                if (v->getWheelInfo(w).m_raycastInfo.m_isInContact) {
                    ++n;
                    break;
                }
        return n;
    }
};

}  // namespace vorn::bench
