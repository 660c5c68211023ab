#include "platform/text/RichText.h"

#include <array>
#include <cstdint>
#include <iterator>

#include <utf8.h>

#include "platform/text/Utf16.h"

namespace engine {

namespace {

struct NamedColorEntry {
    std::string_view name;
    std::uint32_t rgb;
};

// CSS values of the colour names markup may use.
constexpr std::array<NamedColorEntry, 23> kNamedColors{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x00008B}, {"fuchsia", 0xFF00FF},   {"gray", 0x808080},
    {"green", 0x008000},   {"grey", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool ParseColorValue(std::string_view value, Color& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return Color::FromHex(value, out);
    return RichText::NamedColor(value, out);
}

// Styling in force while scanning: the open colours (innermost last) and the depth of open <b> tags.
struct MarkupState {
    std::vector<Color> colors;
    int bold = 0;
};

// Applies the tag whose body (between '<' and '>') is given; false when it is not one we take, so it shows.
bool ApplyTag(std::string_view body, MarkupState& state) {
    if (body == "b") {
        ++state.bold;
        return true;
    }
    if (body == "/b") {
        if (state.bold == 0) return false;
        --state.bold;
        return true;
    }
    if (body == "/color") {
        if (state.colors.empty()) return false;
        state.colors.pop_back();
        return true;
    }
    constexpr std::string_view kColorTag = "color=";
    if (body.substr(0, kColorTag.size()) != kColorTag) return false;
    Color color;
    if (!ParseColorValue(body.substr(kColorTag.size()), color)) return false;
    state.colors.push_back(color);
    return true;
}

// Length in bytes of the tag starting at text[pos] == '<' if it is one we take (applying it), else 0.
// The search stops at the next '<', so a run of stray '<' is scanned once, not once per '<'.
std::size_t TryTag(std::string_view text, std::size_t pos, MarkupState& state) {
    std::size_t close = text.find_first_of("<>", pos + 1);
    if (close == std::string_view::npos || text[close] != '>') return 0;
    return ApplyTag(text.substr(pos + 1, close - pos - 1), state) ? close + 1 - pos : 0;
}

// Calls visit(const RichChar&) for each visible character in order.
template <typename Visit>
void Scan(std::string_view text, Visit&& visit) {
    MarkupState state;
    RichChar rc;
    int units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '<') {
            std::size_t tag = TryTag(text, pos, state);
            if (tag > 0) {
                // Tags we take are plain ASCII: one unit per byte.
                pos += tag;
                units += static_cast<int>(tag);
                continue;
            }
        }
        rc.sourceByte = static_cast<int>(pos);
        rc.utf16Index = units;
        rc.cp = Utf16::Next(text, pos);
        rc.hasColor = !state.colors.empty();
        rc.color = rc.hasColor ? state.colors.back() : Color();
        rc.bold = state.bold > 0;
        visit(rc);
        units += Utf16::Units(rc.cp);
    }
}

}  // namespace

std::vector<RichChar> RichText::Parse(std::string_view text) {
    std::vector<RichChar> out;
    Parse(text, out);
    return out;
}

void RichText::Parse(std::string_view text, std::vector<RichChar>& out) {
    out.clear();
    out.reserve(text.size());
    Scan(text, [&out](const RichChar& rc) { out.push_back(rc); });
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto sink = std::back_inserter(out);
    Scan(text,
         [&sink](const RichChar& rc) { utf8::unchecked::append(static_cast<std::uint32_t>(rc.cp), sink); });
    return out;
}

int RichText::VisibleUtf16Length(std::string_view text) {
    int units = 0;
    Scan(text, [&units](const RichChar& rc) { units += Utf16::Units(rc.cp); });
    return units;
}

bool RichText::NamedColor(std::string_view name, Color& out) {
    for (const NamedColorEntry& entry : kNamedColors) {
        if (!EqualsIgnoringCase(name, entry.name)) continue;
        out = Color(static_cast<float>((entry.rgb >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((entry.rgb >> 8) & 0xFF) / 255.0f,
                    static_cast<float>(entry.rgb & 0xFF) / 255.0f, 1.0f);
        return true;
    }
    return false;
}

}  // namespace engine
