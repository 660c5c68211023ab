#pragma once
// Data assets: records stored as JSON files in the content pack, read by one reader that every
// subsystem uses. Fields are declared with JSON_RECORD (Json.h): numbers, booleans, strings,
// enums as their integers, lists and nested records; a missing key or a value of the wrong type
// keeps the field's default. On top of that this header adds
//   - AssetRef<T>: a field that names another resource by path, loaded when the record is read:
//     a sprite (AssetRef<Sprite>), a sound (AssetRef<AudioClip>) or another data asset
//     (AssetRef<EnemyData>); an empty path is "none", an unsafe or missing one is "none" with a
//     warning (Resources refuses absolute paths, backslashes and "..");
//   - std::optional<T>: a nested record that may be absent (a missing key or null).
// Nothing here throws; failures log a warning naming the asset and return null or false.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/Log.h"
#include "platform/io/ContentCheck.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

namespace engine {

class AudioClip;
class Sprite;

class DataAsset {
public:
    // Reads a record from JSON text; false (out untouched) with a warning naming the asset when
    // the text is no JSON object.
    template <class T>
    static bool Read(std::string_view text, std::string_view assetName, T& out) {
        OrderedJson json;
        std::string error;
        if (!Json::Parse(text, json, &error) || !json.is_object()) {
            Log::Warning("[DataAsset] {0} is not a JSON object: {1}", assetName,
                         error.empty() ? std::string("wrong type") : error);
            return false;
        }
        ContentCheck::NegativeNumbers("DataAsset", assetName, json);
        if (!Json::FromJson(json, out, &error)) {
            Log::Warning("[DataAsset] cannot read {0}: {1}", assetName, error);
            return false;
        }
        return true;
    }

    // A record read from a resource path ("data/battle/EnemyLibrary"); null, with a warning,
    // when the file is refused, missing, unreadable, or nested too deep inside other assets
    // (an asset that names itself would otherwise load for ever).
    template <class T>
    static std::shared_ptr<T> Load(const std::string& resourcePath) {
        DepthGuard guard;
        if (!guard.ok()) {
            Log::Warning("[DataAsset] {0} is nested more than {1} assets deep; not loaded", resourcePath,
                         kMaxDepth);
            return nullptr;
        }
        std::string text;
        if (!Resources::LoadText(resourcePath, text)) return nullptr;
        auto asset = std::make_shared<T>();
        if (!Read(text, resourcePath, *asset)) return nullptr;
        return asset;
    }

    static constexpr int kMaxDepth = 8;

private:
    // Counts the assets being read inside one another.
    class DepthGuard {
    public:
        DepthGuard();
        ~DepthGuard();
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        bool ok() const;
    };
};

// How an AssetRef loads its target: data assets through DataAsset; sprites and sounds below.
template <class T>
struct AssetLoader {
    static std::shared_ptr<T> Load(const std::string& path) { return DataAsset::Load<T>(path); }
};
template <>
struct AssetLoader<Sprite> {
    static std::shared_ptr<Sprite> Load(const std::string& path);
};
template <>
struct AssetLoader<AudioClip> {
    static std::shared_ptr<AudioClip> Load(const std::string& path);
};

// A field naming a resource by path; `asset` is null for none, or when it could not be loaded.
template <class T>
struct AssetRef {
    std::string path;
    std::shared_ptr<T> asset;

    AssetRef() = default;
    AssetRef(std::shared_ptr<T> target) : asset(std::move(target)) {}
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

template <class T>
void to_json(OrderedJson& json, const AssetRef<T>& ref) {
    json = ref.path;
}

template <class T>
void from_json(const OrderedJson& json, AssetRef<T>& ref) {
    ref = AssetRef<T>{};
    if (!json.is_string()) return;
    ref.path = json.get<std::string>();
    if (!ref.path.empty()) ref.asset = AssetLoader<T>::Load(ref.path);
}

}  // namespace engine

namespace nlohmann {
// An absent nested record: null or a missing key leaves it empty.
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class J>
    static void to_json(J& json, const std::optional<T>& value) {
        if (value)
            json = *value;
        else
            json = nullptr;
    }
    template <class J>
    static void from_json(const J& json, std::optional<T>& value) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        T inner{};
        json.get_to(inner);
        value = std::move(inner);
    }
};
}  // namespace nlohmann
