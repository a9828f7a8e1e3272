#pragma once
// Branch-joint type texts: the first 13 rows of the catalogue's BranchType table in the configured
// language. Rows 0–5 are the R410A Y-branches by capacity, 6–12 those of the other refrigerants.
#include "catalogue/NumberedTexts.h"

class CBranchType : public CNumberedTexts {
public:
    static constexpr int kCount = 13;
};
