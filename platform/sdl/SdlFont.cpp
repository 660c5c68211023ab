/*
 * Answers two kinds of glyph request from one FreeType face: unhinted measurements for layout at
 * fractional sizes, and hinted bitmaps at whole pixel sizes for drawing. Both go through
 * LoadOutline, which leaves its result in the face's single glyph slot, and each has its own
 * cache. A new bitmap is copied into a page's CPU coverage and widens that page's dirty rect; the
 * texture changes only in Upload, so Upload must run between requesting glyphs and drawing them.
 * Opening another font empties caches and pages together, because cached images refer to those
 * pages.
 */
#include "platform/sdl/SdlFont.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/sdl/SdlTextureLoader.h"

namespace engine {

namespace {

constexpr int kPadding = 1;  // empty pixels between glyphs, so filtering never bleeds

// FreeType's 26.6 fixed point counts 64ths of a pixel: 12.5 pixels become 800, and FromFixed turns
// 800 back into 12.5.
FT_F26Dot6 ToFixed(float pixels) { return static_cast<FT_F26Dot6>(std::lround(pixels * 64.0f)); }
float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

}  // namespace

SdlFont::SdlFont() {
    if (FT_Init_FreeType(&library_) != 0) {
        Log::Error("[Font] FreeType could not start");
        // A null library makes Open return false and the destructor skip FT_Done_FreeType.
        library_ = nullptr;
    }
}

SdlFont::~SdlFont() {
    // The face goes before its library: FT_Done_FreeType also destroys the faces it owns, so
    // releasing the face afterwards would free it twice.
    Close();
    if (library_) FT_Done_FreeType(library_);
}

void SdlFont::Close() {
    if (face_) FT_Done_Face(face_);
    face_ = nullptr;
    // Zero matches no valid size, so the next face gets its own FT_Set_Char_Size before its first
    // glyph loads.
    currentSize_ = 0;
    metrics_.clear();
    images_.clear();
    pages_.clear();  // their textures stay with the texture loader until it goes
}

bool SdlFont::Open(const std::string& path) {
    // The old font goes first, so a failed Open leaves no font open rather than the previous one.
    Close();
    if (!library_) return false;
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        Log::Error(
            "[Font] cannot open the font {0}: install the package fonts-wqy-microhei (or set another font)",
            path);
        return false;
    }
    return true;
}

void SdlFont::SetTextureTarget(SDL_Renderer* renderer, SdlTextureLoader* textures) {
    renderer_ = renderer;
    textures_ = textures;
}

// On success the glyph is in face_->glyph until the next load overwrites it, so callers read it at
// once. A character the font lacks has index 0 and loads the font's missing-glyph shape instead of
// failing.
bool SdlFont::LoadOutline(char32_t cp, FT_F26Dot6 size, bool bold, FT_Int32 flags) const {
    if (!face_ || size <= 0) return false;
    if (size != currentSize_) {
        // At 72 dpi a point is a pixel, so the size can be passed in pixels.
        if (FT_Set_Char_Size(face_, 0, size, 72, 72) != 0) return false;
        currentSize_ = size;
    }
    if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, cp), flags | FT_LOAD_NO_BITMAP) != 0) return false;
    // The strength grows with the size: at 24 pixels, 1536 / 24 = 64, one whole pixel.
    if (bold && face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face_->glyph->outline, size / 24);
    return true;
}

GlyphMetrics SdlFont::Glyph(char32_t cp, float size, bool bold) const {
    FT_F26Dot6 fixed = ToFixed(size);
    uint64_t key = Key(cp, static_cast<uint32_t>(fixed), bold);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    GlyphMetrics m;
    if (LoadOutline(cp, fixed, bold, FT_LOAD_NO_HINTING)) {
        FT_GlyphSlot slot = face_->glyph;
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // The linear advance is 16.16 fixed point and untouched by the emboldening of the outline,
        // so bold adds the same size / 24 here.
        m.advance =
            static_cast<float>(slot->linearHoriAdvance) / 65536.0f + (bold ? FromFixed(fixed / 24) : 0.0f);
        // FreeType's y grows upwards from the baseline and the box's grows downwards, so a top at
        // yMax = 640 becomes y = -10.
        m.box = Rect(FromFixed(box.xMin), -FromFixed(box.yMax), FromFixed(box.xMax - box.xMin),
                     FromFixed(box.yMax - box.yMin));
    }
    // A failed load is cached too, as default metrics, and is not tried again until the font is
    // reopened.
    metrics_[key] = m;
    return m;
}

float SdlFont::Kerning(char32_t left, char32_t right, float size) const {
    if (!face_ || !FT_HAS_KERNING(face_)) return 0;
    FT_Vector k;
    if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right),
                       FT_KERNING_UNSCALED, &k) != 0)
        return 0;
    // Unscaled kerning is in font units, independent of the face's current size: -128 units in an
    // em of 2048 at size 16 give -1 pixel.
    return static_cast<float>(k.x) * size / static_cast<float>(face_->units_per_EM);
}

float SdlFont::Ascent(float size) const {
    return face_ ? static_cast<float>(face_->ascender) * size / static_cast<float>(face_->units_per_EM)
                 : 0.8f * size;
}

float SdlFont::Descent(float size) const {
    // FreeType gives the descender as negative below the baseline; the sign is turned so that the
    // result is a positive distance.
    return face_ ? -static_cast<float>(face_->descender) * size / static_cast<float>(face_->units_per_EM)
                 : 0.2f * size;
}

