/*
 * Take looks up the hint's part with the same node id, and TakeMatching walks the live tree
 * alongside it. It returns that old part whole when the node's values, child count and every
 * child's result are unchanged, and builds a new part otherwise. m_self lets FindById hand out
 * owning pointers to inner parts. Materialize builds fresh nodes again and sets each child's
 * parent.
 */
#include "editing/NodeSnapshot.h"

#include "model/DeviceNode.h"

CNodeSnapshot::~CNodeSnapshot() = default;

int CNodeSnapshot::Id() const { return m_pNode->m_nNodeId; }

std::shared_ptr<const CNodeSnapshot> CNodeSnapshot::Take(const CDeviceNode& live,
                                                        const std::shared_ptr<const CNodeSnapshot>& pHint) {
    return TakeMatching(live, pHint ? pHint->FindById(live.m_nNodeId) : nullptr);
}

std::shared_ptr<const CNodeSnapshot> CNodeSnapshot::TakeMatching(const CDeviceNode& live,
                                                                const std::shared_ptr<const CNodeSnapshot>& pSame) {
    std::vector<std::shared_ptr<const CNodeSnapshot>> children;
    children.reserve(live.m_childList.size());
    bool bReuse = pSame && pSame->m_children.size() == live.m_childList.size() && pSame->m_pNode->HasSameValues(live);
    for (size_t i = 0; i < live.m_childList.size(); ++i) {
        const CDeviceNode& child = *live.m_childList[i];
        std::shared_ptr<const CNodeSnapshot> childSame;
        if (pSame) {
            // Children are matched by id in any order; the last candidate with the id wins.
            for (const auto& candidate : pSame->m_children)
                if (candidate->Id() == child.m_nNodeId) childSame = candidate;
        }
        children.push_back(TakeMatching(child, childSame));
        // The index is read only while bReuse holds, which needs pSame and equal child counts. A
        // reordered child makes the part new even when each child's copy is reused.
        bReuse = bReuse && children.back() == pSame->m_children[i];
    }
    if (bReuse) return pSame;
    auto snapshot = std::make_shared<CNodeSnapshot>();
    snapshot->m_pNode = std::make_unique<CDeviceNode>(live.m_pDocument);
    snapshot->m_pNode->CopyFrom(live);
    snapshot->m_children = std::move(children);
    // Set after construction, since the part must be owned by a shared pointer before a weak one
    // can refer to it.
    snapshot->m_self = snapshot;
    return snapshot;
}

std::unique_ptr<CDeviceNode> CNodeSnapshot::Materialize() const {
    auto node = std::make_unique<CDeviceNode>(m_pNode->m_pDocument);
    node->CopyFrom(*m_pNode);
    for (const auto& child : m_children) {
        std::unique_ptr<CDeviceNode> copy = child->Materialize();
        copy->m_pParent = node.get();
        node->m_childList.push_back(std::move(copy));
    }
    return node;
}

std::shared_ptr<const CNodeSnapshot> CNodeSnapshot::FindById(int nNodeId) const {
    if (Id() == nNodeId) return m_self.lock();
    for (const auto& child : m_children)
        if (auto found = child->FindById(nNodeId)) return found;
    return nullptr;
}

namespace {
size_t NodeBytes(const CDeviceNode& node) {
    size_t n = sizeof(CDeviceNode) + sizeof(CControlUnitInfo);
    // Only strings whose capacity exceeds 15 add to the count, each by its capacity plus one. The
    // pipe node is counted by the same rule.
    for (const std::string* s : std::initializer_list<const std::string*>{
             &node.m_strType, &node.m_strName, &node.m_strSubsystem, &node.m_strRoom, &node.m_pControlInfo->m_strModel,
             &node.m_pControlInfo->m_strAddress, &node.m_pControlInfo->m_strSystemCode, &node.m_pControlInfo->m_strUnitCode}) {
        if (s->capacity() > 15) n += s->capacity() + 1;
    }
    if (node.m_pBranchInfo) n += sizeof(CDeviceBranchInfo);
    if (node.m_pPipe) n += NodeBytes(*node.m_pPipe);
    return n;
}
}  // namespace

void CNodeSnapshot::CountBytes(std::unordered_set<const void*>& seen, size_t& nBytes) const {
    // A part already in seen was counted through another copy.
    if (!seen.insert(this).second) return;
    nBytes += sizeof(*this) + NodeBytes(*m_pNode) + m_children.capacity() * sizeof(m_children[0]);
    for (const auto& child : m_children) child->CountBytes(seen, nBytes);
}
