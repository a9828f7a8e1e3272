/*
 * Maps a design current to a cable section or a breaker rating by scaling it and scanning an
 * ascending table for the first bound the result does not pass.
 */
#include "report/ElectricalFigures.h"

#include <iterator>

double CableSectionForCurrent(double dCurrent) {
    // Cables are sized for 1.5 times the design current.
    struct CRow {
        double m_dBound;
        double m_dSection;
    };
    static constexpr CRow kRows[] = {{10, 1.5}, {20, 4},   {30, 6},   {40, 10},  {50, 16},
                                     {60, 25},  {90, 35},  {140, 50}, {160, 70}, {200, 95},
                                     {240, 120}, {300, 150}, {330, 185}, {400, 240}};
    const double x = 1.5 * dCurrent;
    // The first covering row wins: 12 A gives 18, inside the bound of 20, so 4 mm²; any current
    // above 266.7 A passes 400 and gives -1.
    for (const CRow& row : kRows)
        if (x <= row.m_dBound) return row.m_dSection;
    return -1;
}

std::string BreakerTextForCurrent(double dCurrent) {
    // Breakers are rated for 2.25 times the design current.
    static constexpr int kRatings[] = {10,  20,  32,  40,  50,  63,  80,  100, 125, 160, 180,
                                       200, 225, 250, 315, 350, 400, 500, 630, 700, 800};
    const double y = 2.25 * dCurrent;
    // 12 A gives 27, so "32"; any current above 355.6 A gives "-1".
    for (int rating : kRatings)
        if (y <= rating) return std::to_string(rating);
    return "-1";
}
