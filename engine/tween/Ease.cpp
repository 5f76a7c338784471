/*
 * Maps progress from 0 to 1 through one of 36 easing curves and converts ease values to names.
 * EvaluateEase validates the ease, settles the end points and passes what lies between to
 * Evaluate, which works in double. The power and bounce curves are built from a few helpers, with
 * the out and in-out forms derived by mirroring and halving.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

constexpr double kPi = std::numbers::pi;

// Back's overshoot (about 10 % past the end) and its in-out form.
constexpr double kBack = 1.70158;
// About 2.595; the larger factor is used by the in-out form, whose halves are each scaled to half
// the range.
constexpr double kBackInOut = kBack * 1.525;

double Pow(double x, int n) {
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

double InPow(double t, int n) { return Pow(t, n); }
// The in curve turned around: for n = 2 and t = 0.25 it gives 1 - 0.75 * 0.75 = 0.4375.
double OutPow(double t, int n) { return 1.0 - Pow(1.0 - t, n); }
double InOutPow(double t, int n) {
    // Two half-size curves that meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
    // 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? Pow(2.0, n - 1) * Pow(t, n) : 1.0 - Pow(-2.0 * t + 2.0, n) / 2.0;
}

// Four parabolas that touch 1 where they meet. n1 is d1 squared, so the first reaches 1 at t = 1 /
// d1. The others are centred by the subtraction and dip to 0.75, 0.9375 and 0.984375; changing one
// constant alone would break the joins.
double OutBounce(double t) {
    constexpr double n1 = 7.5625;
    constexpr double d1 = 2.75;
    if (t < 1.0 / d1) return n1 * t * t;
    if (t < 2.0 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

// Flashes: three legs, end, start, end again, each shaped by `leg`.
template <class Leg>
double FlashOf(double t, Leg leg) {
    if (t >= 1.0) return 1.0;
    double scaled = t * 3.0;
    // The whole part picks the leg and the fraction is the position in it; the odd leg runs
    // backwards. For a linear leg, t = 0.4 scales to 1.2, so leg 1 at 0.2 gives 0.8.
    int index = static_cast<int>(scaled);
    double u = leg(scaled - index);
    return index % 2 == 0 ? u : 1.0 - u;
}

double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad: return InPow(t, 2);
        // Unset is a valid ease and behaves as OutQuad.
        case Ease::Unset:
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The power is still about 0.001 at t = 0, so the start is returned as an exact 0. The
        // other exponential forms pin their ends for the same reason.
        case Ease::InExpo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - Pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        case Ease::InElastic: {
            if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
            constexpr double c4 = 2.0 * kPi / 3.0;
            // An oscillation with a period of 0.3 in t whose amplitude grows to 1 at the end;
            // values swing below 0 on the way. OutElastic is its mirror image and swings above 1.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * c4);
        }
        case Ease::OutElastic: {
            if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
            constexpr double c4 = 2.0 * kPi / 3.0;
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * c4) + 1.0;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
            constexpr double c5 = 2.0 * kPi / 4.5;
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c5)) / 2.0
                           : std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c5) / 2.0 + 1.0;
        }
        // Dips below 0 first: t = 0.5 gives about -0.088.
        case Ease::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            double u = t - 1.0;
            return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5 ? (Pow(2.0 * t, 2) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                           : (Pow(2.0 * t - 2.0, 2) * ((kBackInOut + 1.0) * (2.0 * t - 2.0) + kBackInOut) + 2.0) / 2.0;
        case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
        case Ease::Flash: return FlashOf(t, [](double u) { return u; });
        case Ease::InFlash: return FlashOf(t, [](double u) { return InPow(u, 2); });
        case Ease::OutFlash: return FlashOf(t, [](double u) { return OutPow(u, 2); });
        case Ease::InOutFlash: return FlashOf(t, [](double u) { return InOutPow(u, 2); });
    }
    // Reached only by a value without a case above; CheckEase throws if it is out of range,
    // otherwise the curve is linear.
    CheckEase(ease);
    return t;
}

// Indexed by the numeric ease value, so the order has to follow the enum. The size is also the
// upper limit in IsValidEase.
constexpr std::array<const char*, 36> kNames = {
    "Unset",      "Linear",     "InSine",       "OutSine",    "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",  "InCubic",      "OutCubic",   "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart", "InQuint",      "OutQuint",   "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",    "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce", "Flash",       "InFlash",    "OutFlash",   "InOutFlash",
};

} // namespace

bool IsValidEase(Ease ease) noexcept {
    auto v = static_cast<int32_t>(ease);
    return v >= 0 && v < static_cast<int32_t>(kNames.size());
}

void CheckEase(Ease ease) {
    if (!IsValidEase(ease))
        throw ArgumentOutOfRangeException("Ease value " + std::to_string(static_cast<int32_t>(ease)) +
                                          " is not an ease (0 to 35).");
}

String ToString(Ease ease) {
    CheckEase(ease);
    return String(kNames[static_cast<std::size_t>(ease)]);
}

float EvaluateEase(Ease ease, float t) {
    // Comes before the end-point shortcuts, so an invalid ease throws for every t.
    CheckEase(ease);
    // NaN counts as the start. Together with the two tests below, this gives every ease exactly 0
    // and 1 at its ends, and Evaluate sees only values strictly between.
    double x = std::isnan(t) ? 0.0 : static_cast<double>(t);
    if (x <= 0.0) return 0.0f;
    if (x >= 1.0) return 1.0f;
    return static_cast<float>(Evaluate(ease, x));
}

} // namespace Engine
