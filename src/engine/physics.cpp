/*
 * Mirrors the 2D physics components into one Box2D world and copies the simulated motion back to
 * their transforms. Components register themselves from their lifecycle calls, and PhysicsStep()
 * then pushes transforms and settings in, steps, and pulls placements out. The component and its
 * entry here both point at the same Box2D object, so whatever destroys one must clear both. Mass
 * needs care throughout, because Box2D recomputes it from densities when fixtures change, while
 * the components ask for a fixed total. The point queries at the end bypass Box2D and test the
 * outlines computed from the current transforms.
 */
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMoved = 1e-5f;      // a transform change smaller than this is our own write read back
constexpr float kSmallest = 0.005f;  // shapes thinner than this (units) are not simulated

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(b2Vec2 v) { return {v.x, v.y}; }

/// The world x-y placement of an object: position and angle about z in radians.
struct Frame2 {
  Vec2 position{0, 0};
  float angle = 0;
};

// The angle is that of the object's x axis as seen in the x-y plane, within plus or minus pi. An
// object turned half round about y therefore reads as half a turn here.
Frame2 FrameOf(const Transform& t) {
  const Vec3 p = t.position();
  const Vec3 x = t.rotation() * Vec3(1, 0, 0);
  return {{p.x, p.y}, std::atan2(x.y, x.x)};
}

// Undoes the translation, then turns by the negative angle. With a frame at (2, 0) turned 90
// degrees, the world point (2, 1) becomes (1, 0).
Vec2 ToFrame(const Frame2& f, Vec2 world) {
  const Vec2 d = world - f.position;
  const float c = std::cos(f.angle), s = std::sin(f.angle);
  return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

Vec2 Project(const Transform& t, Vec2 local) {
  const Vec3 w = t.TransformPoint(Vec3(local, 0));
  return {w.x, w.y};
}

// Shoelace sum: positive when the points run counter-clockwise, negative when clockwise.
// PushCollider() relies on the sign to fix the winding.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a / 2;
}

// Even-odd test: counts the edges crossed by a ray from q towards +x, so concave outlines work
// with either winding. The y comparison skips horizontal edges, which also keeps the division away
// from zero.
bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 q) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Expects counter-clockwise points. A straight corner gives a cross product of zero and still
// passes.
bool Convex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]) < 0) return false;
  return true;
}

/// Ear clipping of a counter-clockwise simple polygon into triangles.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
  std::vector<std::vector<Vec2>> out;
  // One ear goes per round, so the guard is a generous bound that ends the loop whatever the
  // input.
  size_t guard = p.size() * p.size();
  while (p.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < p.size() && !clipped; ++i) {
      const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      // A reflex or straight corner cannot be an ear.
      if (Cross(b - a, c - b) <= 0) continue;
      bool empty = true;
      // Points are compared by value, so a repeat of one of the ear's own corners does not block
      // it.
      for (const Vec2& q : p)
        if (q != a && q != b && q != c && InsidePolygon({a, b, c}, q)) empty = false;
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) break;  // not simple: give up on the rest
  }
  if (p.size() == 3) out.push_back(p);
  return out;
}

/// Whether Box2D accepts the convex polygon: enough area and no points closer than its weld distance.
bool Solid(const std::vector<Vec2>& p) {
  // Polygon shapes have a fixed vertex limit in Box2D, and points that weld together could leave
  // fewer than the three corners a hull needs.
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j)
      if (glm::length(p[i] - p[j]) < kSmallest) return false;
  return std::abs(SignedArea(p)) > kSmallest * kSmallest;
}

}  // namespace

/// The simulation: one Box2D world, the bodies, colliders and hinges of the live scenes.
class PhysicsWorld final : public WorldSystem {
 public:
  // The ground is a static body without fixtures; it gives a hinge with no connected body
  // something to hang from.
  PhysicsWorld() : world_(b2Vec2(0, -9.81f)) { ground_ = world_.CreateBody(&groundDef_); }
  ~PhysicsWorld() override = default;

