#pragma once
// A named bag of shader-style properties shared by the graphics that use it. The draw list
// understands a few: "_Color" (tint), "_FlashAmount" with "_FlashColor" (flash toward a colour)
// and "_HoleRect" (the tutorial overlay's clear hole); any other property is kept and ignored.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

namespace engine {

class Material {
public:
    explicit Material(std::string name = {}) : name_(std::move(name)) {}

    // A new shared material with the same properties, so one object's changes stay its own.
    std::shared_ptr<Material> Instance() const;

    const std::string& name() const { return name_; }
    bool HasProperty(std::string_view property) const;

    // Getters return 0 (or clear / zero) for a property that is missing or holds another kind.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 value);
    Vector4 GetVector(std::string_view property) const;

    // The vertex colour after the tint and flash this material asks for (null: unchanged).
    static Color Shade(const Material* material, Color vertex);

private:
    using Value = std::variant<float, Color, Vector4>;
    std::string name_;
    std::map<std::string, Value, std::less<>> properties_;
};

}  // namespace engine
