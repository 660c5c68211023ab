#include "platform/io/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/app/Log.h"

namespace engine {

namespace {

// The text with every number beyond double range ("1e309") put in quotes, or nothing when it holds
// none. The parser refuses the whole text over one such number; as a string it is one field of the
// wrong type instead, which keeps its default with a warning naming it.
std::optional<std::string> QuoteOverflowingNumbers(std::string_view text) {
    std::string out;
    bool changed = false;
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The escaped character is copied together with its backslash, so the quote in \" does
            // not end the string.
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) != nullptr) ++end;
        const std::string number(text.substr(i, end - i));
        // strtod gives an infinity for 1e309 or -1e309; a number too small for a double does not,
        // so it stays unquoted.
        if (std::isinf(std::strtod(number.c_str(), nullptr))) {
            out += '"' + number + '"';
            changed = true;
        } else {
            out += number;
        }
        i = end;
    }
    if (!changed) return std::nullopt;
    return out;
}

// True when arrays and objects open inside one another more than kMaxDepth deep. The parser
// itself builds any depth without trouble, but copying, dumping or walking the value recurses
// once per level, and a few thousand levels are enough to run the stack out.
bool NestedTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > Json::kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;  // an unmatched one is a parse error the parser reports before anything deeper
        }
    }
    return false;
}

}  // namespace

bool Json::Parse(std::string_view text, OrderedJson& out, std::string* error) {
    // Refused before the parser builds anything, the same way as text that does not parse.
    if (NestedTooDeeply(text)) {
        if (error) *error = fmt::format("巢狀過深（陣列與物件超過 {0} 層）", kMaxDepth);
        return false;
    }
    try {
        out = OrderedJson::parse(text.begin(), text.end());
        return true;
    } catch (const OrderedJson::out_of_range& e) {
        // 406: a number overflows a double. Parsed again with such numbers as strings.
        if (e.id == 406) {
            if (std::optional<std::string> quoted = QuoteOverflowingNumbers(text))
                return Parse(*quoted, out, error);
        }
        if (error) *error = e.what();
        return false;
    } catch (const OrderedJson::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::string Json::Dump(const OrderedJson& json, bool pretty) {
    return json.dump(pretty ? 4 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

OrderedJson Json::FieldValue(float field) {
    // The library writes infinity and NaN as null, which ReadValue later refuses as a number, so
    // the field then keeps its default.
    if (!std::isfinite(field)) return OrderedJson(field);
    // Widened directly, 0.1f would be written as 0.10000000149011612; its shortest text read as a
    // double gives 0.1.
    std::string text = fmt::format("{}", field);
    double value = field;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return OrderedJson(value);
}

// Must run before the fields are read: find on a list or number reports each key as missing, so
// the record would pass with all its defaults.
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

// ReadValue overwrites the reason at each failure, so why describes the last entry dropped.
void Json::DroppedEntries(const char* typeName, const char* key, std::size_t dropped, std::size_t total,
                          const std::string& why) {
    Log::Warning("[Json] {0}.{1}: dropped {2} of {3} entries ({4}); the others stay", typeName, key, dropped,
                 total, why);
}

}  // namespace engine
