#pragma once
// JSON records on nlohmann's ordered_json, so files keep their fields in declaration order.
//
//     struct Settings { int volume = 80; std::string language = "zh"; std::vector<int> slots; };
//     JSON_RECORD(Settings, volume, language, slots)   // same namespace as the type
//
// Reading keeps the construction default for every missing key and every value of the wrong
// type, and ignores unknown keys; nothing throws out of Json::Read. Fields may be other
// records, standard containers, numbers, strings, bools and enums (as their numbers).
// (nlohmann's own NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT works only on plain json in
// 3.11.2, so keys come out sorted, and it throws on a wrong-typed value.)

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <string_view>

#include "platform/io/Files.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

class Json {
public:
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

    // Parses text into a JSON value without throwing; out is untouched on failure.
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

    // Used by JSON_RECORD: reads one field if its key is there and its value converts;
    // otherwise the field keeps the value it has.
    template <class F>
    static void ReadField(const OrderedJson& json, const char* key, F& field) {
        auto it = json.find(key);
        if (it == json.end()) return;
        try {
            F value = field;  // a nested record starts from the enclosing record's defaults
            it->get_to(value);
            field = std::move(value);
        } catch (const std::exception&) {
        }
    }
};

}  // namespace engine

#define ENGINE_JSON_TO(field) json_[#field] = ::engine::Json::FieldValue(record_.field);
#define ENGINE_JSON_FROM(field) ::engine::Json::ReadField(json_, #field, record_.field);

// Declares a record's fields once, in the order they are written.
#define JSON_RECORD(Type, ...)                                                    \
    inline void to_json(::nlohmann::ordered_json& json_, const Type& record_) {   \
        json_ = ::nlohmann::ordered_json::object();                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_TO, __VA_ARGS__))    \
    }                                                                             \
    inline void from_json(const ::nlohmann::ordered_json& json_, Type& record_) { \
        ::engine::Json::RequireObject(json_, #Type);                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_FROM, __VA_ARGS__))  \
    }
