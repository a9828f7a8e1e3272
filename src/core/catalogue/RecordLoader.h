#pragma once
// Loads one catalogue record by model name. The catalogue implements it; the subsystem list's
// record caches call it on first use of a model. nullptr: the catalogue does not know the model.
#include <memory>
#include <string>

#include "catalogue/DeviceInfo.h"

class CRecordLoader {
public:
    virtual ~CRecordLoader() = default;
    virtual std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& strModel) = 0;
    virtual std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& strModel) = 0;
};