  // Creates the system on first use. Teardown paths call Existing() instead, so that a dying
  // component does not bring a new system, or a world, into being.
  static PhysicsWorld& Get() {
    World& world = World::Current();
    if (auto* s = world.GetSystem<PhysicsWorld>()) return *s;
    return world.AddSystem<PhysicsWorld>();
  }
  static PhysicsWorld* Existing() { return World::Exists() ? World::Current().GetSystem<PhysicsWorld>() : nullptr; }

  // The order matters. Pruning comes first so that nothing is simulated for components that are
  // gone. Bodies precede colliders because outlines are expressed relative to the body's
  // placement: with a stale body, a moved object would look like a changed shape. Pulling comes
  // last, when the step has produced new placements.
  void PhysicsStep(World&, float dt) override {
    Prune();
    for (auto& b : bodies_) PushBody(b);
    for (auto& c : colliders_) PushCollider(c);
    for (auto& j : joints_) PushJoint(j);
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    for (auto& b : bodies_) PullBody(b);
  }

  b2World& world() { return world_; }

  // ---- bodies ----

  void AddBody(Rigidbody2D& rb) {
    if (rb.body) return;
    b2BodyDef def;
    const Frame2 f = FrameOf(rb.transform());
    def.position = B2(f.position);
    def.angle = f.angle;
    def.type = Type(rb.bodyType);
    b2Body* body = world_.CreateBody(&def);
    rb.body = body;
    // Applies velocities set before the body existed, or copied from a template by the copy
    // constructor.
    body->SetLinearVelocity(B2(rb.pendingVelocity_));
    body->SetAngularVelocity(glm::radians(rb.pendingAngular_));
    bodies_.push_back({Ref<Rigidbody2D>(rb), body, f, rb.mass, true});
    // Pushes at once so that gravity scale, damping and the active state are right before the
    // first step.
    PushBody(bodies_.back());
  }

