// 2D physics on Box2D: colliders, bodies, hinges, forces and point queries.
//
// The simulation steps in the x-y plane every physics step (0.02 s). Before a step, bodies and
// colliders take up whatever code did to their transforms; after it, the transforms of moving
// bodies follow the simulation (x, y and the angle about z). A collider belongs to the nearest
// rigid body at or above its object; one without any is static where its object stands.
// Point queries use the colliders' current placement and need no step.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& other);
  Vec2 offset{0, 0};
  bool isTrigger = false;  // takes part in point queries, not in collisions
  float friction = 0.4f;
  float bounciness = 0;
  float density = 1;
  /// Whether the world point lies inside, in this collider's current placement (seen along z).
  virtual bool OverlapPoint(Vec2 world) const = 0;
  /// The outline in world x-y: a polygon, or for a circle its centre and a point on its rim.
  virtual std::vector<Vec2> WorldOutline() const = 0;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The first Box2D fixture while the collider is simulated; managed by the physics system.
  void* fixture = nullptr;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};
  bool OverlapPoint(Vec2 world) const override;
  std::vector<Vec2> WorldOutline() const override;
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;  // scaled by the larger of the object's x and y scale
  bool OverlapPoint(Vec2 world) const override;
  std::vector<Vec2> WorldOutline() const override;
};

class PolygonCollider2D : public Behaviour<PolygonCollider2D, Collider2D> {
 public:
  std::vector<Vec2> points;  // local, in order around the outline, convex or not
  bool OverlapPoint(Vec2 world) const override;
  std::vector<Vec2> WorldOutline() const override;
};

class Rigidbody2D : public Behaviour<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;  // kilograms, whatever the colliders' sizes
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  /// Units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Newtons at the centre of mass, for the next step.
  void AddForce(Vec2 force);
  void Awake() override;
  void OnDestroy() override;
  /// The Box2D body; managed by the physics system.
  void* body = nullptr;

 private:
  friend class PhysicsWorld;
  Vec2 pendingVelocity_{0, 0};  // given before the body exists
  float pendingAngular_ = 0;
};

/// A hinge between this object's body and another one or the world (wheels, swings).
class HingeJoint2D : public Behaviour<HingeJoint2D> {
 public:
  HingeJoint2D() = default;
  HingeJoint2D(const HingeJoint2D& other);
  Ref<Rigidbody2D> connectedBody;  // none: the world
  Vec2 anchor{0, 0};               // local to this object
  bool useMotor = false;
  float motorSpeed = 0;  // degrees per second of this body relative to the connected one, counter-clockwise
  float maxMotorTorque = 1000;
  void Start() override;
  void OnDestroy() override;
  /// The Box2D joint; managed by the physics system.
  void* joint = nullptr;
};

namespace physics {
Vec2 gravity();
void SetGravity(Vec2 g);
/// The collider under the point that is drawn in front, or nullptr. Front means the object's
/// renderer: higher sorting layer, then higher order, then nearer (smaller z), then made later;
/// colliders whose object has no renderer come last.
Collider2D* OverlapPoint(Vec2 world);
/// Every collider under the point, front first.
std::vector<Collider2D*> OverlapPointAll(Vec2 world);
}  // namespace physics

}  // namespace engine
