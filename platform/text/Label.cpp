/*
 * Turns a label's rich text into textured quads through a chain of cached steps. The setters only
 * raise a content version; the next query or draw parses, fits the font size and lays out, so
 * several changes in a row cost one layout. Drawing then fetches glyph images at the pixel size in
 * use, builds vertices and hands them to the draw list. Steps compare versions or a key with what
 * they last worked from, so a new input to one of them must raise a version or join its key.
 * Parsed characters, laid characters, quads and glyphs share one index.
 */
#include "platform/text/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Characters that advance the pen but leave no ink, so no quad is drawn for them.
bool IsBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000; }

// The flag marks empty bounds, not a zero size: the first point makes a rect of no width or height
// that must still count as a corner.
void Grow(Rect& bounds, bool& any, Vector2 p) {
    if (!any) {
        bounds = Rect(p, Vector2::zero());
        any = true;
        return;
    }
    bounds = Rect::MinMaxRect(std::min(bounds.xMin(), p.x), std::min(bounds.yMin(), p.y),
                              std::max(bounds.xMax(), p.x), std::max(bounds.yMax(), p.y));
}
}  // namespace

// Character colours set by index belong to the old text, so they go with it. Setting an equal text
// returns early and keeps both them and the layout.
void Label::setText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    parseDirty_ = true;
    colorOverrides_.clear();
    ++overridesVersion_;
    ContentChanged();
}

// Whether the ink stays inside the rect is unknown until the next layout, so the claim is
// withdrawn at once; ForceLayout decides it again.
void Label::ContentChanged() {
    ++contentVersion_;
    if (RectTransform* rt = rectTransform()) rt->SetInkInsideRect(false);
}

// As in the other setters, an equal value must not raise the version, or a caller setting it every
// frame would force a layout every frame.
void Label::setFontSize(float value) {
    if (value == style_.fontSize) return;
    style_.fontSize = value;
    ContentChanged();
}

void Label::setAlignment(TextAlign value) {
    if (value == style_.align) return;
    style_.align = value;
    ContentChanged();
}

void Label::setLineSpacing(float value) {
    if (value == style_.lineSpacing) return;
    style_.lineSpacing = value;
    ContentChanged();
}

void Label::setWrap(bool value) {
    if (value == style_.wrap) return;
    style_.wrap = value;
    ContentChanged();
}

void Label::setOverflow(Overflow value) {
    if (value == style_.overflow) return;
    style_.overflow = value;
    ContentChanged();
}

void Label::setBold(bool value) {
    if (value == style_.bold) return;
    style_.bold = value;
    ContentChanged();
}

void Label::setMinFontSize(float value) {
    if (value == minFontSize_) return;
    minFontSize_ = value;
    ContentChanged();
}

float Label::shownFontSize() const {
    ForceLayout();
    return laidStyle_.fontSize;
}

// Needs chars_ already parsed. A minimum of 0 or less, or one not below the set size, turns
// fitting off. Example: size 40, minimum 20, width 300 and a natural width of 410 give 40 * 300 /
// 410 = 29.27, floored to the half size 29; if that is still too wide, 28.5 is tried next.
float Label::FittedSize(float width, const FontMetrics& metrics) const {
    if (minFontSize_ <= 0 || minFontSize_ >= style_.fontSize || width <= 0) return style_.fontSize;
    TextStyle oneLine = style_;
    oneLine.wrap = false;
    const float natural = TextLayout::PreferredSize(chars_, oneLine, 0, metrics).x;
    if (natural <= width) return style_.fontSize;
    // Advances grow almost in proportion to the size: start from the proportional guess, then step
    // down by half sizes while hinting or kerning still leave the line too wide.
    oneLine.fontSize = std::max(minFontSize_, std::floor(style_.fontSize * width / natural * 2) / 2);
    // Stops at the minimum even if the line is still too wide there.
    while (oneLine.fontSize > minFontSize_ && TextLayout::PreferredSize(chars_, oneLine, 0, metrics).x > width)
        oneLine.fontSize = std::max(minFontSize_, oneLine.fontSize - 0.5f);
    return oneLine.fontSize;
}

// Ids count up and are not handed out again, so a stale id cannot remove a later modifier. No
// version is raised, as Populate checks the list itself on each draw.
int Label::AddVertexModifier(VertexModifier modifier) {
    int id = nextModifierId_++;
    modifiers_.emplace_back(id, std::move(modifier));
    return id;
}

void Label::RemoveVertexModifier(int id) {
    std::erase_if(modifiers_, [id](const auto& m) { return m.first == id; });
}

const FontMetrics& Label::Metrics() const { return Engine::current().host().fontMetrics(); }

