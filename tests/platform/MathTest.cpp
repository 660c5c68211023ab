// Tests of the engine math: the shared rounding helper, noise, rotations, colours and curves.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
namespace {

// NaN compares unequal to everything, itself included, so a test that expects NaN back has to ask
// std::isnan. EXPECT_EQ would fail even on the right answer.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares each component against an absolute tolerance, because rotations leave tiny residues
// where the exact answer is 0. A failure is reported at a line inside this helper, so callers that
// loop over cases add a SCOPED_TRACE to name the case.
void ExpectNear(Vector3 expected, Vector3 actual, float tol = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// ---- Rounding ----

struct FloatRound {
    // The field is a float so that the call in the loop picks the float overload of RoundToInt.
    // DoubleRound does the same for the double overload.
    float in;
    int out;
};

TEST(MathfRound, RoundToIntFloatIsHalfEvenAndSaturates) {
    // 0.49999997f is the largest float below 0.5. Adding 0.5 and flooring would give 1, since the
    // float sum rounds up to 1.0. In the same way 8388609 + 0.5 would become 8388610. The row
    // -2147483904 is the first float below -2^31, so it is the nearest input that must saturate
    // downwards.
    const FloatRound cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49999997f, 0},
        {0.50000006f, 1},
        {-0.50000006f, -1},
        {2.4f, 2},
        {-2.6f, -3},
        {8388609.0f, 8388609},        // odd integer where float spacing is 1: no fraction to round
        {2147483520.0f, 2147483520},  // largest float below 2^31
        {2147483648.0f, INT_MAX},
        {-2147483648.0f, INT_MIN},
        {-2147483904.0f, INT_MIN},
        {1e20f, INT_MAX},
        {-1e20f, INT_MIN},
        {kInf, INT_MAX},
        {-kInf, INT_MIN},
        {kNaN, 0},
    };
    // All rows fail at this one line, so the input is streamed to tell them apart.
    for (const auto& c : cases) EXPECT_EQ(c.out, Mathf::RoundToInt(c.in)) << "input " << c.in;
}

struct DoubleRound {
    double in;
    int out;
};

TEST(MathfRound, RoundToIntDoubleIsHalfEvenAndSaturatesAtTheIntEdges) {
    // These inputs need double precision. As a float, 0.5000000000000001 would collapse to 0.5 and
    // round to 0, and 2147483646.5 would become 2^31. The upper edge turns on the tie:
    // 2147483647.4 rounds down to INT_MAX, while 2147483647.5 goes to the even 2147483648, one
    // past the range, and has to be held.
    const DoubleRound cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {0.5000000000000001, 1},
        {2147483646.5, 2147483646},
        {2147483647.4, INT_MAX},
        {2147483647.5, INT_MAX},   // 2^31 saturates
        {-2147483648.5, INT_MIN},  // ties to the even -2^31, still in range
        {-2147483648.6, INT_MIN},
        {-2147483649.0, INT_MIN},
        {1e300, INT_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, Mathf::RoundToInt(c.in)) << "input " << c.in;
}

