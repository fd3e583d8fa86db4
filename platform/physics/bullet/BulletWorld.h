// The rigid-body world on Bullet, in the engine's own vocabulary. It knows nothing of
// game objects or components: it holds collision objects (each a set of shapes with
// one pose), steps them, reports touching shape pairs, answers ray casts with texture
// coordinates and simulates ropes. The component layer (PhysicsScene) maps colliders
// and bodies onto it.
//
// Supported: boxes, spheres, capsules (compound per object) and triangle meshes (alone
// on a static or kinematic object); dynamic, kinematic and static objects; trigger
// objects (overlap reports, no response); per-object layer group/mask; ropes whose load
// hangs from a tension constraint, drawn through a soft-body chain; ray-cast vehicles
// (a dynamic chassis on suspended wheels that cast rays to the ground). Not supported:
// concave meshes on dynamic objects, continuous collision detection, joints other than
// ropes.
//
// Bullet types never leave this backend: only its sources (BulletWorld.cpp, BulletRope.cpp,
// BulletVehicle.cpp) see them, through BulletWorldImpl.h, which nothing else includes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace ws::bullet {

using ObjectId = int32_t;  // -1: none
using RopeId = int32_t;
using VehicleId = int32_t;
inline constexpr ObjectId kNone = -1;

struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
};

// Triangle data of a mesh shape, already scaled into the object's space. Shared by
// every object built from it; the world keeps it alive while a shape uses it.
struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;        // one per vertex, or empty
  std::vector<uint32_t> indices;  // three per triangle
  // Triangles whose winding disagrees with the vertex normals (when given) are flipped
  // here, so the front face is where the normals point.
  static std::shared_ptr<MeshData> Build(std::vector<Vector3> vertices,
                                         const std::vector<Vector3>& normals,
                                         std::vector<Vector2> uv, std::vector<uint32_t> indices);
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center{0, 0, 0};                // in the object's frame, metres
  Quaternion rotation{1, 0, 0, 0};        // in the object's frame
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere, capsule
  float height = 2;                       // capsule, total length including the caps
  int axis = 1;                           // capsule: 0 x, 1 y, 2 z
  std::shared_ptr<const MeshData> mesh;   // mesh
  bool operator==(const ShapeDesc&) const = default;
};

enum class Motion { Static, Kinematic, Dynamic };

struct ObjectDesc {
  Motion motion = Motion::Static;
  bool trigger = false;     // overlap reports only, no contact response
  bool hasBody = false;     // belongs to a rigid body (triggers report only then)
  int owner = 0;            // objects of the same non-zero owner never pair
  int group = 1;            // layer bits of the object's shapes
  int mask = -1;            // layer bits it pairs with
  float mass = 1;           // dynamic only, kg
  float linearDamping = 0;  // per second
  float angularDamping = 0.05f;
  bool useGravity = true;
  bool canSleep = true;            // false: stays awake even at rest
  Vector3 linearFactor{1, 1, 1};   // 0 freezes motion along a world axis
  Vector3 angularFactor{1, 1, 1};  // 0 freezes rotation about a world axis
  bool operator==(const ObjectDesc&) const = default;
};

// One touching shape pair after a step (several per pair when it has several points).
struct Contact {
  ObjectId a = kNone, b = kNone;
  int childA = 0, childB = 0;
  Vector3 point{0};   // world, on b
  Vector3 normal{0};  // world, from b towards a
  float impulse = 0;  // applied in the last step, N·s
};

struct RayHit {
  ObjectId object = kNone;
  int child = 0;
  int triangle = -1;  // mesh shapes
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Vector2 uv{0, 0};  // mesh shapes with texture coordinates
};

struct WheelDesc {
  Vector3 connection{0, 0, 0};  // top of the spring, in the chassis object's frame
  float radius = 0.4f;          // metres
  float restLength = 0.3f;      // spring length at rest, metres
  bool steered = false;
};

struct VehicleDesc {
  float stiffness = 30;         // spring rate per kg of chassis (Bullet's unit)
  float compression = 2.3f;     // damping while compressing
  float relaxation = 4.4f;      // damping while extending
  float frictionSlip = 4;       // tyre grip; higher slides less
  float rollInfluence = 0.1f;   // 0: side forces at the ground, 1: at the chassis centre
  float maxTravel = 0.3f;       // metres of spring travel
  float maxSpringForce = 1e6f;  // newtons
};

struct WheelState {
  float spin = 0;          // radians turned about the axle so far
  float steering = 0;      // radians
  float springLength = 0;  // metres from the connection to the hub
  bool contact = false;    // the ray meets the ground
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void SetGravity(const Vector3& g);
  Vector3 gravity() const;

