#pragma once
// The desktop font: FreeType metrics (with kerning) for the text layout, and glyphs rasterised on
// demand into single-channel atlas pages, uploaded as white SDL textures whose alpha is the
// coverage, so the vertex colour tints them. Bold is the outline emboldened.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/FontMetrics.h"
#include "platform/text/GlyphSource.h"

namespace engine {

class SdlTextureLoader;

class SdlFont : public FontMetrics, public GlyphSource {
public:
    // WenQuanYi Micro Hei (Debian package fonts-wqy-microhei): Traditional and Simplified.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Glyph pages are this size, a quarter of the memory of 1024 (a page costs 4 bytes a pixel
    // on the renderer and one more here); a glyph that does not fit gets a larger page, up to the
    // largest.
    static constexpr int kPageSize = 512;
    static constexpr int kLargestPage = 2048;

    SdlFont();
    ~SdlFont() override;
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    // Opens the first face of the file, dropping every cached glyph; false with an error that
    // names the package when the file is missing or not a font.
    bool Open(const std::string& path);
    bool isOpen() const { return face_ != nullptr; }
    // Where glyph pages are made and registered; without one, glyph images are empty.
    void SetTextureTarget(SDL_Renderer* renderer, SdlTextureLoader* textures);

    GlyphMetrics Glyph(char32_t cp, float size, bool bold) const override;
    float Kerning(char32_t left, char32_t right, float size) const override;
    float Ascent(float size) const override;
    float Descent(float size) const override;
    float LineHeight(float size) const override;

    GlyphImage Glyph(char32_t cp, int pixelSize, bool bold) override;
    // Sends the glyphs rasterised since the last call to their pages; call before drawing.
    // True when a page changed.
    bool Upload();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The texture is one of the glyph pages.
    bool HoldsPage(TextureId id) const {
        for (const Page& page : pages_)
            if (page.id == id) return true;
        return false;
    }

private:
    // One atlas page: coverage bytes on the CPU, filled shelf by shelf, and the region to upload.
    struct Page {
        TextureId id = 0;
        SDL_Texture* texture = nullptr;
        int size = kPageSize;  // pixels a side
        std::vector<uint8_t> coverage;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        SDL_Rect dirty{0, 0, 0, 0};
    };
    static uint64_t Key(char32_t cp, uint32_t size, bool bold) {
        return static_cast<uint64_t>(cp) | static_cast<uint64_t>(size) << 21 |
               static_cast<uint64_t>(bold) << 63;
    }
    // Sets the face's size in 26.6 pixels and loads the glyph's outline (emboldened for bold).
    bool LoadOutline(char32_t cp, FT_F26Dot6 size, bool bold, FT_Int32 flags) const;
    Page* AddPage(int size);
    // Finds room for a w x h bitmap; null when it is larger than the largest page.
    Page* Place(int w, int h, int& x, int& y);
    void Close();

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    mutable FT_F26Dot6 currentSize_ = 0;
    mutable std::unordered_map<uint64_t, GlyphMetrics> metrics_;
    std::unordered_map<uint64_t, GlyphImage> images_;
    std::vector<Page> pages_;
    SDL_Renderer* renderer_ = nullptr;
    SdlTextureLoader* textures_ = nullptr;
};

}  // namespace engine
