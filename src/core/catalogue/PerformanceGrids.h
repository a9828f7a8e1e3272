#pragma once
// Temperature grids (°C) of the performance tables odusmodify/idusmodify, and the ranges of the
// condition-coefficient tables. The catalogue builder writes rows for exactly these points, the
// catalogue check looks for them, and the performance interpolation walks between them.
#include <array>

struct CPerformanceGrids {
    static constexpr std::array<double, 21> kOduCoolOutdoor{10, 12, 14, 15, 18, 20, 21, 23, 25, 27, 29,
                                                            31, 33, 35, 37, 39, 41, 43, 45, 47, 48};
    static constexpr std::array<double, 7> kOduCoolIndoorWB{14, 16, 18, 19, 20, 22, 24};
    static constexpr std::array<double, 16> kIduCoolOutdoor{10, 12, 14, 16, 18, 20, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39};
    static constexpr std::array<double, 7> kIduCoolIndoorDB{20, 23, 26, 27, 28, 30, 32};
    static constexpr std::array<double, 19> kHeatOutdoor{-19.8, -18.8, -16.7, -14.7, -12.6, -10.5, -9.5, -8.5, -7, -5,
                                                         -3,    0,     3,     5,     7,     9,     11,    13,   15};
    static constexpr std::array<double, 6> kHeatIndoorDB{16, 18, 20, 21, 22, 24};

    // Condition coefficients: one InDBT_<t> column per indoor dry bulb the wizard accepts, one row
    // per humidity class and outdoor temperature it can produce.
    static constexpr int kCoolIndoorMin = 20, kCoolIndoorMax = 34;
    static constexpr int kCoolOutdoorMin = 10, kCoolOutdoorMax = 54;
    static constexpr int kHeatIndoorMin = 16, kHeatIndoorMax = 24;
    static constexpr int kHeatOutdoorWBMin = -25, kHeatOutdoorWBMax = 15;
    static constexpr std::array<double, 6> kHumidityClasses{0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
};
