#include "platform/io/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/app/Log.h"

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

bool Json::WrongType(const OrderedJson& json, const char* wanted, std::string& why) {
    why = fmt::format("{0} where {1} belongs", json.type_name(), wanted);
    return false;
}

bool Json::OutOfRange(const OrderedJson& json, std::string& why) {
    why = fmt::format("{0} is out of range", Dump(json, false));
    return false;
}

void Json::BadField(const char* typeName, const char* key, const std::string& why) {
    Log::Warning("[Json] {0}.{1}: {2}; the default stays", typeName, key, why);
}

void Json::DroppedEntries(const char* typeName, const char* key, std::size_t dropped, std::size_t total,
                          const std::string& why) {
    Log::Warning("[Json] {0}.{1}: dropped {2} of {3} entries ({4}); the others stay", typeName, key, dropped,
                 total, why);
}

}  // namespace engine
