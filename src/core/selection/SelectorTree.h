#pragma once
// Raw-pointer views of the tree for the engine's walks (the nodes own their children and pipes).
#include <ranges>

#include "model/DeviceNode.h"

inline auto Children(const CDeviceNode* pNode) {
    return pNode->m_childList | std::views::transform([](const auto& upChild) { return upChild.get(); });
}