// Authored numbers near the int limit are held there, never wrapped.
TEST(MathfRound, TruncationAndSumsSaturate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Truncation drops the fraction towards zero, so -11.99 gives -11 where a floor would give
    // -12.
    EXPECT_EQ(Mathf::TruncToInt(11.99f), 11);
    EXPECT_EQ(Mathf::TruncToInt(-11.99f), -11);
    // 2.4e9 lies above INT_MAX (2147483647). A bare cast of such a float to int is undefined
    // behaviour in C++, so the limit has to be checked before converting.
    EXPECT_EQ(Mathf::TruncToInt(2.4e9f), INT_MAX);
    EXPECT_EQ(Mathf::TruncToInt(-2.4e9f), INT_MIN);
    EXPECT_EQ(Mathf::TruncToInt(nan), 0);
    // The true sum is 4 past INT_MAX. Signed overflow is undefined, so the helper can't add in int
    // first and look at the result afterwards.
    EXPECT_EQ(Mathf::AddSaturated(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(Mathf::AddSaturated(INT_MIN + 1, -5), INT_MIN);
    EXPECT_EQ(Mathf::AddSaturated(2, 3), 5);
    // The true difference is 2^31, one more than INT_MAX. Subtraction can't be written as
    // AddSaturated(a, -b), because -INT_MIN itself doesn't fit in an int.
    EXPECT_EQ(Mathf::SubtractSaturated(0, INT_MIN), INT_MAX);
    EXPECT_EQ(Mathf::SubtractSaturated(INT_MIN, 1), INT_MIN);
    EXPECT_EQ(Mathf::SubtractSaturated(5, 3), 2);
}

TEST(MathfRound, RoundFloorCeilStayConsistent) {
    // Round follows the same half-to-even rule as RoundToInt: 2.5 goes down to 2 and 3.5 up to 4.
    EXPECT_EQ(2.0f, Mathf::Round(2.5f));
    EXPECT_EQ(4.0f, Mathf::Round(3.5f));
    EXPECT_EQ(-2.0f, Mathf::Round(-2.5f));
    // A float result has no int limit, so 1e20 comes back unchanged and NaN stays NaN, where
    // RoundToInt gives INT_MAX and 0.
    EXPECT_EQ(1e20f, Mathf::Round(1e20f));
    EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
    // Floor and ceiling part on a negative fraction: -0.5 goes down to -1 and up to 0. Past the
    // int range both are held at the limits.
    EXPECT_EQ(-1, Mathf::FloorToInt(-0.5f));
    EXPECT_EQ(0, Mathf::CeilToInt(-0.5f));
    EXPECT_EQ(INT_MAX, Mathf::FloorToInt(1e20f));
    EXPECT_EQ(INT_MIN, Mathf::CeilToInt(-kInf));
}

// ---- Scalar helpers ----

TEST(Mathf, InterpolationAndWrapping) {
    // Lerp clamps t = 2 to 1 and stops at 10, while the unclamped form carries on to 0 + 10 * 2 =
    // 20.
    EXPECT_EQ(10.0f, Mathf::Lerp(0, 10, 2));
    EXPECT_EQ(20.0f, Mathf::LerpUnclamped(0, 10, 2));
    // (11 - 10) / (14 - 10) = 0.25, which a float holds exactly, so an exact comparison is fine.
    EXPECT_EQ(0.25f, Mathf::InverseLerp(10, 14, 11));
    // An empty range would divide by zero; the result is 0 whatever the value is.
    EXPECT_EQ(0.0f, Mathf::InverseLerp(3, 3, 5));
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625. The ease curve further down is expected
    // to give the same number.
    EXPECT_FLOAT_EQ(0.15625f, Mathf::SmoothStep(0, 1, 0.25f));
    EXPECT_EQ(1.0f, Mathf::SmoothStep(0, 1, 7));
    // Zero counts as positive, so Sign never returns 0 here and callers can multiply by it without
    // losing the value.
    EXPECT_EQ(1.0f, Mathf::Sign(0));
    EXPECT_EQ(-1.0f, Mathf::Sign(-0.1f));
    // The remaining distance of 2 is shorter than the step of 5, so the result lands on the target
    // and doesn't overshoot. In the next line the step is a magnitude: moving down towards -3
    // takes 1 to 0.5.
    EXPECT_EQ(3.0f, Mathf::MoveTowards(1, 3, 5));
    EXPECT_EQ(0.5f, Mathf::MoveTowards(1, -3, 0.5f));
    // The result lies in 0 to 2 for negative input too, where std::fmod would keep the sign and
    // give -0.5.
    EXPECT_FLOAT_EQ(1.5f, Mathf::Repeat(-0.5f, 2));
    EXPECT_FLOAT_EQ(0.5f, Mathf::Repeat(4.5f, 2));
    // The second stretch of length 2 runs backwards: 2.5 is 0.5 past the turn, giving 2 - 0.5 =
    // 1.5, and 3.5 gives 0.5.
    EXPECT_FLOAT_EQ(1.5f, Mathf::PingPong(2.5f, 2));
    EXPECT_FLOAT_EQ(0.5f, Mathf::PingPong(3.5f, 2));
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

// ---- Perlin noise ----

TEST(MathfPerlin, StaysInRangeVariesAndIsDeterministic) {
    // The extremes start at the wrong ends of the range, so the first samples replace them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The grid runs from about -17 to 17.4 in x and -23 to 34.9 in y, so it covers
            // negative coordinates and the change of sign.
            float x = i * 0.173f - 17.0f, y = j * 0.291f - 23.0f;
            float v = Mathf::PerlinNoise(x, y);
            // ASSERT stops at the first bad sample; EXPECT could print up to 40,000 failures.
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            ASSERT_EQ(v, Mathf::PerlinNoise(x, y));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // A constant function would pass the range and repeat checks, so the samples must also spread
    // over at least the middle half of the range.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // These coordinates have no usable fraction or don't fit an int: at 1e7 neighbouring floats
    // are 1 apart, and infinity minus its own floor is NaN. The check below is also false for a
    // NaN result.
    for (float far : {1e7f, -1e7f, 3e38f, kInf, kNaN}) {
        float v = Mathf::PerlinNoise(far, far * 0.5f);
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << far;
    }
}

TEST(MathfPerlin, IsContinuousAcrossCells) {
    // A change below 0.01 over a step of 0.001 allows a slope of about 10 and no jump. At i = 909,
    // y is 2.9999 and y + step is 3.0009, so that pair stands on either side of a whole number.
    const float step = 1e-3f;
    for (int i = 0; i < 4000; ++i) {
        float x = -5.0f + i * 0.0025f;  // crosses several lattice lines
        float y = 2.0f + i * 0.0011f;
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + step, y) - Mathf::PerlinNoise(x, y)), 0.01f) << x;
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x, y + step) - Mathf::PerlinNoise(x, y)), 0.01f) << y;
    }
}

