/*
 * Converts colours between float RGB, hue/saturation/value and hex text. The HSV pair works in
 * sixths of the hue circle, one per ordering of the channels. Hex conversion passes through
 * Color32, so it is limited to byte precision.
 */
#include "platform/math/Color.h"

#include <cmath>

#include "platform/math/Color32.h"

namespace engine {

namespace {

int HexDigit(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Byte from two hex digits at text[i]; -1 if either is not a hex digit.
int HexByte(std::string_view text, size_t i) {
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1};
    if (!std::isfinite(h)) h = 0.0f;  // keeps the sector cast below defined
    // Subtracting the floor wraps negative hues too: h = -0.25 becomes 0.75, so h6 is 4.5, sector
    // 4 and f 0.5.
    float h6 = (h - std::floor(h)) * 6.0f;
    float sector = std::floor(h6);
    float f = h6 - sector;
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // A tiny negative hue can round up to exactly 1 and give sector 6; the modulo brings it back
    // to 0, which is red.
    switch (static_cast<int>(sector) % 6) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
    float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, and returning here avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths = 0;
    if (max == rgb.r)
        sixths = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    h = sixths / 6.0f;
    // Only the red branch can go negative, when blue exceeds green: (1, 0, 0.5) gives -0.5 sixths,
    // about -0.083, which wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
}

bool Color::FromHex(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    int bytes[4] = {0, 0, 0, 255};
    // Seven characters give three passes, so alpha keeps its preset 255; nine give four.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        bytes[i] = HexByte(text, i * 2 + 1);
        if (bytes[i] < 0) return false;
    }
    out = Color32(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                  static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]));
    return true;
}

// Alpha is dropped and no '#' is written, so FromHex does not accept the result as it stands.
std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Color32 c(*this);
    std::string s;
    for (uint8_t byte : {c.r, c.g, c.b}) {
        s += kDigits[byte >> 4];
        s += kDigits[byte & 15];
    }
    return s;
}

}  // namespace engine
