#pragma once
// Finding nodes of a tree by name in one walk, for code that looks up many names at once.
#include <string>
#include <unordered_map>

class CDeviceNode;

// The first node of each name below and including root, as a search from root finds it.
std::unordered_map<std::string, const CDeviceNode*> NodesByName(const CDeviceNode& root);
