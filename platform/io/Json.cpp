#include "platform/io/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine {

bool Json::Parse(std::string_view text, OrderedJson& out, std::string* error) {
    try {
        out = OrderedJson::parse(text.begin(), text.end());
        return true;
    } catch (const OrderedJson::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::string Json::Dump(const OrderedJson& json, bool pretty) {
    return json.dump(pretty ? 4 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

OrderedJson Json::FieldValue(float field) {
    if (!std::isfinite(field)) return OrderedJson(field);
    std::string text = fmt::format("{}", field);
    double value = field;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return OrderedJson(value);
}

void Json::RequireObject(const OrderedJson& json, const char* typeName) {
    if (!json.is_object()) {
        throw OrderedJson::type_error::create(
            302, std::string(typeName) + " must be read from an object, not " + json.type_name(), &json);
    }
}

}  // namespace engine
