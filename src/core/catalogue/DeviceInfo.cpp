#include "catalogue/DeviceInfo.h"

#include "base/TextUtil.h"

int NormaliseFuncType(int nFuncType) {
    return nFuncType >= 0 && nFuncType <= 3 ? nFuncType : 4;
}

void CDeviceODUInfo::SetComponents(const std::string& strComponents) {
    m_strComponents = strComponents;
    m_componentList.clear();
    m_bCombination = false;
    if (strComponents.empty() || strComponents == "-") return;
    m_componentList = SplitText(strComponents, ',');
    // "A,B," lists two modules: a trailing comma closes the list rather than adding an empty module.
    if (strComponents.back() == ',') m_componentList.pop_back();
    m_bCombination = true;
}
