#include "platform/io/Resources.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>

#include "platform/app/Log.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Host.h"
#include "platform/io/Files.h"
#include "platform/io/MediaHeader.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureLoader.h"

namespace engine {

namespace {

struct ResourceState {
    std::string root = std::string(JIANGHU_ASSETS) + "/resources";
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::map<std::string, std::string> texts;
};

// Never destroyed: a host clears the cache in its own destructor, and a host that lives in a
// static (a fuzz target's world) may die after any function-local static made later, such as
// this one would be. The cache must outlive every host, so it is left to the process's end.
ResourceState& State() {
    static ResourceState* state = new ResourceState;
    return *state;
}

// Why the path may not be used, or null when it may.
const char* Refusal(const std::string& path) {
    if (path.empty()) return "it is empty";
    if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) return "it is absolute";
    if (path.find('\\') != std::string::npos) return "it holds a backslash";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return "it climbs out with \"..\"";
        start = end + 1;
    }
    return nullptr;
}

bool IsFile(const std::string& resourcePath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Resources::FullPath(resourcePath), ec);
}

// The file, with every link followed, lies inside the resource folder: a link may point elsewhere
// in the folder but not out of it.
bool InsideRoot(const std::string& resourcePath) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(Resources::FullPath(resourcePath), ec);
    if (ec) return false;
    const std::filesystem::path root = std::filesystem::canonical(State().root, ec);
    if (ec) return false;
    return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

// The found file when it may be used; nothing, with a warning, when a link leads out.
std::optional<std::string> Contained(const std::string& path, const std::string& file, const char* kind) {
    if (InsideRoot(file)) return file;
    Log::Warning("[Resources] refused the {0} path \"{1}\": it leads outside {2}", kind, path, State().root);
    return std::nullopt;
}

bool HasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (const char* e : extensions) {
        if (ext == e) return true;
    }
    return false;
}

// The resource path with the extension of the file that exists, or nothing (with a warning).
// `anyExtension`: a path naming an existing file of any kind is taken as it is.
std::optional<std::string> Resolve(const std::string& path, const char* kind,
                                   std::initializer_list<const char*> extensions, bool anyExtension) {
    if (const char* why = Refusal(path)) {
        Log::Warning("[Resources] refused the {0} path \"{1}\": {2}", kind, path, why);
        return std::nullopt;
    }
    for (const char* ext : extensions) {
        if (std::string withExt = path + ext; IsFile(withExt)) return Contained(path, withExt, kind);
    }
    if ((anyExtension || HasExtension(path, extensions)) && IsFile(path)) return Contained(path, path, kind);
    Log::Warning("[Resources] no {0} at \"{1}\" under {2}", kind, path, State().root);
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    ResourceState& state = State();
    if (auto it = state.sprites.find(path); it != state.sprites.end()) return it->second;
    // A failure is remembered like a success: a broken picture asked for every frame would
    // otherwise be decoded and warned about every frame.
    std::optional<std::string> file = Resolve(path, "sprite", {".png"}, false);
    if (!file) return nullptr;  // not remembered: the picture may be added later
    std::shared_ptr<Sprite>& cached = state.sprites[path];
    if (std::string why = MediaHeader::PictureProblem(FullPath(*file)); !why.empty()) {
        Log::Warning("[Resources] refused the image \"{0}\": {1}", *file, why);
        return nullptr;
    }
    TextureLoader* loader = Engine::exists() ? Engine::current().host().textureLoader() : nullptr;
    if (!loader) {
        state.sprites.erase(path);  // an engine made later may load it
        Log::Warning("[Resources] cannot load the image \"{0}\"", *file);
        return nullptr;
    }
    std::shared_ptr<const Texture> texture = loader->Load(*file);
    if (!texture) {
        Log::Warning("[Resources] cannot load the image \"{0}\"", *file);
        return nullptr;
    }
    Rect region(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    std::string name = std::filesystem::path(*file).stem().string();
    cached = Sprite::Create(std::move(texture), region, 100, std::move(name));
    return cached;
}

std::shared_ptr<Sprite> Resources::TryLoadSprite(const std::string& path) {
    if (auto it = State().sprites.find(path); it != State().sprites.end()) return it->second;
    // A refused path still goes through LoadSprite, which says why.
    bool exists = IsFile(path + ".png") || (HasExtension(path, {".png"}) && IsFile(path));
    if (!Refusal(path) && !exists) return nullptr;
    return LoadSprite(path);
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) {
    ResourceState& state = State();
    if (auto it = state.clips.find(path); it != state.clips.end()) return it->second;
    std::optional<std::string> file = Resolve(path, "sound", {".ogg", ".wav"}, false);
    if (!file) return nullptr;
    std::shared_ptr<AudioClip>& cached = state.clips[path];  // failures too, as for pictures
    if (std::string why = MediaHeader::SoundProblem(FullPath(*file)); !why.empty()) {
        Log::Warning("[Resources] refused the sound \"{0}\": {1}", *file, why);
        return nullptr;
    }
    if (!Engine::exists()) {
        Log::Warning("[Resources] no engine to load the sound \"{0}\"", *file);
        state.clips.erase(path);  // an engine made later may load it
        return nullptr;
    }
    cached = Engine::current().host().audio().LoadClip(FullPath(*file));
    return cached;
}

bool Resources::LoadText(const std::string& path, std::string& out) {
    ResourceState& state = State();
    if (auto it = state.texts.find(path); it != state.texts.end()) {
        out = it->second;
        return true;
    }
    std::optional<std::string> file = Resolve(path, "text", {".txt", ".json", ".csv"}, true);
    std::string text;
    if (!file) return false;
    if (!Files::ReadAllText(FullPath(*file), text)) {
        Log::Warning("[Resources] cannot read \"{0}\"", *file);
        return false;
    }
    out = state.texts[path] = std::move(text);
    return true;
}

void Resources::SetRoot(const std::string& folder) {
    State().root = folder;
    ClearCache();
}

const std::string& Resources::root() { return State().root; }

std::string Resources::FullPath(const std::string& resourcePath) { return State().root + "/" + resourcePath; }

void Resources::ClearCache() {
    ResourceState& state = State();
    state.sprites.clear();
    state.clips.clear();
    state.texts.clear();
}

}  // namespace engine
