#pragma once
// JSON records on nlohmann's ordered_json, so files keep their fields in declaration order.
//
//     struct Settings { int volume = 80; std::string language = "zh"; std::vector<int> slots; };
//     JSON_RECORD(Settings, volume, language, slots)   // same namespace as the type
//
// Reading keeps the construction default for every missing key, and (with a warning) for every
// value of the wrong type or out of the field's range; a list keeps its entries that fit. Unknown
// keys are ignored; nothing throws out of Json::Read. Fields may be other
// records, standard containers, numbers, strings, bools and enums (as their numbers).
// (nlohmann's own NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT works only on plain json in
// 3.11.2, so keys come out sorted, and it throws on a wrong-typed value.)

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/io/Files.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

class Json {
public:
    // Deepest nesting of arrays and objects a text may have. The game writes and ships five
    // levels at most; a bound far above that still keeps every recursive walk of a value (copy,
    // dump, the content checks) well inside the stack, in sanitizer builds too.
    static constexpr int kMaxDepth = 256;

    // Parses text into a record (or any type nlohmann converts). On failure returns false,
    // leaves out untouched and, when error is given, sets it to the parser's message.
    template <class T>
    static bool Read(std::string_view text, T& out, std::string* error = nullptr) {
        OrderedJson json;
        if (!Parse(text, json, error)) return false;
        return FromJson(json, out, error);
    }

    // pretty: four-space indents and one field a line; otherwise compact. Invalid UTF-8 in
    // strings is written as U+FFFD instead of throwing.
    template <class T>
    static std::string Write(const T& value, bool pretty) {
        OrderedJson json = value;
        return Dump(json, pretty);
    }

    // Read on the file's contents; a missing or unreadable file is a failure too.
    template <class T>
    static bool ReadFile(const std::string& path, T& out, std::string* error = nullptr) {
        std::string text;
        if (!Files::ReadAllText(path, text)) {
            if (error) *error = "cannot read " + path;
            return false;
        }
        return Read(text, out, error);
    }

    // Write, then an atomic Files::WriteAllText.
    template <class T>
    static bool WriteFile(const std::string& path, const T& value, bool pretty = true) {
        return Files::WriteAllText(path, Write(value, pretty));
    }

    // Parses text into a JSON value without throwing; out is untouched on failure, which
    // includes a text nested deeper than kMaxDepth.
    static bool Parse(std::string_view text, OrderedJson& out, std::string* error = nullptr);
    static std::string Dump(const OrderedJson& json, bool pretty);

    // Converts a parsed value into out without throwing; out is untouched on failure.
    template <class T>
    static bool FromJson(const OrderedJson& json, T& out, std::string* error = nullptr) {
        try {
            T value{};
            json.get_to(value);
            out = std::move(value);
            return true;
        } catch (const std::exception& e) {
            if (error) *error = e.what();
            return false;
        }
    }

    // Used by JSON_RECORD: the JSON value written for a field. A float goes through its
    // shortest text, so 0.1f is written "0.1" rather than as its exact double.
    template <class F>
    static OrderedJson FieldValue(const F& field) {
        return OrderedJson(field);
    }
    static OrderedJson FieldValue(float field);

    // Used by JSON_RECORD: a record must be read from an object.
    static void RequireObject(const OrderedJson& json, const char* typeName);

    // Used by JSON_RECORD: reads one field if its key is there and its value fits the field;
    // otherwise the field keeps the value it has and a warning names the record and the key.
    // A list keeps the entries that fit and drops the others, with a warning.
    template <class F>
    static void ReadField(const OrderedJson& json, const char* typeName, const char* key, F& field) {
        auto it = json.find(key);
        if (it == json.end()) return;
        std::string why;
        if constexpr (IsVector<F>::value) {
            if (!it->is_array()) return BadField(typeName, key, "not a list");
            F kept;
            std::size_t dropped = 0;
            for (const OrderedJson& entry : *it) {
                typename F::value_type value{};
                if (ReadValue(entry, value, why)) {
                    kept.push_back(std::move(value));
                } else {
                    ++dropped;
                }
            }
            if (dropped > 0) DroppedEntries(typeName, key, dropped, it->size(), why);
            field = std::move(kept);
        } else {
            F value = field;  // a nested record starts from the enclosing record's defaults
            if (!ReadValue(*it, value, why)) return BadField(typeName, key, why);
            field = std::move(value);
        }
    }

