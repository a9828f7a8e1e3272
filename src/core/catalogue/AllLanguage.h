#pragma once
// Language texts by number: the N-th row (from 0) of the catalogue's language table in the
// configured language. Empty until the catalogue has been read; a missing number reads as "".
#include "catalogue/NumberedTexts.h"

class CAllLanguage : public CNumberedTexts {
public:
    static constexpr int kCount = 329;
};
