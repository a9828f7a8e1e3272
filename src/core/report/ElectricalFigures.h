#pragma once
// Supply figures of a subsystem's indoor units from their design current in amperes.
#include <string>

// Cable section in mm² for the current; -1 when the current is beyond the table.
double CableSectionForCurrent(double dCurrent);
// Breaker rating in amperes as text ("10" … "800"); "-1" when the current is beyond the table.
std::string BreakerTextForCurrent(double dCurrent);
// Conductors of the common supply: five with three-phase units on it, else three.
inline int WireCountFor(bool bHasThreePhaseUnits) { return bHasThreePhaseUnits ? 5 : 3; }
