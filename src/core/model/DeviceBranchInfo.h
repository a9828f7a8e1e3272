#pragma once
// Data record of a branch joint or header. Nothing gives the values anything but 0; they are kept
// so that a node copy carries them, and a loaded branch always starts from zeros.
#include <array>

class CDeviceBranchInfo {
public:
    static constexpr int kValueCount = 22;
    std::array<double, kValueCount> m_dValues{};  // all zero on creation

    bool operator==(const CDeviceBranchInfo&) const = default;
};
