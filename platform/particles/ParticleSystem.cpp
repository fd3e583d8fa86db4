/*
 * Emits, moves and retires particles, each system with its own list. Update turns the emission
 * rate into whole particles through Emit and Spawn, then Simulate ages, moves and compacts the
 * list and sends the collision callbacks after the last particle is done. Enabled systems also sit
 * in one shared list of raw pointers, which both disabling and destruction must clear.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

void ParticleEmission::Reflect(TypeBuilder<ParticleEmission>& t) {
  t.Field("enabled", &ParticleEmission::enabled);
  t.Field("rateOverTime", &ParticleEmission::rateOverTime);
}

namespace {
std::vector<ParticleSystem*>& Enabled() {
  // Never destroyed: the systems of scenes torn down at exit leave it after the
  // destruction of statics has begun.
  static auto* systems = new std::vector<ParticleSystem*>;
  return *systems;
}
// Does nothing for a system that is not listed, so OnDisable and the destructor may both call it.
void Forget(ParticleSystem* system) { std::erase(Enabled(), system); }
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() { return Enabled(); }

ParticleSystem::~ParticleSystem() { Forget(this); }
void ParticleSystem::OnEnable() {
  Forget(this);  // once, however often it is enabled
  Enabled().push_back(this);
}
void ParticleSystem::OnDisable() { Forget(this); }

void ParticleSystem::Awake() {
  // Seed 0 is replaced by 1 because xorshift never leaves a zero state.
  state_ = randomSeed ? randomSeed : 1;
  if (playOnAwake) Play();
}

void ParticleSystem::Play() { playing_ = true; }
void ParticleSystem::Stop() {
  playing_ = false;
  // Drops the owed fraction, so a later Play starts counting from zero.
  emitDebt_ = 0;
}
void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Random01() {
  // Covers an Emit that comes before Awake has seeded the state.
  if (state_ == 0) state_ = randomSeed ? randomSeed : 1;
  // xorshift32: cheap, and independent of the game's random sequence.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and strictly below 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const Transform& t = transform();
  // A direction in the cone: uniform over the cap's solid angle.
  const float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // Even steps in z cover equal areas of a sphere. With spread 15, cosMax is about 0.966 and z
  // lies between that and 1; with 180 it is -1 and the whole sphere is covered.
  const float z = 1 - Random01() * (1 - cosMax);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  const float phi = Random01() * 2 * Mathf::PI;
  const Vector3 local(r * std::cos(phi), r * std::sin(phi), z);
  Particle p;
  p.position = t.position();
  p.velocity = t.rotation() * local * startSpeed;
  // The lower bound keeps the division by lifetime in Simulate defined when startLifetime is zero
  // or negative.
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  if (dt > 0) {
    if (playing_ && emission.enabled && emission.rateOverTime > 0) {
      emitDebt_ += emission.rateOverTime * dt;
      const int n = static_cast<int>(emitDebt_);
      // Only the fraction is carried over: rate 10 with dt 0.25 owes 2.5, emits 2 and keeps 0.5,
      // so the next such frame emits 3. Particles refused at maxParticles are not owed again.
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
    // Runs when stopped too, so live particles finish their lives.
    Simulate(dt);
  }
}

void ParticleSystem::Simulate(float dt) {
  const Vector3 g = Physics::gravity() * gravityModifier;
  PhysicsScene& physics = PhysicsScene::Get();
  if (collision && !particles_.empty()) physics.Sync();
  // Hit objects in the order of their first hit this frame, with counts.
  std::vector<std::pair<Ref<GameObject>, int>> hits;
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    // Works on a copy and writes survivors back at `alive`, which never passes `i`, so no unread
    // particle is overwritten and the order is kept.
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity changes before position, so the move and its ray already include this frame's
    // gravity.
    p.velocity += g * dt;
    Vector3 move = p.velocity * dt;
    bool dead = false;
    const float dist = glm::length(move);
    RaycastHit hit;
    if (collision && dist > 0 &&
        physics.Raycast(p.position, move, dist, collidesWith, hit, false, 0)) {
      GameObject* other = hit.gameObject;
      auto it = std::find_if(hits.begin(), hits.end(),
                             [&](const auto& h) { return h.first.get() == other; });
      if (it == hits.end())
        hits.emplace_back(other, 1);
      else
        ++it->second;
      if (bounce > 0) {
        p.velocity = glm::reflect(p.velocity, hit.normal) * bounce;
        // Ends the move 1 mm off the surface, so the next ray does not start on it. The rest of
        // this frame's travel is dropped.
        move = hit.point - p.position + hit.normal * 1e-3f;
      } else {
        dead = true;
      }
    }
    if (dead) continue;
    p.position += move;
    const float life = p.age / p.lifetime;
    // Computed from the system's current fields, so changing them also affects live particles.
    // From 0.1 to 0.3, a particle at half its life has size 0.2.
    p.size = startSize + (endSize - startSize) * life;
    p.color = {startColor.r + (endColor.r - startColor.r) * life,
               startColor.g + (endColor.g - startColor.g) * life,
               startColor.b + (endColor.b - startColor.b) * life,
               startColor.a + (endColor.a - startColor.a) * life};
    particles_[alive++] = p;
  }
  // Must come before the callbacks, which may call Emit or Clear on this system.
  particles_.resize(alive);

  if (hits.empty()) return;
  Ref<GameObject> self = &gameObject();
  std::vector<Ref<Component>> targets;
  auto send = [&](GameObject* to, GameObject* other, int count) {
    // The components are copied first, so a callback that adds or removes one does not disturb the
    // loop; each is tested again just before its call.
    targets.clear();
    for (const auto& c : to->components()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.get();
      if (c && c->started() && !c->IsDestroying() && c->isActiveAndEnabled())
        c->OnParticleCollision(*other, count);
    }
  };
  for (auto& [ref, count] : hits) {
    GameObject* other = ref.get();
    if (!other || !self) continue;
    send(self.get(), other, count);
    // The first send may have destroyed either object, so both are tested again.
    if (ref.get() && self) send(ref.get(), self.get(), count);
  }
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("emission", &ParticleSystem::emission);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("endSize", &ParticleSystem::endSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("endColor", &ParticleSystem::endColor);
  t.Field("spread", &ParticleSystem::spread);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("collision", &ParticleSystem::collision);
  t.Field("collidesWith", &ParticleSystem::collidesWith);
  t.Field("bounce", &ParticleSystem::bounce);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("randomSeed", &ParticleSystem::randomSeed);
  t.Property("isPlaying", &ParticleSystem::isPlaying, nullptr, kNotSerialized);
  t.Property("particleCount", &ParticleSystem::particleCount, nullptr, kNotSerialized);
  t.Op("Play", &ParticleSystem::Play);
  t.Op("Stop", &ParticleSystem::Stop);
  t.Op("Clear", &ParticleSystem::Clear);
  t.Op("Emit", &ParticleSystem::Emit);
}

WORKSITE_RECORD(ParticleEmission)
WORKSITE_COMPONENT(ParticleSystem)

}  // namespace ws