void Label::ForceLayout() const {
    RectTransform* rt = rectTransform();
    Rect box = rt ? rt->rect() : Rect();
    const FontMetrics& metrics = Metrics();
    // The address of the metrics is compared too, so a host that switches to another font object
    // gets a new layout.
    if (laidContent_ == contentVersion_ && box.width == laidSize_.x && box.height == laidSize_.y &&
        laidMetrics_ == &metrics)
        return;
    // A change of style or box alone reuses the parsed characters. Parsing has to come before
    // FittedSize, which measures them.
    if (parseDirty_) {
        RichText::Parse(text_, chars_);
        parseDirty_ = false;
    }
    // The fitted size goes into a copy: written to style_, it would keep a shrunk label from
    // growing back when its rect widens.
    laidStyle_ = style_;
    laidStyle_.fontSize = FittedSize(box.width, metrics);
    TextLayout::Layout(chars_, laidStyle_, box.size(), metrics, layout_);
    laidContent_ = contentVersion_;
    laidSize_ = box.size();
    laidMetrics_ = &metrics;
    ++layoutCount_;
    ++layoutVersion_;

    // Box space (origin top-left, y down) to local space (y up).
    quads_.resize(layout_.chars.size());
    bool any = false;
    for (size_t i = 0; i < quads_.size(); ++i) {
        const LaidChar& lc = layout_.chars[i];
        CharQuad& q = quads_[i];
        q.visible = lc.visible;
        q.cp = chars_[i].cp;
        q.utf16Index = chars_[i].utf16Index;
        q.line = lc.line;
        // The layout measures down from the top edge: in a box from y = -20 with height 40 the top
        // is 20, so a laid y of 5 becomes 15.
        for (int k = 0; k < 4; ++k) q.corners[k] = {box.x + lc.corners[k].x, box.yMax() - lc.corners[k].y};
        if (q.visible && !IsBlank(q.cp)) {
            // Two opposite corners are enough for an upright box. Blanks are left out, so a space
            // beyond the rect does not count as ink.
            Grow(textBounds_, any, q.corners[0]);
            Grow(textBounds_, any, q.corners[2]);
        }
    }
    if (!any) textBounds_ = Rect();
    if (rt) {
        rt->SetInkInsideRect(!any || (textBounds_.xMin() >= box.xMin() && textBounds_.xMax() <= box.xMax() &&
                                      textBounds_.yMin() >= box.yMin() && textBounds_.yMax() <= box.yMax()));
    }
}

int Label::characterCount() const {
    ForceLayout();
    return static_cast<int>(quads_.size());
}

int Label::lineCount() const {
    ForceLayout();
    return static_cast<int>(layout_.lines.size());
}

// The caller checks the index and brings the layout up to date. An override wins outright and is
// not faded by the label's alpha here; a span of alpha 0.5 in a label of alpha 0.5 gives 0.25.
Color Label::ColorOf(int index) const {
    size_t i = static_cast<size_t>(index);
    if (i < colorOverrides_.size() && colorOverrides_[i]) return *colorOverrides_[i];
    if (!chars_[i].hasColor) return color;
    Color c = chars_[i].color;
    c.a *= color.a;  // fading the label fades its coloured spans too
    return c;
}

// An index out of range gives a default quad: not visible, on line -1. The colour is filled in
// here because colours change without a new layout.
CharQuad Label::CharacterInfo(int index) const {
    ForceLayout();
    if (index < 0 || index >= static_cast<int>(quads_.size())) return {};
    CharQuad q = quads_[static_cast<size_t>(index)];
    q.color = ColorOf(index);
    return q;
}

void Label::SetCharacterColor(int index, Color value) {
    ForceLayout();
    if (index < 0 || index >= static_cast<int>(quads_.size())) return;
    // Entries added by the resize are empty, so ColorOf falls through to the text's own colour for
    // them.
    if (colorOverrides_.size() < quads_.size()) colorOverrides_.resize(quads_.size());
    colorOverrides_[static_cast<size_t>(index)] = value;
    ++overridesVersion_;
}

// Measured with style_, so this is the width at the size set, not the fitted one. ForceLayout is
// needed here for the parsed characters.
float Label::preferredWidth() const {
    if (prefWidthVersion_ != contentVersion_) {
        ForceLayout();
        prefWidth_ = TextLayout::PreferredSize(chars_, style_, 0, Metrics()).x;
        prefWidthVersion_ = contentVersion_;
    }
    return prefWidth_;
}

