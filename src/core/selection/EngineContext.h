#pragma once
// What the document and every layer above it may ask of the run: the selection engine too.
#include <memory>

#include "model/ModelContext.h"

class CSelectorLogic;

class CEngineContext : public CModelContext {
public:
    // Created on first use; it reads the project through the current subsystem (or the document it
    // is given) at every call.
    virtual CSelectorLogic& Selector() = 0;
    // A context of its own for work on another thread: the same program folder, catalogue and
    // language, nothing shared. Null where the run cannot make one.
    virtual std::unique_ptr<CEngineContext> CreateWorker() const { return nullptr; }

protected:
    CEngineContext() = default;
};
