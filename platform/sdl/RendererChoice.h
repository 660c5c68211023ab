#pragma once
// Which SDL renderer the desktop host uses, and why. On a machine whose only OpenGL is Mesa's
// software rasteriser (llvmpipe, softpipe) the accelerated renderer is a slower software one that
// also loads LLVM (tens of megabytes, a third of a second): SDL's own software renderer, drawing
// straight into the window's pixels, is cheaper there. With a GPU, the accelerated renderer.
#include <string>

namespace engine {

enum class RendererKind { Auto, Software, Accelerated };

class RendererChoice {
public:
    RendererKind kind = RendererKind::Software;
    std::string reason;
    // Asked for (the variable or the caller), not chosen by the machine: kept even when slow.
    bool forced = false;

    // "JIANGHU_RENDERER" (software or accelerated) forces either; so does `requested` when not
    // Auto (the variable wins). Else a look at the machine, without loading any OpenGL driver.
    static RendererChoice Decide(RendererKind requested);
    // True for an OpenGL renderer string of a software rasteriser ("llvmpipe (LLVM 15.0.6, 256
    // bits)", "softpipe", "Software Rasterizer").
    static bool IsSoftwareGl(const std::string& glRenderer);

private:
    static RendererChoice FromMachine();
};

}  // namespace engine
