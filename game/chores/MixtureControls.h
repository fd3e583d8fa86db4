// The mixer's pour: the stream's emission is on exactly while the axis `input` is
// positive (the pour button is held).
//
// Callbacks: Start (takes the stream's emission settings), Update (writes the stream's
// emission switch). `particle` is required.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/particles/ParticleSystem.h"

namespace ws {

class MixtureControls : public Component {
 public:
  std::string input = "Mixture";  // axis name
  float _input = 0;               // axis value, this frame
  Ref<ParticleSystem> particle;   // the pouring stream
  ParticleEmission emit;          // the stream's emission settings as last written

  static void Reflect(TypeBuilder<MixtureControls>& t);

 private:
  void Start() override;
  void Update() override;

  bool idle_ = false;  // required reference empty
};

}  // namespace ws