// ---- Vectors and rects ----

TEST(MathVector, MovementHelpers) {
    // A 3-4-5 triangle: the target is exactly 5 away, so a step of 5 arrives and a step of 1
    // reaches (3/5, 4/5).
    Vector2 target(3, 4);
    EXPECT_EQ(target, Vector2::MoveTowards(Vector2::zero(), target, 5.0f));
    EXPECT_EQ(Vector2(0.6f, 0.8f), Vector2::MoveTowards(Vector2::zero(), target, 1.0f));
    EXPECT_EQ(target, Vector2::Lerp(Vector2::zero(), target, 3.0f));
    // A vector this short has no reliable direction, so it normalises to zero and isn't blown up
    // to unit length.
    EXPECT_EQ(Vector2::zero(), Vector2(1e-7f, 0).normalized());
    EXPECT_FLOAT_EQ(5.0f, Vector2::Distance(Vector2::zero(), target));
    Vector3 lifted = target;  // z = 0
    EXPECT_EQ(Vector3(3, 4, 0), lifted);
    // forward() only adds to z, and xy() drops z again.
    EXPECT_EQ(target, (lifted + Vector3::forward()).xy());
    EXPECT_EQ(Vector3::forward(), Vector3::Cross(Vector3::right(), Vector3::up()));
    // Vector comparison must still tell 1e-4 apart, however much rounding it forgives.
    EXPECT_NE(Vector2(0, 0), Vector2(0, 1e-4f));
}

