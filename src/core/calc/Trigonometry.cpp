#include "core/calc/Trigonometry.h"

#include <cmath>

namespace {

// 2/pi, and pi/2 cut into three pieces of 33 bits, with what is left beyond the last two: a
// multiple of up to 20 bits of each piece is exact in a double.
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kPiOver2Part1 = 1.57079632673412561417e+00;
constexpr double kPiOver2Part2 = 6.07710050630396597660e-11;
constexpr double kPiOver2Rest2 = 2.02226624879595063154e-21;
constexpr double kPiOver2Part3 = 2.02226624871116645580e-21;
constexpr double kPiOver2Rest3 = 8.47842766036889956997e-32;
// Below 2^19 quarter turns the multiple of each piece stays exact.
constexpr double kLargestReduced = 5.0e5 * kPiOver2Part1;

// x = quarterTurns * pi/2 + (head + tail), |head + tail| <= about pi/4, tail below half an ulp
// of head.
struct Reduced {
    long long quarterTurns = 0;
    double head = 0;
    double tail = 0;
};

Reduced reduce(double x) {
    const double turns = std::nearbyint(x * kTwoOverPi);
    // Each step takes off the next piece of pi/2 and carries what its subtraction lost, and the
    // pieces beyond it, in `lost`.
    double rest = x - turns * kPiOver2Part1;
    double start = rest;
    double lost = turns * kPiOver2Part2;
    rest = start - lost;
    lost = turns * kPiOver2Rest2 - ((start - rest) - lost);
    start = rest;
    lost = turns * kPiOver2Part3;
    rest = start - lost;
    lost = turns * kPiOver2Rest3 - ((start - rest) - lost);
    Reduced reduced;
    reduced.quarterTurns = static_cast<long long>(turns);
    reduced.head = rest - lost;
    reduced.tail = (rest - reduced.head) - lost;
    return reduced;
}

// sin and cos of head + tail, with tail far below head's last bit: the first-order term is all
// that tail changes.
double sineNear(const Reduced& r) {
    return std::sin(r.head) + r.tail * std::cos(r.head);
}

double cosineNear(const Reduced& r) {
    return std::cos(r.head) - r.tail * std::sin(r.head);
}

} // namespace

double sineOf(double x) {
    if (!(std::fabs(x) <= kLargestReduced)) {
        return std::sin(x);
    }
    const Reduced r = reduce(x);
    switch (r.quarterTurns & 3) {
    case 0:
        return sineNear(r);
    case 1:
        return cosineNear(r);
    case 2:
        return -sineNear(r);
    default:
        return -cosineNear(r);
    }
}

double cosineOf(double x) {
    if (!(std::fabs(x) <= kLargestReduced)) {
        return std::cos(x);
    }
    const Reduced r = reduce(x);
    switch (r.quarterTurns & 3) {
    case 0:
        return cosineNear(r);
    case 1:
        return -sineNear(r);
    case 2:
        return -cosineNear(r);
    default:
        return sineNear(r);
    }
}