  // ---- Objects ----
  ObjectId Create(const ObjectDesc& desc, const Pose& pose, std::vector<ShapeDesc> shapes);
  void Destroy(ObjectId id);
  // New shapes and settings; pose, velocities and ropes hanging on it are kept.
  void Rebuild(ObjectId id, const ObjectDesc& desc, std::vector<ShapeDesc> shapes);
  // Settings that need no new shapes (mass, damping, gravity, factors, layers).
  void SetDesc(ObjectId id, const ObjectDesc& desc);
  const ObjectDesc& desc(ObjectId id) const;
  const std::vector<ShapeDesc>& shapes(ObjectId id) const;
  bool IsValid(ObjectId id) const;

  Pose GetPose(ObjectId id) const;
  // Teleport. Dynamic objects keep their velocities and wake; kinematic objects move
  // there in the next step, with the velocity that takes; static ones jump.
  void SetPose(ObjectId id, const Pose& pose);
  // Kinematic objects: travel to `pose` during the next step, with the velocity that
  // takes, so what they meet is pushed rather than overlapped.
  void MoveKinematic(ObjectId id, const Pose& pose);
  Vector3 linearVelocity(ObjectId id) const;
  Vector3 angularVelocity(ObjectId id) const;  // radians per second
  void SetLinearVelocity(ObjectId id, const Vector3& v);
  void SetAngularVelocity(ObjectId id, const Vector3& w);
  // Forces act for the next step; impulses change the velocity at once.
  void AddForce(ObjectId id, const Vector3& force, bool impulse);
  void AddForceAtPoint(ObjectId id, const Vector3& force, const Vector3& worldPoint, bool impulse);
  void AddTorque(ObjectId id, const Vector3& torque, bool impulse);
  bool IsAwake(ObjectId id) const;
  // Appends the dynamic objects awake now: after a step, the only ones that moved.
  void CollectAwakeDynamic(std::vector<ObjectId>& out) const;
  void WakeUp(ObjectId id);
  void Sleep(ObjectId id);

  // ---- Simulation ----
  void Step(float dt);
  // Wall time of the last Step inside Bullet, seconds.
  double lastStepSeconds() const { return lastStepSeconds_; }
  // Appends every touching shape pair (distance at most `touchDistance`), except pairs
  // of objects that are each static or asleep: those cannot have changed.
  void CollectContacts(std::vector<Contact>& out, float touchDistance = 0.01f) const;

  // ---- Queries ----
  // Nearest hit along the ray within maxDistance whose (object, child) `accept`
  // allows. Rays that start inside a box, sphere or capsule pass through it; mesh
  // faces are hit from the front only.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
               const std::function<bool(ObjectId, int child)>& accept, RayHit& hit) const;

  // ---- Ropes ----
  // A rope from `anchor` (a world point, or a point in `anchorObject`'s frame) to
  // `loadPoint` in `load`'s frame, `length` metres long, drawn with `segments`
  // segments. The rope only pulls: a slack rope lets its load move freely.
  RopeId CreateRope(ObjectId anchorObject, const Vector3& anchor, ObjectId load,
                    const Vector3& loadPoint, float length, int segments);
  void DestroyRope(RopeId id);
  void SetRopeAnchor(RopeId id, ObjectId anchorObject, const Vector3& anchor);
  void SetRopeLoad(RopeId id, ObjectId load, const Vector3& loadPoint);
  void SetRopeLength(RopeId id, float length);
  float ropeLength(RopeId id) const;
  // Current distance between the rope's two ends.
  float ropeSpan(RopeId id) const;
  // segments + 1 points from the anchor to the load end, world.
  void GetRopePoints(RopeId id, std::vector<Vector3>& out) const;

  // ---- Vehicles ----
  // A dynamic chassis object on wheels that cast rays down its own -y: each wheel
  // hangs from `connection` (the chassis object's frame) on a spring of its rest length,
  // pushes the chassis up where its ray meets a solid object (not triggers, not the
  // chassis, not objects of the chassis's owner), and grips by tyre friction. Forward
  // is the chassis's +z, right its +x. The vehicle goes when its chassis is destroyed.
  VehicleId CreateVehicle(ObjectId chassis, const VehicleDesc& desc,
                          const std::vector<WheelDesc>& wheels);
  void DestroyVehicle(VehicleId id);
  bool IsVehicle(VehicleId id) const;
  // For the next steps: engine force in newtons (positive drives forward), brake in
  // newtons, steering in radians (positive turns right, towards +x).
  void SetWheelControls(VehicleId id, int wheel, float engineForce, float brake, float steering);
  WheelState wheelState(VehicleId id, int wheel) const;
  // Speed along the chassis's forward, m/s (negative when rolling backwards).
  float vehicleForwardSpeed(VehicleId id) const;

  int objectCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  double lastStepSeconds_ = 0;
};

}  // namespace ws::bullet
