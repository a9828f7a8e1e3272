/*
 * Builds a name-to-node index of a tree in one pre-order walk over the child lists.
 */
#include "model/NodeIndex.h"

#include "model/DeviceNode.h"

namespace {
void Collect(const CDeviceNode& node, std::unordered_map<std::string, const CDeviceNode*>& byName) {
    // emplace leaves an existing entry in place, so with a duplicate name the node met first in
    // pre-order stays.
    byName.emplace(node.m_strName, &node);
    for (const auto& pChild : node.m_childList) Collect(*pChild, byName);
}
}  // namespace

std::unordered_map<std::string, const CDeviceNode*> NodesByName(const CDeviceNode& root) {
    std::unordered_map<std::string, const CDeviceNode*> byName;
    Collect(root, byName);
    return byName;
}
