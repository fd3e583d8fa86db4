#include "game/chores/PainterObject.h"

#include <cmath>

#include "game/flow/Control.h"
#include "game/flow/MissionAI.h"
#include "game/flow/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace ws {

namespace {
// The screen manager's progress slider (the ProgressBar group's), or nullptr.
Slider* ScreenProgressBar() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return nullptr;
  const auto group = static_cast<size_t>(Control::ProgressBar);
  GameObject* bar = group < ui->Controls.size() ? ui->Controls[group].get() : nullptr;
  return bar ? bar->GetComponentInChildren<Slider>(true) : nullptr;
}
}  // namespace

void PainterObject::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  rend = ToPaint->GetComponent<MeshRenderer>();
  Tag = ToPaint->tag;
  if (!rend) {
    Log::Error("Removing Paint Script as no render found on Paintable Object");
    Remove();
    return;
  }
  // The group's visibility is the level's business; the painter only uses its slider.
  if (!progressBar) progressBar = ScreenProgressBar();
  if (progressBar) progressBar->SetValue(0);
  tex = rend->material()->GetTexture("_DecalTex");
  if (tex) deltaP = static_cast<float>(tex->width() * tex->height()) * completedPercent;
}

void PainterObject::Update() { PaintObject(); }

void PainterObject::PaintObject() {
  if (idle_) return;
  RaycastHit hit;
  if (!Physics::Raycast(transform().position(), -transform().up(), hit, rayCastLength)) return;
  if (!hit.gameObject || hit.gameObject->tag != Tag || !rend) return;
  MaterialPtr shared = rend->sharedMaterial();
  if (!shared || !shared->mainTexture || !tex) return;
  pixelUV = {hit.textureCoord.x * tex->width(), hit.textureCoord.y * tex->height()};
  // Coordinates far outside any texture (a broken mesh) would not fit an int.
  if (!(std::fabs(pixelUV.x) < 1e9f && std::fabs(pixelUV.y) < 1e9f)) return;
  PerPixelPainter(static_cast<int32_t>(pixelUV.x), static_cast<int32_t>(pixelUV.y));
}

void PainterObject::PerPixelPainter(int32_t baseCoordX, int32_t baseCoordY) {
  if (baseCoordX < 0 || baseCoordY < 0) return;
  const int32_t hx = brushX / 2, hy = brushY / 2;
  // The paint as the texture stores it (8 bits per channel): a pixel that already holds
  // the paint's alpha never counts again, whatever alpha the scene gave.
  const Color32 paint = Color32::From(bColor);
  for (int32_t i = -hx; i < hx; ++i)
    for (int32_t j = -hy; j < hy; ++j) {
      // Coordinates past an edge land on a texel by the texture's wrap mode.
      const int32_t x = baseCoordX + i, y = baseCoordY + j;
      if (tex->GetPixel32(x, y).a != paint.a) {
        tex->SetPixel32(x, y, paint);
        ++countCompleted;
      }
    }
  tex->Apply();  // once per stroke; an unchanged texture queues nothing
  UpdateUI();
}

void PainterObject::UpdateUI() {
  if (!calculatePercentage) return;
  const float x = static_cast<float>(countCompleted) / deltaP;
  if (progressBar && !std::isnan(x)) progressBar->SetValue(x);  // the slider clamps it
  if (x > 0.98f) {
    if (MissionAI::instance) MissionAI::instance->MissionDone();
    Remove();
  }
}

void PainterObject::Remove() {
  idle_ = true;  // the rest of this frame paints and reports nothing more
  Destroy(this);
}

void PainterObject::Reflect(TypeBuilder<PainterObject>& t) {
  t.Field("calculatePercentage", &PainterObject::calculatePercentage);
  t.Field("completedPercent", &PainterObject::completedPercent);
  t.Field("ToPaint", &PainterObject::ToPaint, kRequired);
  t.Field("rayCastLength", &PainterObject::rayCastLength);
  t.Field("bColor", &PainterObject::bColor);
  t.Field("brushX", &PainterObject::brushX);
  t.Field("brushY", &PainterObject::brushY);
  t.Field("progressBar", &PainterObject::progressBar);
  t.Field("Tag", &PainterObject::Tag);
  t.Field("rend", &PainterObject::rend);
  t.Field("pixelUV", &PainterObject::pixelUV);
  t.Field("countCompleted", &PainterObject::countCompleted);
  t.Field("deltaP", &PainterObject::deltaP);
  t.Op("PaintObject", &PainterObject::PaintObject);
}

WORKSITE_COMPONENT(PainterObject)

}  // namespace ws