  void RemoveBody(Rigidbody2D& rb) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const BodyEntry& b) { return b.body == rb.body; });
    if (it != bodies_.end()) DropBody(*it);
    std::erase_if(bodies_, [](const BodyEntry& b) { return b.body == nullptr; });
    rb.body = nullptr;
  }

  // ---- colliders ----

  void AddCollider(Collider2D& c) {
    // A second registration is ignored. The fixtures are built by PushCollider() in the next
    // physics step, so the fixture pointer is not set here.
    for (const auto& e : colliders_)
      if (e.collider.Get() == &c) return;
    colliders_.push_back({Ref<Collider2D>(c)});
  }

  void RemoveCollider(Collider2D& c) {
    for (auto& e : colliders_)
      if (e.collider.Get() == &c) DropFixtures(e);
    std::erase_if(colliders_, [&](const ColliderEntry& e) { return e.collider.Get() == &c || !e.collider; });
    c.fixture = nullptr;
  }

  // Keeps registration order, which OverlapPointAll() uses as its last tie-break.
  std::vector<Collider2D*> Colliders() const {
    std::vector<Collider2D*> out;
    for (const auto& e : colliders_)
      if (Collider2D* c = e.collider.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
  }

  // ---- hinges ----

  void AddHinge(HingeJoint2D& h) {
    auto* own = h.GetComponent<Rigidbody2D>();
    if (!own || !own->body) {
      log::Debug("{}: a hinge needs a rigid body on its object", h.DebugPath());
      return;
    }
    b2Body* other = ground_;
    // The choice is made once. PushJoint() refreshes only the motor, so later changes to
    // connectedBody or anchor do not reach an existing joint.
    if (Rigidbody2D* rb = h.connectedBody.Get(); rb && rb->body) other = static_cast<b2Body*>(rb->body);
    b2RevoluteJointDef def;
    // The anchor is given in world space, and the bodies' present relative angle becomes the
    // joint's zero. This object is the second body, so a positive motor speed turns it
    // counter-clockwise relative to the other.
    def.Initialize(other, static_cast<b2Body*>(own->body), B2(Project(h.transform(), h.anchor)));
    def.enableMotor = h.useMotor;
    def.motorSpeed = glm::radians(h.motorSpeed);
    def.maxMotorTorque = h.maxMotorTorque;
    h.joint = world_.CreateJoint(&def);
    joints_.push_back({Ref<HingeJoint2D>(h), static_cast<b2RevoluteJoint*>(h.joint)});
  }

  void RemoveHinge(HingeJoint2D& h) {
    for (auto& j : joints_)
      if (j.hinge.Get() == &h) DropJoint(j);
    std::erase_if(joints_, [](const JointEntry& j) { return j.joint == nullptr; });
  }

 private:
  struct BodyEntry {
    Ref<Rigidbody2D> rb;
    b2Body* body = nullptr;
    Frame2 written;  // the placement last taken from or given to the transform
    float mass = 1;
    // Set when the fixtures or the body type change, since Box2D then derives the mass from
    // densities again and the component's own value has to be reapplied.
    bool massDirty = true;
  };
  struct ColliderEntry {
    Ref<Collider2D> collider;
    b2Body* ownBody = nullptr;   // the static body of a collider without a rigid body
    b2Body* attached = nullptr;  // the body that holds the fixtures
    std::vector<b2Fixture*> fixtures{};
    std::vector<float> shape{};  // what the fixtures were made from, to notice changes
  };
  struct JointEntry {
    Ref<HingeJoint2D> hinge;
    b2RevoluteJoint* joint = nullptr;
  };

  static b2BodyType Type(BodyType t) {
    switch (t) {
      case BodyType::Static:
        return b2_staticBody;
      case BodyType::Kinematic:
        return b2_kinematicBody;
      case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
  }

  /// Drops what belongs to components that went without saying goodbye.
  void Prune() {
    for (auto& j : joints_)
      if (!j.hinge) DropJoint(j);
    // Drop functions only blank an entry; erasing waits until the loop is over, because erasing
    // inside it would invalidate the iteration.
    std::erase_if(joints_, [](const JointEntry& j) { return j.joint == nullptr; });
    for (auto& c : colliders_)
      if (!c.collider) DropFixtures(c);
    std::erase_if(colliders_, [](const ColliderEntry& c) { return !c.collider; });
    for (auto& b : bodies_)
      if (!b.rb) DropBody(b);
    std::erase_if(bodies_, [](const BodyEntry& b) { return b.body == nullptr; });
  }

  void DropJoint(JointEntry& j) {
    if (j.joint) world_.DestroyJoint(j.joint);
    if (HingeJoint2D* h = j.hinge.Get()) h->joint = nullptr;
    j.joint = nullptr;
  }

  void DropFixtures(ColliderEntry& e) {
    // A rigid body may carry fixtures of several colliders, so only this collider's are removed
    // from it. The attached body must still be alive here, which is why DropBody() clears that
    // pointer.
    if (e.attached && e.attached != e.ownBody)
      for (b2Fixture* f : e.fixtures) e.attached->DestroyFixture(f);
    if (e.ownBody) world_.DestroyBody(e.ownBody);  // its fixtures go with it
    for (auto& b : bodies_)
      if (b.body == e.attached) b.massDirty = true;
    e.fixtures.clear();
    e.shape.clear();
    e.ownBody = nullptr;
    e.attached = nullptr;
    if (Collider2D* c = e.collider.Get()) c->fixture = nullptr;
  }

  void DropBody(BodyEntry& b) {
    if (!b.body) return;
    // Box2D destroys a body's joints and fixtures along with it. The joints are dropped explicitly
    // and the fixture pointers forgotten first, or a later drop would destroy them twice.
    for (auto& j : joints_)
      if (j.joint && (j.joint->GetBodyA() == b.body || j.joint->GetBodyB() == b.body)) DropJoint(j);
    std::erase_if(joints_, [](const JointEntry& j) { return j.joint == nullptr; });
    for (auto& c : colliders_)
      if (c.attached == b.body) {
        c.fixtures.clear();  // destroyed with the body
        // With the key and holder cleared, the next PushCollider() rebuilds the fixtures on the
        // next rigid body up the hierarchy, or on a static body of the collider's own.
        c.shape.clear();
        c.attached = nullptr;
        if (Collider2D* col = c.collider.Get()) col->fixture = nullptr;
      }
    world_.DestroyBody(b.body);
    if (Rigidbody2D* rb = b.rb.Get()) rb->body = nullptr;
    b.body = nullptr;
  }

  static bool Moved(const Frame2& a, const Frame2& b) {
    return glm::length(a.position - b.position) > kMoved || std::abs(a.angle - b.angle) > kMoved;
  }

  void PushBody(BodyEntry& b) {
    Rigidbody2D* rb = b.rb.Get();
    if (!rb || !b.body) return;
    b2Body* body = b.body;
    // An inactive object has its body disabled rather than destroyed, so the velocity and fixtures
    // are still there when it returns. The component's own enabled flag plays no part.
    const bool active = rb->object().activeInHierarchy() && !rb->object().destroyPending();
    if (body->IsEnabled() != active) body->SetEnabled(active);
    if (body->GetType() != Type(rb->bodyType)) {
      body->SetType(Type(rb->bodyType));
      b.massDirty = true;
    }
    body->SetGravityScale(rb->gravityScale);
    body->SetLinearDamping(rb->linearDrag);
    body->SetAngularDamping(rb->angularDrag);
    if (body->IsFixedRotation() != rb->freezeRotation) body->SetFixedRotation(rb->freezeRotation);
    const Frame2 now = FrameOf(rb->transform());
    // Comparing with the last written placement tells a move made by code from the result of
    // PullBody(). Without the test, each step would teleport the body to its own position and keep
    // it from sleeping.
    if (Moved(now, b.written)) {  // code moved the object
      body->SetTransform(B2(now.position), now.angle);
      // A sleeping body is not simulated, so one moved into mid-air would hang there.
      body->SetAwake(true);
      b.written = now;
    }
    if (b.massDirty || b.mass != rb->mass) {
      SetMass(*body, rb->mass);
      b.mass = rb->mass;
      b.massDirty = false;
    }
  }

  // Scales the mass computed from the fixtures to the wanted total, keeping the centre of mass. A
  // mass of zero or less leaves the density-based value in place, and static or kinematic bodies
  // are skipped as they have no mass to set.
  static void SetMass(b2Body& body, float mass) {
    if (body.GetType() != b2_dynamicBody || mass <= 0) return;
    // Starts again from the fixtures, so that repeated calls do not build on an earlier override.
    body.ResetMassData();
    b2MassData md;
    body.GetMassData(&md);
    const float centre = b2Dot(md.center, md.center);
    if (md.mass > 0) {
      // Box2D gives inertia about the body's origin, so the offset part is taken off, the rest
      // scaled, and the offset put back for the new mass. With mass 2, I = 5 and the centre 1
      // away, 3 remains about the centre; for mass 4 the result is 3 * 2 + 4 = 10.
      const float aboutCentre = md.I - md.mass * centre;
      md.I = aboutCentre * (mass / md.mass) + mass * centre;
    } else {
      // With no fixture mass there is no distribution to scale, so the body becomes a point mass
      // at its origin. Zero inertia means torques do not turn it.
      md.center.SetZero();
      md.I = 0;
    }
    md.mass = mass;
    body.SetMassData(&md);
  }

  void PullBody(BodyEntry& b) {
    Rigidbody2D* rb = b.rb.Get();
    if (!rb || !b.body || !b.body->IsEnabled() || b.body->GetType() == b2_staticBody) return;
    Transform& t = rb->transform();
    const b2Vec2 p = b.body->GetPosition();
    const Vec3 old = t.position();
    // Box2D knows nothing of depth, so the object's z is kept.
    t.SetPosition({p.x, p.y, old.z});
    if (!rb->freezeRotation) {
      const Frame2 was = FrameOf(t);
      // Turning by the difference about world z preserves any tilt about other axes, which setting
      // a plain z angle would wipe out. The body's angle keeps counting past a full turn while
      // FrameOf() wraps: a body at 370 degrees and an object reading 10 differ by 360, which
      // leaves the orientation as it was.
      const float turn = b.body->GetAngle() - was.angle;
      if (std::abs(turn) > 0) t.SetRotation(glm::angleAxis(turn, Vec3(0, 0, 1)) * t.rotation());
    }
    // Read back from the transform rather than taken from the body, because rounding through the
    // parents can alter the values and would look like a move by code in the next step.
    b.written = FrameOf(t);
  }

  /// The body that a collider belongs to: the nearest rigid body at or above its object.
  b2Body* BodyFor(Collider2D& c) const {
    // Colliders on child objects thus join the parent's body as one compound shape. Rigid bodies
    // without a Box2D body are passed over.
    for (Object* o = &c.object(); o != nullptr; o = o->parentObject())
      if (auto* rb = o->Get<Rigidbody2D>(); rb && rb->body) return static_cast<b2Body*>(rb->body);
    return nullptr;
  }

  void PushCollider(ColliderEntry& e) {
    Collider2D* c = e.collider.Get();
    if (!c) return;
    b2Body* body = BodyFor(*c);
    Frame2 frame;
    if (body) {
      frame = {V2(body->GetPosition()), body->GetAngle()};
    } else {
      frame = FrameOf(c->transform());
      if (e.ownBody) {
        const Frame2 at{V2(e.ownBody->GetPosition()), e.ownBody->GetAngle()};
        // Moving the static body along with its object leaves a shifted outline the same in the
        // body's frame, so a plain slide does not call for new fixtures.
        if (Moved(frame, at)) e.ownBody->SetTransform(B2(frame.position), frame.angle);
      }
    }
    // The outline in the body's frame, with the settings, tells whether the fixtures are stale.
    const std::vector<Vec2> outline = c->WorldOutline();
    std::vector<Vec2> local;
    local.reserve(outline.size());
    for (Vec2 p : outline) local.push_back(ToFrame(frame, p));
    std::vector<float> shape;
    for (Vec2 p : local) {
      // Rounding to whole steps of kMoved hides small float noise: 0.5 and 0.500003 both become
      // 50000.
      shape.push_back(std::round(p.x / kMoved));
      shape.push_back(std::round(p.y / kMoved));
    }
    shape.insert(shape.end(), {c->friction, c->bounciness, c->density, c->isTrigger ? 1.0f : 0.0f});
    // The holder is part of the check, so a collider that gains or loses a rigid body above it is
    // rebuilt even if its outline is unchanged.
    const b2Body* holder = body ? body : e.ownBody;
    if (holder && holder == e.attached && shape == e.shape) return;

    DropFixtures(e);
    // DropFixtures() has just destroyed any previous static body of this collider, so a new one is
    // needed.
    if (!body) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B2(frame.position);
      def.angle = frame.angle;
      e.ownBody = world_.CreateBody(&def);
      body = e.ownBody;
    }
    e.attached = body;
    // Stored before the shapes are tested, so an outline too thin to simulate is not tried again
    // until something changes.
    e.shape = shape;
    b2FixtureDef def;
    def.friction = c->friction;
    def.restitution = c->bounciness;
    def.density = c->density;
    def.isSensor = c->isTrigger;
    // CreateFixture() clones the shape, so def.shape has to be valid just for the call and may
    // point at a local.
    auto add = [&] { e.fixtures.push_back(body->CreateFixture(&def)); };
    if (dynamic_cast<CircleCollider2D*>(c)) {
      // A circle's outline is its centre and one point on the rim; their distance is the scaled
      // radius.
      const float radius = glm::length(outline[1] - outline[0]);
      if (radius >= kSmallest / 2) {
        b2CircleShape circle;
        circle.m_p = B2(local[0]);
        circle.m_radius = radius;
        def.shape = &circle;
        add();
      }
    } else if (local.size() >= 3) {
      std::vector<Vec2> poly = local;
      // Box2D polygons and the ear clipping both need counter-clockwise points. An object mirrored
      // by a negative scale on one axis arrives clockwise.
      if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
      std::vector<std::vector<Vec2>> parts;
      // A convex outline within the vertex limit stays in one piece; concave or larger ones are
      // cut into triangles.
      if (poly.size() <= b2_maxPolygonVertices && Convex(poly))
        parts.push_back(poly);
      else
        parts = Triangulate(poly);
      for (const auto& part : parts) {
        if (!Solid(part)) continue;
        std::vector<b2Vec2> points;
        points.reserve(part.size());
        for (Vec2 p : part) points.push_back(B2(p));
        b2PolygonShape polygon;
        polygon.Set(points.data(), static_cast<int32>(points.size()));
        def.shape = &polygon;
        add();
      }
    }
    c->fixture = e.fixtures.empty() ? nullptr : e.fixtures.front();
    for (auto& b : bodies_)
      if (b.body == body) b.massDirty = true;
    // PushBody() has already run in this step, so without this the body would be simulated with
    // the mass Box2D derived from the densities.
    for (auto& b : bodies_) PushBodyMass(b);
  }

  void PushBodyMass(BodyEntry& b) {
    Rigidbody2D* rb = b.rb.Get();
    if (!rb || !b.body || !b.massDirty) return;
    SetMass(*b.body, rb->mass);
    b.mass = rb->mass;
    b.massDirty = false;
  }

  void PushJoint(JointEntry& j) {
    HingeJoint2D* h = j.hinge.Get();
    if (!h || !j.joint) return;
    j.joint->EnableMotor(h->useMotor);
    j.joint->SetMotorSpeed(glm::radians(h->motorSpeed));
    j.joint->SetMaxMotorTorque(h->maxMotorTorque);
  }

  // Box2D owns the bodies, fixtures and joints; the lists below hold plain pointers into this
  // world.
  b2World world_;
  b2BodyDef groundDef_;
  b2Body* ground_ = nullptr;
  std::vector<BodyEntry> bodies_;
  std::vector<ColliderEntry> colliders_;
  std::vector<JointEntry> joints_;
};

