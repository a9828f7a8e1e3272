#pragma once
// Psychrometric helpers at standard pressure.

// Saturation pressure of water in hPa for -20..50 °C in steps of 1 °C (index = temperature + 20).
extern const double kSaturationPressureHpa[71];

// Saturation pressure in Pa at a temperature in kelvin: over ice below 0 °C, over water up to 200 °C,
// 1 Pa outside both ranges.
double SaturationPressure(double dKelvin);

// Relative humidity (0..1) of air with the given dry-bulb and wet-bulb temperatures in °C.
double GetRelativeHumidity(double dDryBulb, double dWetBulb);
