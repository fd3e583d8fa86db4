/*
 * Maps property names onto a material's storage: the main texture has its own field, while other
 * textures and floats sit in two maps searched without building a string.
 */
#include "platform/render/Material.h"

namespace ws {

namespace {
constexpr std::string_view kMainTex = "_MainTex";
}

std::shared_ptr<Material> Material::Create(Color c) { return std::make_shared<Material>(c); }

TexturePtr Material::GetTexture(std::string_view property) const {
  if (property == kMainTex) return mainTexture;
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view property, TexturePtr texture) {
  if (property == kMainTex) {
    mainTexture = std::move(texture);
    return;
  }
  // Setting null removes the entry, so textures() never lists an empty slot.
  if (texture)
    textures_.insert_or_assign(std::string(property), std::move(texture));
  else if (auto it = textures_.find(property); it != textures_.end())
    textures_.erase(it);
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  floats_.insert_or_assign(std::string(property), value);
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  // The name keeps growing: a clone of a clone ends in the suffix twice.
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace ws