// ---- colliders ----

Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      offset(other.offset),
      isTrigger(other.isTrigger),
      friction(other.friction),
      bounciness(other.bounciness),
      density(other.density) {}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }
void Collider2D::OnDisable() {
  if (auto* p = PhysicsWorld::Existing()) p->RemoveCollider(*this);
}
// A collider already removed on disable has no entry left, so a second removal finds nothing to
// drop.
void Collider2D::OnDestroy() {
  if (auto* p = PhysicsWorld::Existing()) p->RemoveCollider(*this);
}

namespace {
/// An object squashed to nothing along x or y has no area to hit.
bool Flat(const Transform& t) {
  const Vec3 s = t.lossyScale();
  return std::abs(s.x) < 1e-6f || std::abs(s.y) < 1e-6f;
}
}  // namespace

std::vector<Vec2> BoxCollider2D::WorldOutline() const {
  const Vec2 h = size * 0.5f;
  const Transform& t = transform();
  return {Project(t, offset + Vec2(-h.x, -h.y)), Project(t, offset + Vec2(h.x, -h.y)),
          Project(t, offset + Vec2(h.x, h.y)), Project(t, offset + Vec2(-h.x, h.y))};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  if (Flat(transform())) return false;
  return InsidePolygon(WorldOutline(), world);
}