// Height depends on where lines break, so the rect's width is part of the cache key as well.
float Label::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    if (prefHeightVersion_ != contentVersion_ || prefHeightWidth_ != width) {
        ForceLayout();
        prefHeight_ = TextLayout::PreferredSize(chars_, style_, width, Metrics()).y;
        prefHeightVersion_ = contentVersion_;
        prefHeightWidth_ = width;
    }
    return prefHeight_;
}

Vector2 Label::GetPreferredValues(float maxWidth) const {
    ForceLayout();
    return TextLayout::PreferredSize(chars_, style_, maxWidth, Metrics());
}

Rect Label::LocalBounds() const {
    ForceLayout();
    Rect r = rectTransform() ? rectTransform()->rect() : Rect();
    if (textBounds_.width <= 0 && textBounds_.height <= 0) return r;
    return Rect::MinMaxRect(std::min(r.xMin(), textBounds_.xMin()), std::min(r.yMin(), textBounds_.yMin()),
                            std::max(r.xMax(), textBounds_.xMax()), std::max(r.yMax(), textBounds_.yMax()));
}

// Expects a current layout. At font size 20 with 40-pixel glyphs a pixel is 0.5 units, so a glyph
// box 12 pixels wide spans 6 units.
void Label::EnsureGlyphs(GlyphSource& source, int pixelSize) const {
    if (glyphVersion_ == layoutVersion_ && glyphPixelSize_ == pixelSize && glyphSource_ == &source) return;
    glyphVersion_ = layoutVersion_;
    glyphPixelSize_ = pixelSize;
    glyphSource_ = &source;
    // Characters skipped below keep an empty image, whose zero-sized box makes BuildVertices pass
    // over them.
    glyphs_.assign(quads_.size(), GlyphImage());
    glyphCorners_.assign(quads_.size() * 4, Vector2());
    Rect box = rectTransform() ? rectTransform()->rect() : Rect();
    // Glyph pixels back to local units, so the drawn glyph lands where the layout put its box.
    float unitsPerPixel = laidStyle_.fontSize / static_cast<float>(pixelSize);
    const FontMetrics& metrics = Metrics();
    for (size_t i = 0; i < quads_.size(); ++i) {
        const LaidChar& lc = layout_.chars[i];
        if (!lc.visible || lc.line < 0 || IsBlank(chars_[i].cp)) continue;
        GlyphImage g = source.Glyph(chars_[i].cp, pixelSize, lc.bold);
        glyphs_[i] = g;
        // Recovers the pen from the laid box by taking off the box's own left offset, which must
        // be asked for at the laid size.
        float penX = lc.corners[1].x - metrics.Glyph(chars_[i].cp, laidStyle_.fontSize, lc.bold).box.xMin();
        float baseline = layout_.lines[static_cast<size_t>(lc.line)].baseline;
        float left = penX + g.box.xMin() * unitsPerPixel, right = penX + g.box.xMax() * unitsPerPixel;
        float top = baseline + g.box.yMin() * unitsPerPixel, bottom = baseline + g.box.yMax() * unitsPerPixel;
        Vector2* c = &glyphCorners_[i * 4];
        c[0] = {box.x + left, box.yMax() - bottom};
        c[1] = {box.x + left, box.yMax() - top};
        c[2] = {box.x + right, box.yMax() - top};
        c[3] = {box.x + right, box.yMax() - bottom};
    }
}

// Floats are compared exactly: a tiny difference costs one rebuild, while a tolerance would leave
// small moves undrawn.
bool Label::DrawKey::SameAs(const DrawKey& o) const {
    const ScreenTransform& a = toScreen;
    const ScreenTransform& b = o.toScreen;
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty &&
           alpha == o.alpha && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
           color.a == o.color.a && maxVisible == o.maxVisible && layoutVersion == o.layoutVersion &&
           glyphVersion == o.glyphVersion && pixelSize == o.pixelSize &&
           overridesVersion == o.overridesVersion && source == o.source;
}

