#pragma once
// What the document and every layer above it may ask of the run: the selection engine too.
#include "model/ModelContext.h"

class CSelectorLogic;

class CEngineContext : public CModelContext {
public:
    // Created on first use; it reads the project through the current subsystem (or the document it
    // is given) at every call.
    virtual CSelectorLogic& Selector() = 0;

protected:
    CEngineContext() = default;
};
