/*
 * Computes relative humidity as a fraction from dry- and wet-bulb temperatures in °C. The vapour
 * pressure comes from the saturation table at the wet bulb's whole degree, lowered by a term in
 * the bulb difference. It is then divided by the saturation pressure at the dry bulb, which
 * SaturationPressure computes from its formula.
 */
#include "base/Psychrometrics.h"

#include <cmath>

#include "base/Format.h"

// Index i holds the value for i - 20 °C, from -20 to 50, in hPa.
const double kSaturationPressureHpa[71] = {
    1.02,  1.13,  1.25,  1.37,  1.5,   1.65,  1.81,   1.98,   2.17,   2.37,   2.59,   2.83,   3.09,   3.36,
    3.67,  4.0,   4.36,  4.75,  5.16,  5.61,                                                               // -20..-1
    6.09,  6.56,  7.04,  7.57,  8.11,  8.7,   9.32,   9.99,   10.7,   11.46,  12.25,  13.09,  13.99,  14.94,
    15.95, 17.01, 18.13, 19.32, 20.59, 21.92,                                                              // 0..19
    23.31, 24.8,  26.37, 28.02, 29.77, 31.6,  33.53,  35.56,  37.71,  39.95,  42.32,  44.82,  47.43,  50.18,
    53.07, 56.1,  59.26, 62.6,  66.09, 69.75,                                                              // 20..39
    73.58, 77.59, 81.8,  86.18, 90.79, 95.6,  100.61, 105.87, 111.33, 117.07, 123.04,                      // 40..50
};

double SaturationPressure(double dKelvin) {
    const double celsius = dKelvin - 273.15;
    double lnPws = 0.0;
    if (celsius >= -100.0 && celsius < 0.0) {
        // Over ice.
        const double c1 = -5.6745359E+03, c2 = 6.3925247E+00, c3 = -9.6778430E-03, c4 = 6.2215701E-07,
                     c5 = 2.0747825E-09, c6 = -9.4840240E-13, c7 = 4.1635019E+00;
        const double t = dKelvin;
        lnPws = c1 / t + c2 + c3 * t + c4 * t * t + c5 * t * t * t + c6 * t * t * t * t + c7 * std::log(t);
    } else if (celsius >= 0.0 && celsius < 200.0) {
        // Over liquid water.
        const double c8 = -5.8002206E+03, c9 = 1.3914993E+00, c10 = -4.8640239E-02, c11 = 4.1764768E-05,
                     c12 = -1.4452093E-08, c13 = 6.5459673E+00;
        const double t = dKelvin;
        lnPws = c8 / t + c9 + c10 * t + c11 * t * t + c12 * t * t * t + c13 * std::log(t);
    }
    // Outside both ranges lnPws stays 0, so the result is 1.
    return std::exp(lnPws);
}

double GetRelativeHumidity(double dDryBulb, double dWetBulb) {
    if (std::isnan(dDryBulb) || std::isnan(dWetBulb)) return 0.0;
    const double kelvin = dDryBulb + 273.15;
    const double truncated = std::trunc(dWetBulb);
    // The ±1000 bounds keep the cast to int in range; such values then clamp to the table's ends.
    int index = truncated > 1000.0 ? 1000 : truncated < -1000.0 ? -1000 : static_cast<int>(truncated) + 20;
    double wet = dWetBulb;
    if (index > 70) {
        index = 70;
    } else if (index < 0) {
        index = 0;
    } else {
        // Inside the table the wet bulb is rounded to a whole degree through its "%.0f" text: 12.6
        // truncates to index 32 for the range test, then rounds to 13 and index 33.
        wet = ParseDouble(StrFormat("%.0f", dWetBulb));
        index = static_cast<int>(wet) + 20;
        // Rounding can step one past either end of the table (50.5 → 51, -20.5 → -21).
        if (index > 70) index = 70;
        if (index < 0) index = 0;
    }
    // When the index was clamped, the difference term uses the unrounded wet bulb while the
    // pressure comes from the table's end entry.
    const double vapour = kSaturationPressureHpa[index] * 100.0 - (dDryBulb - wet) * 0.000666875 * 101325.0;
    double rh = vapour / SaturationPressure(kelvin);
    if (!(rh > 0.0)) rh = 0.0;  // also catches NaN
    // Values above saturation are capped at 1, so the result always lies between 0 and 1.
    if (rh > 1.0) rh = 1.0;
    return rh;
}