    // One value into out when it fits its type: numbers within the type's range (a number the
    // type cannot hold would be converted with undefined results), texts, bools, records.
    template <class F>
    static bool ReadValue(const OrderedJson& json, F& out, std::string& why) {
        if constexpr (std::is_same_v<F, bool>) {
            if (!json.is_boolean()) return WrongType(json, "a bool", why);
            out = json.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<F>) {
            std::underlying_type_t<F> raw{};
            if (!ReadValue(json, raw, why)) return false;
            out = static_cast<F>(raw);
            return true;
        } else if constexpr (std::is_integral_v<F>) {
            if (!json.is_number()) return WrongType(json, "a number", why);
            if (!FitsInteger<F>(json)) return OutOfRange(json, why);
            out = json.is_number_float() ? static_cast<F>(json.get<double>()) : json.get<F>();
            return true;
        } else if constexpr (std::is_floating_point_v<F>) {
            if (!json.is_number()) return WrongType(json, "a number", why);
            const double value = json.get<double>();
            if (!std::isfinite(value) ||
                std::fabs(value) > static_cast<double>(std::numeric_limits<F>::max()))
                return OutOfRange(json, why);
            out = static_cast<F>(value);
            return true;
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (!json.is_string()) return WrongType(json, "a text", why);
            out = json.get<std::string>();
            return true;
        } else {
            try {
                json.get_to(out);
                return true;
            } catch (const std::exception& e) {
                why = e.what();
                return false;
            }
        }
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    // The number converts to F: integers compared exactly, floats after truncation toward zero.
    template <class F>
    static bool FitsInteger(const OrderedJson& json) {
        using Limits = std::numeric_limits<F>;
        if (json.is_number_unsigned())
            return json.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
        if (json.is_number_integer()) {
            const std::int64_t value = json.get<std::int64_t>();
            if constexpr (std::is_signed_v<F>) {
                return value >= static_cast<std::int64_t>(Limits::min()) &&
                       value <= static_cast<std::int64_t>(Limits::max());
            } else {
                return value >= 0 &&
                       static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(Limits::max());
            }
        }
        const double value = std::trunc(json.get<double>());
        // 2^digits is exact in a double, where the type's maximum may not be.
        return std::isfinite(value) && value >= static_cast<double>(Limits::min()) &&
               value < std::ldexp(1.0, Limits::digits);
    }
    static bool WrongType(const OrderedJson& json, const char* wanted, std::string& why);
    static bool OutOfRange(const OrderedJson& json, std::string& why);
    static void BadField(const char* typeName, const char* key, const std::string& why);
    static void DroppedEntries(const char* typeName, const char* key, std::size_t dropped, std::size_t total,
                               const std::string& why);
};

}  // namespace engine

#define ENGINE_JSON_TO(field) json_[#field] = ::engine::Json::FieldValue(record_.field);
#define ENGINE_JSON_FROM(field) ::engine::Json::ReadField(json_, typeName_, #field, record_.field);

// Declares a record's fields once, in the order they are written.
#define JSON_RECORD(Type, ...)                                                    \
    inline void to_json(::nlohmann::ordered_json& json_, const Type& record_) {   \
        json_ = ::nlohmann::ordered_json::object();                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_TO, __VA_ARGS__))    \
    }                                                                             \
    inline void from_json(const ::nlohmann::ordered_json& json_, Type& record_) { \
        const char* typeName_ = #Type;                                            \
        ::engine::Json::RequireObject(json_, typeName_);                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_FROM, __VA_ARGS__))  \
    }