TEST(MathRect, ContainsIncludesMinExcludesMax) {
    // Leaving out the maximum edges means that a point on the border of two adjoining rects
    // belongs to just one of them. (10, 2) lies on the right edge and (5, 5) on the top one, so
    // both are outside.
    Rect r = Rect::MinMaxRect(0, 0, 10, 5);
    struct Case {
        Vector2 p;
        bool in;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{9.99f, 4.99f}, true}, {{10, 2}, false}, {{5, 5}, false}, {{-0.01f, 2}, false}};
    for (const auto& c : cases) EXPECT_EQ(c.in, r.Contains(c.p)) << c.p.x << "," << c.p.y;
    EXPECT_EQ(Vector2(5, 2.5f), r.center());
    // The arguments are x, y, width and height: this rect spans 9 to 14 by 4 to 9 and shares the
    // corner 9 to 10 by 4 to 5.
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edges only
}

// ---- Quaternions ----

TEST(MathQuaternion, EulerRotatesZThenXThenY) {
    struct Case {
        Vector3 euler, in, out;
    };
    // The two combined rows settle the order. With x applied first, {90, 0, 90} would leave (1, 0,
    // 0) alone and then turn it to (0, 1, 0), not to the expected (0, 0, 1).
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z first takes x to y, then x takes y to z
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // y after z leaves the new y alone
        {{0, 0, -90}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(c.out, Quaternion::Euler(c.euler) * c.in);
    }
    // In a product the rightmost factor acts first, so this reads z by 30, x by 10, then y by 20,
    // although Euler takes its arguments as x, y, z.
    Quaternion composed = Quaternion::AngleAxis(20, Vector3::up()) *
                          Quaternion::AngleAxis(10, Vector3::right()) *
                          Quaternion::AngleAxis(30, Vector3::forward());
    EXPECT_EQ(composed, Quaternion::Euler(10, 20, 30));
}

TEST(MathQuaternion, ProductInverseAndAngle) {
    EXPECT_EQ(Quaternion::Euler(0, 0, 90), Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 0, 60));
    Quaternion q = Quaternion::Euler(15, 40, 75);
    EXPECT_EQ(Quaternion::identity(), q * Quaternion::Inverse(q));
    ExpectNear({1, 2, 3}, Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)));
    // Negating all four components describes the same rotation, so equality has to accept both
    // signs.
    Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_EQ(q, negated);
    // One degree gives a dot product of cos(0.5 degrees), about 0.99996, so the tolerance in the
    // comparison must be tighter than 4e-5.
    EXPECT_NE(Quaternion::identity(), Quaternion::Euler(0, 0, 1));
    EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 1e-3f);
    // Exactly 0 is expected. A dot product one rounding step below 1 would come out of acos as a
    // few hundredths of a degree, so near-equal inputs have to be snapped to 0.
    EXPECT_EQ(0.0f, Quaternion::Angle(q, negated));
    // A zero axis gives no direction to turn about; the answer is no rotation, not NaN.
    EXPECT_EQ(Quaternion::identity(), Quaternion::AngleAxis(45, Vector3::zero()));
}

TEST(MathQuaternion, EulerAnglesRoundTripInRange) {
    // With x at 90 or 270 degrees, the y and z turns act about the same line and only their
    // combination can be recovered. That is why the loop compares rotations, not the three angles.
    const Vector3 cases[] = {{0, 0, 270},    {10, 20, 30}, {-30, 200, 5},
                             {80, 300, 170}, {90, 30, 0},  {270, 10, 20}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            // The end is exclusive. Adding 360 to a tiny negative angle such as -1e-6 rounds to
            // 360.0f, which has to be brought back to 0.
            EXPECT_LT(a, 360.0f);
        }
        Quaternion again = Quaternion::Euler(back);
        // The absolute value accepts either sign of the quaternion. The bound lets the two
        // rotations differ by about half a degree.
        EXPECT_LT(1.0f - std::fabs(Quaternion::Dot(q, again)), 1e-5f);
    }
    ExpectNear({0, 0, 270}, Quaternion::Euler(0, 0, -90).eulerAngles(), 1e-3f);
    ExpectNear({10, 20, 30}, Quaternion::Euler(10, 20, 30).eulerAngles(), 1e-3f);
}