std::vector<Vec2> CircleCollider2D::WorldOutline() const {
  const Vec3 s = transform().lossyScale();
  // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, 3) gives
  // 1.5.
  const float r = radius * std::max(std::abs(s.x), std::abs(s.y));
  const Vec2 centre = Project(transform(), offset);
  return {centre, centre + Vec2(r, 0)};
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  if (Flat(transform())) return false;
  const auto o = WorldOutline();
  return glm::length(world - o[0]) <= glm::length(o[1] - o[0]);
}

std::vector<Vec2> PolygonCollider2D::WorldOutline() const {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points) out.push_back(Project(transform(), p + offset));
  return out;
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
  // Fewer than three points enclose nothing. Concave outlines need no splitting here, unlike in
  // PushCollider().
  if (points.size() < 3 || Flat(transform())) return false;
  return InsidePolygon(WorldOutline(), world);
}

// ---- bodies ----

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour<Rigidbody2D>(other),
      bodyType(other.bodyType),
      mass(other.mass),
      gravityScale(other.gravityScale),
      linearDrag(other.linearDrag),
      angularDrag(other.angularDrag),
      freezeRotation(other.freezeRotation),
      pendingVelocity_(other.velocity()),
      pendingAngular_(other.angularVelocity()) {}

namespace {
b2Body* BodyOf(const Rigidbody2D& rb) { return static_cast<b2Body*>(rb.body); }
}  // namespace

