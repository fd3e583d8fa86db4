// The painting tool. Every frame it probes straight down from the tool (along its
// negative up axis) for `rayCastLength`; where the probe hits the surface `ToPaint`, it
// turns the hit's texture coordinate into a pixel of the surface's decal ("_DecalTex",
// the private copy PaintAbleObject made), paints a brushX x brushY footprint in `bColor`,
// counts the pixels that took the paint and shows the painted share on `progressBar`.
// When the share passes 0.98 of `completedPercent` of the decal, it reports one task to
// the mission runner (MissionDone, once) and removes itself; the surface keeps its paint.
//
// Callbacks: Start (set-up), Update (PaintObject). Reads the physics world (one ray per
// frame), the screen manager's ProgressBar group when no bar is set. Writes the decal's
// CPU pixels and queues them for upload once per stroke (Texture::Apply): the renderer
// then sends only the rectangle that changed.
//
// Without a bar and without a screen manager the progress is shown nowhere; the chore
// still counts and completes. Without a renderer on ToPaint the painter logs an error
// and removes itself; without a decal it paints nothing.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Slider.h"

namespace ws {

class PainterObject : public Component {
 public:
  bool calculatePercentage = true;  // false: no progress shown or tested, painting never ends
  float completedPercent = 0.5f;    // share of the decal's pixels that fills the bar
  Ref<GameObject> ToPaint;          // the surface: its renderer and PaintAbleObject (required)
  float rayCastLength = 0.75f;      // metres of the probe
  Color bColor{0, 0, 0, 0};         // the paint colour
  int32_t brushX = 10;              // pixels, width of the footprint
  int32_t brushY = 10;              // pixels, height of the footprint
  Ref<Slider> progressBar;          // optional; else the screen manager's ProgressBar slider
  std::string Tag;                  // tag a hit must carry; ToPaint's tag, taken at start
  Ref<MeshRenderer> rend;           // ToPaint's renderer, taken at start
  Vector2 pixelUV{0, 0};            // pixel coordinates of the last hit, before truncation
  TexturePtr tex;                   // the decal being painted (ToPaint's own copy)
  int32_t countCompleted = 0;       // pixels painted so far
  float deltaP = 0;                 // pixels that fill the bar: width x height x completedPercent

  // One probe and, on a valid hit, one brush stroke.
  void PaintObject();

  static void Reflect(TypeBuilder<PainterObject>& t);

 private:
  void Start() override;
  void Update() override;
  // Paints the footprint around pixel (baseCoordX, baseCoordY), uploads, updates the bar.
  void PerPixelPainter(int32_t baseCoordX, int32_t baseCoordY);
  void UpdateUI();
  void Remove();

  bool idle_ = false;  // not set up (required reference empty) or removed
};

}  // namespace ws
