// A headless runtime with a physics world (no settings file: every layer collides) and
// helpers to build bodies and colliders in code and step fixed frames.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

// Writes every contact message it gets, with the fixed step it came in.
class ContactLog : public Component {
public:
    struct Entry {
        std::string what;   // "enter", "stay", "exit", "collision"
        std::string other;  // the other collider's object
        std::int64_t frame;
    };
    std::vector<Entry> entries;
    std::vector<Vector3> normals;  // of collision contacts
    std::vector<Vector3> relativeVelocities;
    std::vector<const Rigidbody*> otherBodies;

    void OnTriggerEnter(Collider& o) override { Add("enter", o); }
    void OnTriggerStay(Collider& o) override { Add("stay", o); }
    void OnTriggerExit(Collider& o) override { Add("exit", o); }
    void OnCollisionEnter(const Collision& c) override {
        Add("collision", *c.collider);
        for (const ContactPoint& p : c.contacts) normals.push_back(p.normal);
        relativeVelocities.push_back(c.relativeVelocity);
        otherBodies.push_back(c.rigidbody);
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    int Count(const std::string& what, const std::string& other) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what && e.other == other;
        return n;
    }

private:
    void Add(const char* what, Collider& o) {
        entries.push_back({what, o.gameObject()->name(), Time::frameCount()});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { Log::SetEcho(false); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) runtime.RunFrame(0.02f);
    }

    GameObject* Object(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(position);
        go->setLayer(layer);
        return go;
    }
    // A static box (no rigidbody).
    BoxCollider* StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
        box->setSize(size);
        return box;
    }
    // A dynamic box of the given size and mass.
    Rigidbody* DynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                          float mass = 1, int layer = 0) {
        GameObject* go = Object(name, position, layer);
        go->AddComponent<BoxCollider>()->setSize(size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }
    Rigidbody* FloatingBox(const std::string& name, Vector3 position, float mass = 1) {
        Rigidbody* rb = DynamicBox(name, position, Vector3::one(), mass);
        rb->setUseGravity(false);
        return rb;
    }

    Runtime runtime;
    PhysicsWorld& world =
        runtime.AddSubsystem<PhysicsWorld>(std::string("/nonexistent/physics.json"));
};

// The eight corners of a cube of half size h around c, for convex hull tests.
inline std::vector<Vector3> CubeCorners(float h, Vector3 c = Vector3::zero()) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(c + Vector3(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h));
    return v;
}

// The twelve triangles of CubeCorners (either winding; colliders take both sides).
inline std::vector<int> CubeTriangles() {
    const int faces[6][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                             {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
    std::vector<int> t;
    for (const auto& f : faces) t.insert(t.end(), {f[0], f[1], f[3], f[0], f[3], f[2]});
    return t;
}

}  // namespace engine::testing
