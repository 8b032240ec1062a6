/*
 * Gives the physics tests a ready engine, one-line helpers for placing shapes, and a listener that
 * turns contact hooks into text. A test places objects, attaches listeners with Log, advances time
 * with Step and reads the journal it handed in. The journal belongs to the test and is only
 * pointed to, so it must stay alive while steps run.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace test {

// Writes "<object>:<hook> <other object>" for every contact hook; optional reactions run after.
class ContactLog : public engine::Component {
  public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(engine::Collider&)> onEnter;
    std::function<void(const engine::Collision&)> onCollision;
    // Copies of the received records in order of arrival, kept for checks after the step has
    // ended.
    std::vector<engine::Collision> collisions;

  protected:
    void OnTriggerEnter(engine::Collider& other) override {
        // Written before the reaction runs, so the entry stands even if the reaction destroys one
        // of the sides.
        Note("enter", other.Owner().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(engine::Collider& other) override { Note("stay", other.Owner().Name()); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other.Owner().Name()); }
    void OnCollision(const engine::Collision& collision) override {
        // The object handle can be empty, in which case a question mark takes the name's place.
        Note("collision", collision.object ? collision.object->Name() : "?");
        collisions.push_back(collision);
        if (onCollision) onCollision(collision);
    }

  private:
    void Note(const std::string& hook, const std::string& other) {
        // A listener without a journal stays silent but still stores collisions and runs its
        // reactions.
        if (journal) journal->push_back(Owner().Name() + ":" + hook + " " + other);
    }
};

// The smallest scene for physics: an engine and helpers that place shapes.
class PhysicsScene {
  public:
    engine::Engine engine;

    engine::PhysicsWorld& World() { return engine.System<engine::PhysicsWorld>(); }

    // The size goes to the collider and leaves the object's scale at one, so a scale set later
    // multiplies it.
    engine::GameObject& Box(const std::string& name, engine::Vector3 position,
                            engine::Vector3 size = engine::Vector3::One(), bool trigger = false) {
        engine::GameObject& o = engine.CreateObject(name);
        o.SetPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }

    engine::GameObject& Ball(const std::string& name, engine::Vector3 position, float radius = 0.5f,
                             bool trigger = false) {
        engine::GameObject& o = engine.CreateObject(name);
        o.SetPosition(position);
        auto& sphere = o.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return o;
    }

    // Returns the new listener so that a test can set reactions on it or read its collisions.
    ContactLog& Log(engine::GameObject& object, std::vector<std::string>& journal) {
        auto& log = object.AddComponent<ContactLog>();
        log.journal = &journal;
        return log;
    }

    // One frame of exactly one physics step.
    void Step(int count = 1) {
        // Separate frames rather than one long one, so work done at a frame's end happens between
        // the steps.
        for (int i = 0; i < count; ++i) engine.Frame(engine::Clock::kPhysicsStep);
    }
};

}  // namespace test
