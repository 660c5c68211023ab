/*
 * Settles on software or accelerated drawing by taking the first rule that gives an answer: the
 * environment variable, then the caller's request, then signs read from the machine. The result
 * carries the reason as text, and the first two rules also mark it as forced. IsSoftwareGl stands
 * apart from that chain and judges a renderer string the caller already has.
 */
#include "platform/sdl/RendererChoice.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/app/Log.h"

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// An unset variable and an empty one both come back as an empty string, so callers treat them
// alike. Lower-casing lets "Software" match "software".
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? Lower(value) : std::string();
}

// A kernel graphics device that a GPU's OpenGL driver would use (a DRM render node or card, or
// NVIDIA's own device). Without one, Mesa can only rasterise in software.
bool HasGpuDevice() {
    namespace fs = std::filesystem;
    // With the error_code overloads, a /dev/dri that is missing or cannot be opened gives an empty
    // range instead of an exception, and the answer is false.
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 is a prefix test: "renderD128" and "card0" match, "by-path" does
        // not.
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

}  // namespace

bool RendererChoice::IsSoftwareGl(const std::string& glRenderer) {
    const std::string r = Lower(glRenderer);
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("software rasterizer") != std::string::npos || r.find("swrast") != std::string::npos;
}

RendererChoice RendererChoice::Decide(RendererKind requested) {
    const std::string forced = Env("JIANGHU_RENDERER");
    if (forced == "software") return {RendererKind::Software, "forced by JIANGHU_RENDERER=software", true};
    if (forced == "accelerated") return {RendererKind::Accelerated, "forced by JIANGHU_RENDERER=accelerated", true};
    if (!forced.empty())
        Log::Warning("[Host] JIANGHU_RENDERER={0} is neither software nor accelerated; choosing by the machine",
                     forced);
    if (requested == RendererKind::Software) return {RendererKind::Software, "asked for by the caller", true};
    if (requested == RendererKind::Accelerated) return {RendererKind::Accelerated, "asked for by the caller", true};
    return FromMachine();
}

RendererChoice RendererChoice::FromMachine() {
#if defined(__linux__) || defined(__FreeBSD__)
    // These variables are read before the device check because they make OpenGL software even
    // where a GPU device exists.
    if (Env("LIBGL_ALWAYS_SOFTWARE") == "1" || Env("LIBGL_ALWAYS_SOFTWARE") == "true")
        return {RendererKind::Software, "LIBGL_ALWAYS_SOFTWARE makes OpenGL a software rasteriser"};
    const std::string gallium = Env("GALLIUM_DRIVER");
    if (gallium == "llvmpipe" || gallium == "softpipe")
        return {RendererKind::Software, "GALLIUM_DRIVER makes OpenGL a software rasteriser"};
    if (!HasGpuDevice())
        return {RendererKind::Software,
                "no GPU device under /dev/dri, so OpenGL would be Mesa's software rasteriser"};
    return {RendererKind::Accelerated, "a GPU device is present"};
#else
    return {RendererKind::Accelerated, "the system's graphics driver"};
#endif
}

}  // namespace engine
