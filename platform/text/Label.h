#pragma once
// A graphic that shows rich text. It lays the text out only when the text, its style or its
// rect's size changed; each frame it draws the laid-out characters, through the vertex modifiers
// (text effects) applied to a fresh copy so their offsets never build up.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/ScreenTransform.h"
#include "platform/text/CharQuad.h"
#include "platform/text/GlyphSource.h"
#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Label : public Graphic {
public:
    using VertexModifier = std::function<void(Label&, std::vector<CharQuad>&)>;

    // The text exactly as set: reading it back gives the same bytes.
    const std::string& text() const { return text_; }
    void setText(std::string value);
    float fontSize() const { return style_.fontSize; }
    void setFontSize(float value);
    TextAlign alignment() const { return style_.align; }
    void setAlignment(TextAlign value);
    // Extra space between lines, in font-size units.
    float lineSpacing() const { return style_.lineSpacing; }
    void setLineSpacing(float value);
    bool wrap() const { return style_.wrap; }
    void setWrap(bool value);
    Overflow overflow() const { return style_.overflow; }
    void setOverflow(Overflow value);
    bool bold() const { return style_.bold; }
    void setBold(bool value);
    // Above 0, a line wider than the box is set smaller, down to this size, so that a caption
    // keeps to one line inside its box rather than wrapping; 0 always keeps fontSize().
    float minFontSize() const { return minFontSize_; }
    void setMinFontSize(float value);
    // The size the text is laid out and drawn at: fontSize(), or less when shrunk to its box.
    float shownFontSize() const;

    // Characters with an index at or past this are not drawn (-1: all); the typing effect counts it up.
    int maxVisibleCharacters = -1;
    // Called each frame with a copy of the laid-out quads (same count; do not resize), before drawing.
    VertexModifier vertexModifier;
    // More modifiers, run after vertexModifier in the order added; the id removes one.
    int AddVertexModifier(VertexModifier modifier);
    void RemoveVertexModifier(int id);

    // Widest line with no width limit.
    float preferredWidth() const;
    // Height when wrapped to the rect's current width.
    float preferredHeight() const;
    // Widest line and height with lines wrapped at maxWidth (<= 0: no limit).
    Vector2 GetPreferredValues(float maxWidth) const;

    // Laid-out characters (a line break counts); lays out first when something changed.
    int characterCount() const;
    // The character's quad and colour as laid out (no vertex modifier), or an invisible one out of range.
    CharQuad CharacterInfo(int index) const;
    int lineCount() const;
    // Colours one character until the text changes (a read line's colour).
    void SetCharacterColor(int index, Color value);
    // Lays out now if the text, its style or the rect's size changed.
    void ForceLayout() const;
    // How many times the text was laid out (it should not happen every frame).
    int layoutCount() const { return layoutCount_; }

    Rect LocalBounds() const override;
    void Populate(DrawList& list, const DrawContext& ctx) override;

private:
    // The text or its style changed: lay out again, and the rect no longer vouches for the ink.
    void ContentChanged();
    const FontMetrics& Metrics() const;
    // The largest size from fontSize() down to minFontSize_ at which every line fits `width`.
    float FittedSize(float width, const FontMetrics& metrics) const;
    Color ColorOf(int index) const;
    void EnsureGlyphs(GlyphSource& source, int pixelSize) const;
    void BuildVertices(const DrawContext& ctx, bool withGlyphs, bool modified);

    // Everything the screen-space vertices depend on besides the layout: when it matches the last
    // frame's (and no modifier or material is involved), last frame's vertices are reused.
    struct DrawKey {
        ScreenTransform toScreen;
        float alpha = -1;
        Color color;
        int maxVisible = 0;
        int layoutVersion = -1;
        int glyphVersion = -1;
        int pixelSize = 0;
        int overridesVersion = 0;
        const GlyphSource* source = nullptr;
        bool SameAs(const DrawKey& o) const;
    };

    // Read by every frame's layout check, so kept together. contentVersion_ counts text and style changes.
    int contentVersion_ = 0;
    mutable int laidContent_ = -1;
    mutable Vector2 laidSize_;
    mutable const void* laidMetrics_ = nullptr;
    mutable Rect textBounds_;
    std::string text_;
    TextStyle style_;
    float minFontSize_ = 0;
    // style_ as last laid out: its size is the one shrunk to the box.
    mutable TextStyle laidStyle_;
    std::vector<std::pair<int, VertexModifier>> modifiers_;
    int nextModifierId_ = 1;
    std::vector<std::optional<Color>> colorOverrides_;

    // Layout caches, rebuilt on demand from const readers.
    mutable std::vector<RichChar> chars_;
    mutable TextLayoutResult layout_;
    mutable std::vector<CharQuad> quads_;
    mutable bool parseDirty_ = true;
    mutable int layoutCount_ = 0;
    mutable int layoutVersion_ = 0;
    // Glyph images for the desktop host, per character, at glyphPixelSize_.
    mutable std::vector<GlyphImage> glyphs_;
    mutable std::vector<Vector2> glyphCorners_;  // four local corners per character
    mutable int glyphPixelSize_ = 0;
    mutable int glyphVersion_ = -1;
    mutable const GlyphSource* glyphSource_ = nullptr;
    // Preferred-size caches: no limit, and at the width last asked.
    mutable int prefWidthVersion_ = -1;
    mutable float prefWidth_ = 0;
    mutable int prefHeightVersion_ = -1;
    mutable float prefHeightWidth_ = 0;
    mutable float prefHeight_ = 0;
    int overridesVersion_ = 0;
    // Scratch copy handed to the vertex modifiers each frame.
    std::vector<CharQuad> frame_;
    // Last drawn screen-space quads (four vertices each) and the texture of each.
    std::vector<DrawVertex> drawnVertices_;
    std::vector<TextureId> drawnTextures_;
    DrawKey drawnKey_;
    bool drawnValid_ = false;
};

}  // namespace engine