TEST(MathQuaternion, SlerpTakesTheShortArcAndClamps) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 0, 90);
    EXPECT_EQ(Quaternion::Euler(0, 0, 45), Quaternion::Slerp(a, b, 0.5f));
    // The negated end is the same rotation, but its dot product with the start is negative.
    // Without flipping the sign, the halfway point would lie on the long way round, at -135
    // degrees and not 45.
    EXPECT_EQ(Quaternion::Euler(0, 0, 45), Quaternion::Slerp(a, Quaternion(-b.x, -b.y, -b.z, -b.w), 0.5f));
    // From 350 to 10 is 20 degrees through 0, so the middle is 0 and not 180.
    EXPECT_EQ(Quaternion::identity(),
              Quaternion::Slerp(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10), 0.5f));
    EXPECT_EQ(b, Quaternion::Slerp(a, b, 2.0f));
    EXPECT_EQ(Quaternion::Euler(0, 0, 180), Quaternion::SlerpUnclamped(a, b, 2.0f));
    // Slerp divides by the sine of the angle between its ends, which is almost zero here.
    Quaternion near = Quaternion::Euler(0, 0, 0.01f);  // nearly parallel: must stay finite and unit length
    Quaternion mid = Quaternion::Slerp(a, near, 0.5f);
    EXPECT_NEAR(1.0f, Quaternion::Dot(mid, mid), 1e-6f);
    EXPECT_NEAR(0.005f, mid.eulerAngles().z, 1e-3f);
}

// ---- Colours ----

TEST(MathColor, FromHexParsesBothFormsAndRejectsTheRest) {
    Color c;
    // Six digits leave alpha at 1; the eight-digit form below supplies it as the last pair, 0x80 =
    // 128. Upper and lower case digits may be mixed.
    ASSERT_TRUE(Color::FromHex("#FF8000", c));
    EXPECT_EQ(Color(1, 128 / 255.0f, 0, 1), c);
    ASSERT_TRUE(Color::FromHex("#1a2B3c80", c));
    EXPECT_EQ(Color(0x1a / 255.0f, 0x2b / 255.0f, 0x3c / 255.0f, 128 / 255.0f), c);
    EXPECT_EQ("1A2B3C", c.ToHex());
    // Only six or eight hex digits after the # will do; the list has five, seven and nine. The
    // last two have the right length, but hold a space or a sign that number parsers such as
    // strtol let through.
    for (const char* bad :
         {"", "#", "FF8000", "#FF800", "#FF80000", "#FF8000800", "#GG0000", "#12345 ", "#+12345"}) {
        Color untouched = Color::magenta();
        EXPECT_FALSE(Color::FromHex(bad, untouched)) << bad;
        EXPECT_EQ(Color::magenta(), untouched) << bad;
    }
}

TEST(MathColor, ToHexClampsAndRoundsHalfToEven) {
    EXPECT_EQ("FF8000", Color(1, 0.5f, 0).ToHex());  // 127.5 ties to 128
    // 2 is clamped to FF and -1 to 00, while 0.2 * 255 = 51 = 0x33.
    EXPECT_EQ("FF0033", Color(2, -1, 0.2f).ToHex());
    EXPECT_EQ(128, Color32(Color(0, 0, 0, 0.5f)).a);
    EXPECT_EQ(Color(1, 0, 0, 1), static_cast<Color>(Color32(255, 0, 0, 255)));
}

