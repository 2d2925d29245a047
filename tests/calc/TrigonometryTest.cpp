#include "core/calc/Trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Angles near a multiple of a right angle, where the result is the small remainder the
// calculator shows in full and a coarse reduction gets it wrong from the tenth digit on. Each
// result is the correctly rounded value for the double angle (the degrees times the
// calculator's pi 3.1415926535, over 180).
struct NearRightAngle {
    const char* name;
    double degrees;
    bool cosine;
    double expected;
};

double radiansOf(double degrees) {
    return degrees * 3.1415926535 / 180;
}

class NearRightAngles : public ::testing::TestWithParam<NearRightAngle> {};

TEST_P(NearRightAngles, GiveTheRemainderToTheLastBit) {
    const NearRightAngle& row = GetParam();
    const double x = radiansOf(row.degrees);
    EXPECT_EQ(row.cosine ? cosineOf(x) : sineOf(x), row.expected) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NearRightAngles,
    ::testing::Values(NearRightAngle{"cos_90", 90, true, 4.4896592169761591e-11},
                      NearRightAngle{"sin_180", 180, false, 8.9793184339523181e-11},
                      NearRightAngle{"cos_270", 270, true, -1.3468977650928477e-10},
                      NearRightAngle{"sin_360", 360, false, -1.7958636867904636e-10},
                      NearRightAngle{"cos_minus_90", -90, true, 4.4896592169761591e-11},
                      NearRightAngle{"sin_900", 900, false, 4.4896592169761587e-10}),
    [](const auto& info) { return std::string(info.param.name); });

// Elsewhere the result is the platform's sine and cosine of the reduced angle: within an ulp
// or two of the true value, across turns, signs and both halves of every quadrant.
TEST(Trigonometry, AgreesWithTheIdentitiesAcrossQuadrants) {
    for (double degrees = -1000; degrees <= 1000; degrees += 7.25) {
        const double x = radiansOf(degrees);
        const double s = sineOf(x);
        const double c = cosineOf(x);
        EXPECT_NEAR(s * s + c * c, 1.0, 4e-16) << degrees;
        EXPECT_NEAR(sineOf(-x), -s, 0.0) << degrees;
        EXPECT_NEAR(s, std::sin(x), 1e-15) << degrees;
    }
}

TEST(Trigonometry, FarAnglesAndNonNumbersAreThePlatformsAnswer) {
    EXPECT_TRUE(std::isnan(sineOf(std::nan(""))));
    EXPECT_TRUE(std::isnan(cosineOf(INFINITY)));
    EXPECT_EQ(sineOf(0.0), 0.0);
    EXPECT_EQ(cosineOf(0.0), 1.0);
    EXPECT_LE(std::fabs(sineOf(1e300)), 1.0);
}

} // namespace