// Before the body exists, this reads the value that AddBody() will apply.
Vec2 Rigidbody2D::velocity() const { return body ? V2(BodyOf(*this)->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  pendingVelocity_ = v;
  if (body) BodyOf(*this)->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const {
  // The component speaks degrees per second, Box2D radians.
  return body ? glm::degrees(BodyOf(*this)->GetAngularVelocity()) : pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  pendingAngular_ = degreesPerSecond;
  if (body) BodyOf(*this)->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::AddForce(Vec2 force) {
  // A force given before the body exists is dropped, not stored as a velocity is. The last
  // argument wakes a sleeping body.
  if (body) BodyOf(*this)->ApplyForceToCenter(B2(force), true);
}

// Done in Awake() so that the body exists by the time a hinge on the same object looks for it in
// Start().
void Rigidbody2D::Awake() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody2D::OnDestroy() {
  if (auto* p = PhysicsWorld::Existing()) p->RemoveBody(*this);
}

// ---- hinges ----

HingeJoint2D::HingeJoint2D(const HingeJoint2D& other)
    : Behaviour<HingeJoint2D>(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      useMotor(other.useMotor),
      motorSpeed(other.motorSpeed),
      maxMotorTorque(other.maxMotorTorque) {}

void HingeJoint2D::Start() { PhysicsWorld::Get().AddHinge(*this); }

void HingeJoint2D::OnDestroy() {
  if (auto* p = PhysicsWorld::Existing()) p->RemoveHinge(*this);
}

// ---- queries ----

namespace physics {

Vec2 gravity() { return V2(PhysicsWorld::Get().world().GetGravity()); }
void SetGravity(Vec2 g) { PhysicsWorld::Get().world().SetGravity(B2(g)); }

// Results run from front to back. Since this uses the registered colliders and their outlines, not
// the fixtures, a collider enabled or moved since the last physics step is already found where it
// is now.
std::vector<Collider2D*> OverlapPointAll(Vec2 world) {
  auto* system = PhysicsWorld::Existing();
  if (!system) return {};
  struct Hit {
    Collider2D* collider;
    const Renderer* renderer;
    float z;
    size_t index;
  };
  std::vector<Hit> hits;
  const auto all = system->Colliders();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->OverlapPoint(world))
      hits.push_back({all[i], all[i]->object().Get<Renderer>(), all[i]->transform().position().z, i});
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    // Colliders with a renderer come before those without. Among the former, the higher sorting
    // layer wins, then the higher order, then the smaller z, then the higher serial: order 5 at z
    // 3 beats order 2 at z 0 in the same layer.
    if ((a.renderer == nullptr) != (b.renderer == nullptr)) return a.renderer != nullptr;
    if (a.renderer && a.renderer != b.renderer) {
      if (a.renderer->sortingLayer != b.renderer->sortingLayer)
        return a.renderer->sortingLayer > b.renderer->sortingLayer;
      if (a.renderer->sortingOrder != b.renderer->sortingOrder)
        return a.renderer->sortingOrder > b.renderer->sortingOrder;
      if (a.z != b.z) return a.z < b.z;
      return a.renderer->serial() > b.renderer->serial();
    }
    if (a.z != b.z) return a.z < b.z;
    // Reached when neither has a renderer or both share one; at equal depth the later registration
    // wins, which keeps the order definite.
    return a.index > b.index;
  });
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.collider);
  return out;
}

Collider2D* OverlapPoint(Vec2 world) {
  auto all = OverlapPointAll(world);
  return all.empty() ? nullptr : all.front();
}

}  // namespace physics

}  // namespace engine