TEST(MathColor, HsvConversions) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue is a fraction of a full turn, so 1 is red again. 1/12 is half of the first sixth, which
    // puts green at 0.5. With zero saturation the hue doesn't matter and the result is the grey of
    // v.
    const Case cases[] = {
        {0, 1, 1, Color::red()},
        {1 / 3.0f, 1, 1, Color::green()},
        {2 / 3.0f, 1, 1, Color::blue()},
        {1, 1, 1, Color::red()},
        {-1 / 3.0f, 1, 1, Color::blue()},  // hue wraps
        {0.5f, 0, 0.4f, Color(0.4f, 0.4f, 0.4f)},
        {1 / 12.0f, 1, 1, Color(1, 0.5f, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rgb, Color::HSVToRGB(c.h, c.s, c.v)) << c.h << " " << c.s << " " << c.v;

    for (float r : {0.0f, 0.3f, 1.0f}) {
        for (float g : {0.0f, 0.55f, 1.0f}) {
            for (float b : {0.0f, 0.8f, 1.0f}) {
                // The outputs start outside the valid range, so one that is left unwritten fails
                // the check below.
                float h = -1, s = -1, v = -1;
                Color::RGBToHSV(Color(r, g, b), h, s, v);
                EXPECT_TRUE(h >= 0 && h < 1 && s >= 0 && s <= 1 && v >= 0 && v <= 1);
                // The colours are compared, not the hues, because the greys and black in this grid
                // have no hue of their own.
                Color back = Color::HSVToRGB(h, s, v);
                EXPECT_NEAR(r, back.r, 1e-5f);
                EXPECT_NEAR(g, back.g, 1e-5f);
                EXPECT_NEAR(b, back.b, 1e-5f);
            }
        }
    }
}

// ---- Curves ----

TEST(MathAnimationCurve, EaseInOutAndLinear) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Case {
        float t, v;
    };
    // Flat tangents at both ends give 3t^2 - 2t^3, and times outside the keys hold the nearest end
    // value.
    const Case easeCases[] = {{-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}, {3, 1}};
    for (const auto& c : easeCases) EXPECT_FLOAT_EQ(c.v, ease.Evaluate(c.t)) << c.t;

    AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 30);
    EXPECT_FLOAT_EQ(20.0f, line.Evaluate(2));
    // The slope is (30 - 10) / (3 - 1) = 10 per unit, so half a unit after the first key the value
    // is 15.
    EXPECT_FLOAT_EQ(15.0f, line.Evaluate(1.5f));
    EXPECT_FLOAT_EQ(7.0f, AnimationCurve::Constant(0, 2, 7).Evaluate(1.3f));
}

TEST(MathAnimationCurve, KeysStaySortedAndDegenerateCurvesAreFlat) {
    AnimationCurve curve;
    // With no keys the curve is 0; with one key, as below, it holds that value at every time.
    EXPECT_EQ(0.0f, curve.Evaluate(5));
    EXPECT_EQ(0, curve.AddKey(2, 4));
    EXPECT_EQ(4.0f, curve.Evaluate(-10));
    // AddKey returns the key's place in time order. This key goes in front of the one at time 2
    // and shifts it, so an index obtained earlier can go stale.
    EXPECT_EQ(0, curve.AddKey(0, 0));
    EXPECT_EQ(1, curve.AddKey(1, 9));
    EXPECT_EQ(-1, curve.AddKey(1, 5));  // a second key at the same time is refused
    ASSERT_EQ(3u, curve.keys.size());
    // The refused key didn't overwrite the value either: it is still 9, not 5.
    EXPECT_EQ(9.0f, curve.Evaluate(1));
    EXPECT_FLOAT_EQ(6.5f, curve.Evaluate(1.5f));  // zero tangents: halfway between 9 and 4
    // An infinite tangent marks a step: the earlier value holds until the next key. Put into the
    // cubic, the infinity would spoil the result.
    AnimationCurve stepped{{0, 1, 0, kInf}, {1, 2, kInf, 0}};
    EXPECT_EQ(1.0f, stepped.Evaluate(0.9f));
}

}  // namespace
}  // namespace engine
