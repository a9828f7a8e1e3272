#pragma once
// A kept copy of a subtree for undo and redo. Copies share the subtrees they have in common: a
// command's after-copy reuses what its before-copy holds unchanged, and a before-copy reuses the
// previous command's after-copy, so a long history keeps mostly the parts that changed.
#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

class CDeviceNode;

class CNodeSnapshot {
public:
    // Copy of the live subtree; pHint (may be null) is searched for the parts it already holds.
    static std::shared_ptr<const CNodeSnapshot> Take(const CDeviceNode& live, const std::shared_ptr<const CNodeSnapshot>& pHint);

    int Id() const;
    // The copied subtree as nodes again.
    std::unique_ptr<CDeviceNode> Materialize() const;
    // The part of the tree with that node id, or null.
    std::shared_ptr<const CNodeSnapshot> FindById(int nNodeId) const;
    // Memory of the parts not yet counted (each shared part once).
    void CountBytes(std::unordered_set<const void*>& seen, size_t& nBytes) const;

    ~CNodeSnapshot();

private:
    static std::shared_ptr<const CNodeSnapshot> TakeMatching(const CDeviceNode& live,
                                                             const std::shared_ptr<const CNodeSnapshot>& pSame);

    std::unique_ptr<CDeviceNode> m_pNode;  // the node's values and pipe, without children
    std::vector<std::shared_ptr<const CNodeSnapshot>> m_children;
    std::weak_ptr<const CNodeSnapshot> m_self;
};