void Label::Populate(DrawList& list, const DrawContext& ctx) {
    ForceLayout();
    GlyphSource* source = Engine::current().host().glyphSource();
    int pixelSize = 0;
    if (source) {
        // Size 24 at canvas scale 1.5 gives 36 pixels. The lower limit of 1 matters because
        // EnsureGlyphs divides by it.
        pixelSize = std::max(1, static_cast<int>(std::lround(laidStyle_.fontSize * ctx.canvasScale)));
        EnsureGlyphs(*source, pixelSize);
    }
    bool modified = vertexModifier || !modifiers_.empty();
    // Built after EnsureGlyphs, which may have just changed glyphVersion_.
    DrawKey key{ctx.toScreen,   ctx.alpha,
                color,          maxVisibleCharacters,
                layoutVersion_, source ? glyphVersion_ : -1,
                pixelSize,      overridesVersion_,
                source};
    // Effects and materials may change every frame without telling: those labels rebuild each time.
    bool reusable = !modified && !material;
    if (!reusable || !drawnValid_ || !key.SameAs(drawnKey_)) {
        BuildVertices(ctx, source != nullptr, modified);
        drawnKey_ = key;
        // A build with effects is not marked valid, so taking the last modifier off forces a plain
        // rebuild even when the key is the same.
        drawnValid_ = reusable;
    }
    int id = gameObject()->GetInstanceID();
    size_t quads = drawnTextures_.size();
    // Textures 5, 5, 7 give two calls, of two quads and one. Text order is kept, and reused
    // vertices still get the current clip.
    for (size_t first = 0; first < quads;) {
        size_t end = first + 1;
        while (end < quads && drawnTextures_[end] == drawnTextures_[first]) ++end;
        list.AddQuads(drawnTextures_[first], &drawnVertices_[first * 4], static_cast<int>(end - first), id,
                      ctx.clip);
        first = end;
    }
}

void Label::BuildVertices(const DrawContext& ctx, bool withGlyphs, bool modified) {
    drawnVertices_.clear();
    drawnTextures_.clear();
    size_t count = quads_.size();
    // A negative limit shows everything. Spaces and line breaks use up the limit too, since it
    // counts parsed characters.
    if (maxVisibleCharacters >= 0) count = std::min(count, static_cast<size_t>(maxVisibleCharacters));
    if (count == 0) return;

    const std::vector<CharQuad>* quads = &quads_;
    if (modified) {
        // Modifiers work on a fresh copy, so their changes do not pile up from draw to draw. They
        // are given the characters past the visible limit as well.
        frame_ = quads_;
        for (size_t i = 0; i < frame_.size(); ++i) frame_[i].color = ColorOf(static_cast<int>(i));
        if (vertexModifier) vertexModifier(*this, frame_);
        for (size_t m = 0; m < modifiers_.size(); ++m) {
            VertexModifier call = modifiers_[m].second;  // a modifier may remove itself
            call(*this, frame_);
        }
        quads = &frame_;
        // Guards against a modifier that shortened the list; quads it appended are not drawn, as
        // they have no character or glyph at their index.
        count = std::min(count, frame_.size());
    }

    // Neighbouring characters mostly share a colour: convert to bytes only when it changes.
    Color lastShaded(-1, -1, -1, -1);
    Color32 bytes;
    static const Vector2 kBoxUv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    drawnVertices_.reserve(count * 4);
    drawnTextures_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const CharQuad& q = (*quads)[i];
        if (!q.visible || IsBlank(chars_[i].cp)) continue;
        Color shaded = Shade(modified ? q.color : ColorOf(static_cast<int>(i)), ctx);
        if (shaded.a <= 0) continue;
        // The starting alpha of -1 cannot match a colour that got past the check above, so the
        // first drawn character is converted.
        if (shaded.r != lastShaded.r || shaded.g != lastShaded.g || shaded.b != lastShaded.b ||
            shaded.a != lastShaded.a) {
            lastShaded = shaded;
            bytes = shaded;
        }
        if (withGlyphs) {
            const GlyphImage& g = glyphs_[i];
            if (g.box.width <= 0 || g.box.height <= 0) continue;
            // The glyph follows whatever the modifiers did to the layout box.
            const Vector2* laid = quads_[i].corners;
            const Vector2* glyph = &glyphCorners_[i * 4];
            // Texture y runs down while the corners run up, so the bottom corners take yMax.
            const Vector2 uv[4] = {{g.uv.xMin(), g.uv.yMax()},
                                   {g.uv.xMin(), g.uv.yMin()},
                                   {g.uv.xMax(), g.uv.yMin()},
                                   {g.uv.xMax(), g.uv.yMax()}};
            // Each corner moves by as much as its layout corner did: a box corner raised by 3
            // units raises the glyph's corner by 3.
            for (int k = 0; k < 4; ++k)
                drawnVertices_.push_back(
                    {ctx.toScreen.Apply(glyph[k] + (q.corners[k] - laid[k])), bytes, uv[k]});
            drawnTextures_.push_back(g.texture);
        } else {
            for (int k = 0; k < 4; ++k)
                drawnVertices_.push_back({ctx.toScreen.Apply(q.corners[k]), bytes, kBoxUv[k]});
            // Without glyphs the layout box itself is drawn, with texture 0. Either branch adds
            // one texture per four vertices, since Populate finds a quad's vertices at its index
            // times 4.
            drawnTextures_.push_back(0);
        }
    }
}

}  // namespace engine
