// 2D physics on Box2D: colliders, bodies, forces and point queries.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

class Collider2D : public Component {
 public:
  Vec2 offset{0, 0};
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;
  float density = 1;
  /// Whether the world point lies inside (in this collider's current placement).
  virtual bool OverlapPoint(Vec2 world) const = 0;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Box2D fixture, when a body exists.
  void* fixture = nullptr;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};
  bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;
  bool OverlapPoint(Vec2 world) const override;
};

class PolygonCollider2D : public Behaviour<PolygonCollider2D, Collider2D> {
 public:
  std::vector<Vec2> points;  // local, convex or not
  bool OverlapPoint(Vec2 world) const override;
};

class Rigidbody2D : public Behaviour<Rigidbody2D> {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vec2 force);
  void AddTorque(float torque);
  void MovePosition(Vec2 world);
  void Awake() override;
  void OnDestroy() override;
  void* body = nullptr;
};

/// A hinge between two bodies (wheels, swings).
class HingeJoint2D : public Behaviour<HingeJoint2D> {
 public:
  Ref<Rigidbody2D> connectedBody;  // none: the world
  Vec2 anchor{0, 0};               // local to this body
  bool useMotor = false;
  float motorSpeed = 0;  // degrees per second
  float maxMotorTorque = 1000;
  void Start() override;
  void OnDestroy() override;
  void* joint = nullptr;
};

namespace physics {
Vec2 gravity();
void SetGravity(Vec2 g);
/// The collider under the point that is drawn in front (by its object's renderer order), or nullptr.
Collider2D* OverlapPoint(Vec2 world);
std::vector<Collider2D*> OverlapPointAll(Vec2 world);
}  // namespace physics

}  // namespace engine
