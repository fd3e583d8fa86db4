// A particle system: particles leave the object along its forward axis within a cone,
// fall with gravity, shrink or grow and change colour over their life, and collide
// with the physics world (solid colliders; triggers are ignored). Hits are reported
// once per frame per hit object with the number of particles that hit it: to this
// object's components as OnParticleCollision(hit object, count) and to the hit
// object's components as OnParticleCollision(this object, count).
//
// Simulated every frame in game time (time scale 0 freezes it). The render side draws
// the enabled systems (enabledSystems) every frame as camera-facing soft dots of each
// particle's size and colour; particles() is the live list.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace ws {

struct ParticleEmission {
  bool enabled = true;      // continuous emission on/off
  float rateOverTime = 10;  // particles per second while playing
  static void Reflect(TypeBuilder<ParticleEmission>& t);
};

struct Particle {
  Vector3 position{0};  // world
  Vector3 velocity{0};  // m/s
  float age = 0;        // seconds
  float lifetime = 1;   // seconds
  float size = 0.1f;    // metres, current
  Color color;          // current
};

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  ParticleEmission emission;
  float startLifetime = 2;  // seconds
  float startSpeed = 5;     // m/s
  float startSize = 0.1f;   // metres
  float endSize = 0.1f;     // metres, at the end of life (linear over life)
  Color startColor = Color::White();
  Color endColor = Color::White();  // linear over life
  float spread = 15;                // degrees, half-angle of the emission cone around forward
  float gravityModifier = 1;        // multiple of Physics::gravity()
  bool collision = true;            // collide with the physics world and report hits
  int collidesWith = -1;            // layer mask
  float bounce = 0;                 // 0: a particle dies where it hits; > 0: it bounces
  int maxParticles = 1000;
  uint32_t randomSeed = 1;  // each system has its own repeatable sequence

  void Play();
  void Stop();   // no more emission; live particles run out
  void Clear();  // removes every live particle
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // The systems enabled on active objects, in the order they were enabled.
  static const std::vector<ParticleSystem*>& enabledSystems();

  ~ParticleSystem() override;
  static void Reflect(TypeBuilder<ParticleSystem>& t);

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Spawn();
  float Random01();
  void Simulate(float dt);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitDebt_ = 0;  // fractional particles owed by the rate
  uint32_t state_ = 0;
};

}  // namespace ws