float SdlFont::LineHeight(float size) const {
    return face_ ? static_cast<float>(face_->height) * size / static_cast<float>(face_->units_per_EM) : size;
}

// Empty results are cached as well, whether for a blank such as a space or a failure, so the
// texture target must be set before the first request.
GlyphImage SdlFont::Glyph(char32_t cp, int pixelSize, bool bold) {
    uint64_t key = Key(cp, static_cast<uint32_t>(pixelSize), bold);
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    GlyphImage image;
    if (renderer_ && LoadOutline(cp, static_cast<FT_F26Dot6>(pixelSize) * 64, bold, FT_LOAD_TARGET_LIGHT) &&
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        int x = 0, y = 0;
        Page* page = w > 0 && h > 0 ? Place(w, h, x, y) : nullptr;
        if (page) {
            for (int row = 0; row < h; ++row) {
                // Rows are pitch bytes apart, which may be more than the width, so they are copied
                // one by one.
                const uint8_t* src = bitmap.buffer + row * bitmap.pitch;
                std::copy(src, src + w, page->coverage.begin() + (y + row) * page->size + x);
            }
            SDL_Rect added{x, y, w, h};
            if (page->dirty.w == 0) {
                page->dirty = added;
            } else {
                SDL_UnionRect(&page->dirty, &added, &page->dirty);
            }
            // Pages are never resized or repacked, so these normalised coordinates stay valid as
            // long as the page does.
            const float scale = 1.0f / static_cast<float>(page->size);
            image.texture = page->id;
            image.uv = Rect(x * scale, y * scale, w * scale, h * scale);
            image.box = Rect(static_cast<float>(face_->glyph->bitmap_left),
                             static_cast<float>(-face_->glyph->bitmap_top), static_cast<float>(w),
                             static_cast<float>(h));
        }
    }
    images_[key] = image;
    return image;
}

// The returned pointer lasts only until the next page is added, since pages_ may then move its
// elements. Needs both the renderer and the texture loader to be set.
SdlFont::Page* SdlFont::AddPage(int size) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) {
        Log::Error("[Font] cannot make a glyph page: {0}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Glyphs are drawn at the size they were rasterised: smoothing only helps moved or scaled
    // characters, and the software renderer would stretch through a temporary surface for it.
    SDL_RendererInfo info;
    bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetTextureScaleMode(texture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    Page page;
    page.texture = texture;
    page.id = textures_->Register(texture);
    page.size = size;
    page.coverage.assign(static_cast<size_t>(size) * size, 0);
    page.dirty = SDL_Rect{0, 0, size, size};  // the first upload clears the whole page
    pages_.push_back(std::move(page));
    return &pages_.back();
}

// Fills shelves from left to right and top to bottom, trying only the newest page; space left in
// earlier pages is not revisited. The shelf must wrap before the height test, which then judges
// the row the glyph would really use. On a 512 page with shelfX = 500, a glyph 20 wide needs 522
// and moves to the next shelf.
SdlFont::Page* SdlFont::Place(int w, int h, int& x, int& y) {
    const int need = std::max(w, h) + 2 * kPadding;
    if (need > kLargestPage) return nullptr;
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    if (page && page->shelfX + w + 2 * kPadding > page->size) {  // next shelf
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    if (!page || page->shelfY + h + 2 * kPadding > page->size || need > page->size) {
        // A glyph larger than a usual page (a heading on a large window) gets a page its size.
        int size = kPageSize;
        while (size < need) size *= 2;
        page = AddPage(size);
        if (!page) return nullptr;
    }
    x = page->shelfX + kPadding;
    y = page->shelfY + kPadding;
    // One padding is added, not two, because neighbours share the gap: a glyph 10 wide at x = 1
    // leaves shelfX = 11, and the next starts at 12.
    page->shelfX += w + kPadding;
    page->shelfHeight = std::max(page->shelfHeight, h + kPadding);
    return page;
}

// Converts each dirty region to ARGB through one buffer reused for all bands and pages. A region
// 100 rows high goes up as bands of 64 and 36.
bool SdlFont::Upload() {
    std::vector<uint32_t> pixels;
    bool changed = false;
    for (Page& page : pages_) {
        if (page.dirty.w == 0) continue;
        changed = true;
        const SDL_Rect& r = page.dirty;
        // A band of rows at a time: a whole new page converted at once would need 4 MB more
        // for a moment, on top of the page itself.
        constexpr int kBandRows = 64;
        for (int top = r.y; top < r.y + r.h; top += kBandRows) {
            const int rows = std::min(kBandRows, r.y + r.h - top);
            pixels.resize(static_cast<size_t>(r.w) * rows);
            for (int row = 0; row < rows; ++row) {
                const uint8_t* src = page.coverage.data() + (top + row) * page.size + r.x;
                uint32_t* dst = pixels.data() + static_cast<size_t>(row) * r.w;
                // Coverage becomes alpha over constant white, so 0x80 gives 0x80FFFFFF; empty
                // pixels stay white too, which keeps filtered edges from darkening.
                for (int col = 0; col < r.w; ++col)
                    dst[col] = static_cast<uint32_t>(src[col]) << 24 | 0x00FFFFFFu;
            }
            const SDL_Rect band{r.x, top, r.w, rows};
            SDL_UpdateTexture(page.texture, &band, pixels.data(), r.w * 4);
        }
        // Cleared only after the last band, because r refers to this same rect.
        page.dirty = SDL_Rect{0, 0, 0, 0};
    }
    return changed;
}

}  // namespace engine
