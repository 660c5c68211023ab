/*
 * Keeps float, colour and vector properties in one map by name, and Shade turns the ones it knows
 * into a final vertex colour. A name has a single slot, so setting it with another kind replaces
 * the earlier value, and the getters check which kind is held before reading it.
 */
#include "platform/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Instance() const { return std::make_shared<Material>(*this); }

bool Material::HasProperty(std::string_view property) const {
    return properties_.find(property) != properties_.end();
}

void Material::SetFloat(std::string_view property, float value) {
    properties_[std::string(property)] = value;
}

float Material::GetFloat(std::string_view property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return 0;
    const float* f = std::get_if<float>(&it->second);
    return f ? *f : 0;
}

void Material::SetColor(std::string_view property, Color value) {
    properties_[std::string(property)] = value;
}

Color Material::GetColor(std::string_view property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return Color::clear();
    const Color* c = std::get_if<Color>(&it->second);
    return c ? *c : Color::clear();
}

void Material::SetVector(std::string_view property, Vector4 value) {
    properties_[std::string(property)] = value;
}

Vector4 Material::GetVector(std::string_view property) const {
    auto it = properties_.find(property);
    if (it == properties_.end()) return {};
    const Vector4* v = std::get_if<Vector4>(&it->second);
    return v ? *v : Vector4();
}

Color Material::Shade(const Material* material, Color vertex) {
    if (!material) return vertex;
    Color c = vertex;
    // The check matters because a missing colour reads as clear, and multiplying by that would
    // wipe out the vertex colour. The flash needs none, as a missing amount reads as 0.
    if (material->HasProperty("_Color")) c = c * material->GetColor("_Color");
    float flash = material->GetFloat("_FlashAmount");
    if (flash > 0) {
        Color target = material->GetColor("_FlashColor");
        target.a = c.a;  // a flash changes the hue, never the fade
        // Starts from the tinted colour: red 0.2 flashing toward 1 by 0.5 gives 0.6.
        c = Color::Lerp(c, target, flash);
    }
    return c;
}

}  // namespace engine
