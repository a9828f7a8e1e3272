/*
 * Builds and edits a tree of piping devices: an outdoor unit at the root, empty outlets, branches
 * and headers below it, and indoor units and other units further down, each of which can own a
 * separate pipe node for the pipe feeding it. Pipe values are read and written through PipeNode,
 * which sends an outdoor unit to its first outlet's pipe. Unit and branch names live in the
 * document's system list, so renames, deletions and copies release old names and register new ones
 * through RenameNode or the subtree helpers. The copy methods move values, layout and whole
 * subtrees between nodes, and GetNodeTexts turns a node's values into the labels drawn beside it.
 */
#include "model/DeviceNode.h"

#include <atomic>
#include <filesystem>

#include "base/Format.h"
#include "base/ProgramFolder.h"
#include "model/AirConditionSystem.h"
#include "model/ModelContext.h"
#include "model/TreeDocument.h"

namespace {
// Shared by all documents; fetch_add returns the value before the increment, so the first node
// gets id 1.
std::atomic<int> g_nNextNodeId{1};

// A selection inside a subtree that is about to go must not dangle.
void ForgetSelectionIn(const CDeviceNode& subtree) {
    // The selection is cleared only when the selected node lies inside the subtree; a node without
    // a document or context is left alone.
    CTreeDocument* doc = subtree.m_pDocument;
    if (!doc || !doc->m_pContext) return;
    if (CDeviceNode* selected = doc->m_pContext->SelectedNode(); selected && subtree.Contains(selected))
        doc->m_pContext->SetSelectedNode(nullptr);
}

// Uses a document counter and advances it; 1 when the node has no document.
int TakeCounter(CTreeDocument* pDoc, int CTreeDocument::*pCounter) {
    // The pointer to member picks which counter; the value is used and then advanced, so a counter
    // at 5 yields 5 and is left at 6.
    if (!pDoc) return 1;
    return (pDoc->*pCounter)++;
}

// Pipes and empty outlets never enter the name list; RenameNode and RegisterSubtreeNames check
// this, while releasing does not.
bool IsRegistrableKind(int nKind) { return nKind != NODE_PIPE && nKind != NODE_EMPTY; }

// An automatic name: the counter's next value whose name no unit holds yet (a typed name may have
// taken it), so two units never share a name.
std::string TakeFreeName(const CDeviceNode& node, const std::string& strPrefix, const char* pszNumber, int CTreeDocument::*pCounter) {
    const CAirConditionSystem* list = node.GetSystemList();
    // With the subsystem "S1", "_IDU%d" and a counter at 3, "S1_IDU3" is tried first and, if a
    // typed name already holds it, "S1_IDU4" follows. Without a document the counter always yields
    // 1, so the loop returns at once instead of retrying the same name forever.
    for (;;) {
        std::string name = strPrefix + StrFormat(pszNumber, TakeCounter(node.m_pDocument, pCounter));
        if (!list || !list->IsNameUsed(name) || !node.m_pDocument) return name;
    }
}
}  // namespace

int NextNodeId() { return g_nNextNodeId.fetch_add(1); }

// Only the common parts are set up here: no parent, no rectangle, no pipe and no reset to an empty
// outlet.
CDeviceNode::CDeviceNode(CTreeDocument* pDocument) : m_nNodeId(NextNodeId()), m_pDocument(pDocument) { InitCommon(); }

// Only the back pointer to pParent is set; the caller must add the node to the parent's child
// list, as AddEmptyOutlet does.
CDeviceNode::CDeviceNode(CTreeDocument* pDocument, CDeviceNode* pParent, const CRect& rcNode, bool bHasPipe)
    : m_nNodeId(NextNodeId()), m_pParent(pParent), m_pDocument(pDocument) {
    InitCommon();
    if (pParent) m_strSubsystem = pParent->m_strSubsystem;
    m_rcNode = rcNode;
    UpdateLabels();
    // The pipe is made before ResetToEmpty, which then zeroes the pipe's values as well.
    if (bHasPipe) CreatePipe();
    ResetToEmpty();
}

CDeviceNode::~CDeviceNode() = default;

void CDeviceNode::InitCommon() {
    // ResetToEmpty, CopyValuesFrom and the text code dereference the control info without checks,
    // so every node must get one here.
    m_pControlInfo = std::make_unique<CControlUnitInfo>();
    if (m_pDocument) m_pSelector = m_pDocument->m_pSelector;
}

std::unique_ptr<CDeviceNode> CDeviceNode::CreateOutdoorRoot(CTreeDocument* pDocument, const CRect& rc,
                                                            const std::string& strSubsystem) {
    // With rc {0,0,100,200} the first outlet gets {200,140,260,160}. The outlet is added before
    // any hydro box, so it stays the front child that PipeNode uses for the outdoor unit's pipe.
    // The hydro box is built as an empty node without a pipe and only then given its kind, and its
    // name is assigned directly rather than through RenameNode.
    auto root = std::make_unique<CDeviceNode>(pDocument);
    root->m_nKind = NODE_ODU;
    root->m_nBitmapId = 151;
    root->m_strType = "Kt";
    root->m_strSubsystem = strSubsystem;
    root->SetRect(rc);
    root->AddEmptyOutlet({rc.left + 200, rc.top + 140, rc.left + 260, rc.top + 160});
    if (pDocument && pDocument->GetSettings() && pDocument->GetSettings()->m_strSeries == "Venos") {
        auto hydro = std::make_unique<CDeviceNode>(pDocument, root.get(),
                                                   CRect{rc.right + 200, rc.top + 35, rc.right + 265, rc.bottom - 35}, false);
        hydro->m_nKind = NODE_HYDROBOX;
        hydro->m_strName = pDocument->IsChinese() ? "热水发生器" : "Hydro box";
        root->m_childList.push_back(std::move(hydro));
    }
    return root;
}

// ---------------------------------------------------------------- pipe rule

CDeviceNode* CDeviceNode::PipeNode() {
    // Forwards to the const version so that the redirect rules exist in one place.
    return const_cast<CDeviceNode*>(static_cast<const CDeviceNode*>(this)->PipeNode());
}

const CDeviceNode* CDeviceNode::PipeNode() const {
    // Each getter below returns 0 when this yields null, and each setter then does nothing.
    if (m_nKind == NODE_PIPE) return this;
    if (m_nKind == NODE_ODU) {
        // An outdoor unit's outgoing pipe is its first outlet's; without outlets there is none.
        return m_childList.empty() ? nullptr : m_childList.front()->m_pPipe.get();
    }
    return m_pPipe.get();
}

double CDeviceNode::GetLength() const {
    const CDeviceNode* p = PipeNode();
    return p ? p->m_dLength : 0.0;
}

void CDeviceNode::SetLength(double dLength) {
    if (CDeviceNode* p = PipeNode()) p->m_dLength = dLength;
}

int CDeviceNode::GetElbows() const {
    const CDeviceNode* p = PipeNode();
    return p ? p->m_nElbows : 0;
}

void CDeviceNode::SetElbows(int nElbows) {
    if (CDeviceNode* p = PipeNode()) p->m_nElbows = nElbows;
}

void CDeviceNode::GetDiameters(double& dDia1, double& dDia2) const {
    const CDeviceNode* p = PipeNode();
    dDia1 = p ? p->m_dDia1 : 0.0;
    dDia2 = p ? p->m_dDia2 : 0.0;
}

void CDeviceNode::SetDiameters(double dDia1, double dDia2) {
    // An outdoor unit feeding an indoor unit directly keeps that unit's own sizes.
    if (m_nKind == NODE_ODU && !m_childList.empty() && m_childList.front()->m_nKind == NODE_IDU) return;
    if (CDeviceNode* p = PipeNode()) {
        p->m_dDia1 = dDia1;
        p->m_dDia2 = dDia2;
    }
}

double CDeviceNode::GetDia3() const {
    const CDeviceNode* p = PipeNode();
    return p ? p->m_dDia3 : 0.0;
}

void CDeviceNode::SetDia3(double dDia3) {
    if (m_nKind == NODE_ODU && !m_childList.empty() && m_childList.front()->m_nKind == NODE_IDU) return;
    if (CDeviceNode* p = PipeNode()) p->m_dDia3 = dDia3;
}

// ---------------------------------------------------------------- queries

int CDeviceNode::CountIDUs() const {
    // Pipes are not in child lists, so only unit nodes are counted.
    int n = m_nKind == NODE_IDU ? 1 : 0;
    for (const auto& child : m_childList) n += child->CountIDUs();
    return n;
}

bool CDeviceNode::Contains(const CDeviceNode* pNode) const {
    // Only child lists are searched, so a pipe node is found only when it is this node itself.
    if (pNode == this) return true;
    for (const auto& child : m_childList)
        if (child->Contains(pNode)) return true;
    return false;
}

CDeviceNode* CDeviceNode::FindByName(const std::string& strName) {
    // The first match in pre-order wins; pipe nodes are not searched.
    if (m_strName == strName) return this;
    for (const auto& child : m_childList)
        if (CDeviceNode* found = child->FindByName(strName)) return found;
    return nullptr;
}

CDeviceNode* CDeviceNode::FindById(int nNodeId) {
    if (m_nNodeId == nNodeId) return this;
    // Unlike Contains and FindByName, each node's own pipe is checked too.
    if (m_pPipe && m_pPipe->m_nNodeId == nNodeId) return m_pPipe.get();
    for (const auto& child : m_childList)
        if (CDeviceNode* found = child->FindById(nNodeId)) return found;
    return nullptr;
}

namespace {
// Pre-order over the child lists only, so pipes never appear in the order.
void PreOrder(CDeviceNode* pNode, std::vector<CDeviceNode*>& out) {
    out.push_back(pNode);
    for (const auto& child : pNode->m_childList) PreOrder(child.get(), out);
}
}  // namespace

CDeviceNode* CDeviceNode::NextAfter(CDeviceNode* pNode) {
    std::vector<CDeviceNode*> order;
    PreOrder(this, order);
    // For a root with children A and B the order is root, A, B: the node after A is B, while B,
    // being last, and any node not in the tree are returned unchanged.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i] == pNode) return order[i + 1];
    return pNode;
}

namespace {
// bFlag reaches only the starting node when it is an indoor unit; every indoor unit below it is
// always marked with 1.
void MarkIDUs(CDeviceNode* pNode, int bFlag) {
    if (pNode->m_nKind == NODE_IDU) pNode->m_bReselect = bFlag;
    for (const auto& child : pNode->m_childList) MarkIDUs(child.get(), 1);
}
}  // namespace

void CDeviceNode::MarkReselect(int bFlag) {
    MarkIDUs(this, bFlag);
    CDeviceNode* root = GetRoot();
    // The outdoor root is marked whatever bFlag is.
    if (root->m_nKind == NODE_ODU) root->m_bReselect = 1;
}

bool CDeviceNode::HasEmptyOutlet() const {
    // Only an empty node itself or an empty direct child of an outdoor unit counts; empty outlets
    // of branches do not.
    if (m_nKind == NODE_EMPTY) return true;
    if (m_nKind == NODE_ODU) {
        for (const auto& child : m_childList)
            if (child->m_nKind == NODE_EMPTY) return true;
    }
    return false;
}

CDeviceNode* CDeviceNode::GetRoot() {
    // A pipe's parent is the node it feeds, so a pipe also reaches the tree root.
    CDeviceNode* node = this;
    while (node->m_pParent) node = node->m_pParent;
    return node;
}

bool CDeviceNode::IsHeatRecovery() const { return m_pDocument && m_pDocument->IsHeatRecovery(); }

int CDeviceNode::IndexOfChild(const CDeviceNode* pChild) const {
    // Only direct children are found; -1 otherwise.
    for (size_t i = 0; i < m_childList.size(); ++i)
        if (m_childList[i].get() == pChild) return static_cast<int>(i);
    return -1;
}

CAirConditionSystem* CDeviceNode::GetSystemList() const { return m_pDocument ? m_pDocument->GetSystemList() : nullptr; }

// ---------------------------------------------------------------- tree operations

void CDeviceNode::CreatePipe() {
    // The pipe is built without a parent argument, so its kind, owner and subsystem are set here;
    // any earlier pipe is replaced.
    auto pipe = std::make_unique<CDeviceNode>(m_pDocument);
    pipe->m_nKind = NODE_PIPE;
    pipe->m_strName = "pipe";
    pipe->m_pParent = this;
    pipe->m_strSubsystem = m_strSubsystem;
    // For a node {300,100,365,160} mid is 100 + 30 + 2 = 132, giving a 105-wide strip
    // {195,128,300,132} that ends at the node's left edge.
    const int mid = m_rcNode.top + (m_rcNode.bottom - m_rcNode.top) / 2 + 2;
    pipe->SetRect({m_rcNode.left - 105, mid - 4, m_rcNode.left, mid});
    m_pPipe = std::move(pipe);
    m_bHasPipe = 1;
}

// Keeps the node's id, rectangle, parent, subsystem, children and pipe; only values go back to
// zero. The pipe keeps its place but loses its length, elbows and sizes, and the branch record is
// dropped.
void CDeviceNode::ResetToEmpty() {
    m_nKind = NODE_EMPTY;
    m_bReselect = 1;
    m_bNoFrame = 0;
    m_dHeightDiff = 0.0;
    m_dEquivLength = 0.0;
    m_dLoad = 0.0;
    m_nPreserved1 = 0;
    m_nPreserved2 = 0;
    m_strType.clear();
    m_nBitmapId = -1;
    m_strName.clear();
    m_dArea = 0.0;
    m_strRoom.clear();
    m_dLength = 0.0;
    m_nElbows = 0;
    m_dDia1 = m_dDia2 = m_dDia3 = 0.0;
    m_nSelectMode = 0;
    m_dChsDia1 = m_dChsDia2 = m_dChsLength = 0.0;
    m_nChsElbows = 0;
    m_moduleConnectionList.clear();
    m_pControlInfo->Clear();
    m_pBranchInfo.reset();
    if (m_pPipe) {
        m_pPipe->m_dLength = 0.0;
        m_pPipe->m_nElbows = 0;
        m_pPipe->m_dDia1 = m_pPipe->m_dDia2 = m_pPipe->m_dDia3 = 0.0;
    }
}

CDeviceNode* CDeviceNode::AddEmptyOutlet(const CRect& rcNode) {
    m_childList.push_back(std::make_unique<CDeviceNode>(m_pDocument, this, rcNode, true));
    return m_childList.back().get();
}

void CDeviceNode::MakeBranch(int nKind, int nBitmapId, const std::string& strName) {
    // Ten outlets for a ten-way header, four for a four-way header and two for any other kind.
    const int nOutlets = nKind == NODE_HEADER10 ? 10 : nKind == NODE_HEADER4 ? 4 : 2;
    // The old children release their names and any selection before the new outlets replace them.
    ClearChildren();
    m_nKind = nKind;
    m_nBitmapId = nBitmapId;
    for (int i = 0; i < nOutlets; ++i) {
        // Each outlet is 60 wide and 20 high, 180 right of the branch's left edge and 55 apart:
        // the first spans top+55 to top+75, the second top+110 to top+130.
        AddEmptyOutlet({m_rcNode.left + 180, m_rcNode.top + 55 * (i + 1), m_rcNode.left + 240, m_rcNode.top + 55 * i + 75});
    }
    // An existing branch record is kept with its values; a new one starts at zeros.
    if (!m_pBranchInfo) m_pBranchInfo = std::make_unique<CDeviceBranchInfo>();
    std::string name = strName;
    if (name.empty()) name = TakeFreeName(*this, m_strSubsystem, "_Branch%d", &CTreeDocument::m_nNextBranchNo);
    // The kind is set before the rename, so IsRegistrableKind lets a node that was an empty outlet
    // register its new name.
    RenameNode(name);
}

void CDeviceNode::MakeIDU(const std::string& strName, double dEquivLength) {
    // The kind is set before RenameNode for the same reason as in MakeBranch; an empty name yields
    // an automatic name from the indoor-unit counter.
    ClearChildren();
    m_nKind = NODE_IDU;
    m_pBranchInfo.reset();
    std::string name = strName;
    if (name.empty()) name = TakeFreeName(*this, m_strSubsystem, "_IDU%d", &CTreeDocument::m_nNextIduNo);
    RenameNode(name);
    m_dEquivLength = dEquivLength;
}

CDeviceNode* CDeviceNode::AddSwitchBox(const std::string& strModel, bool bShiftUnit) {
    // MoveBy with bKeepPipeLeft moves the unit and its subtree 100 right while its pipe moves 100
    // - 100 = 0, opening a 100-wide gap for the box.
    if (bShiftUnit) MoveBy(100, 0, true);
    // The box starts at the right end of the unit's pipe, or 100 left of the unit when there is no
    // pipe, and is 30 wide with the unit's height.
    const int pipeRight = m_pPipe ? m_pPipe->m_rcNode.right : m_rcNode.left - 100;
    auto box = std::make_unique<CDeviceNode>(m_pDocument, this, CRect{pipeRight, m_rcNode.top, pipeRight + 30, m_rcNode.bottom}, true);
    box->m_nKind = NODE_CHS;
    box->SetModel(strModel);
    CDeviceNode* pBox = box.get();
    m_childList.push_back(std::move(box));
    // The automatic name has no subsystem prefix and comes from the switch-box counter.
    pBox->RenameNode(TakeFreeName(*pBox, "", "Cool-Heat%d", &CTreeDocument::m_nNextChsNo));
    return pBox;
}

void CDeviceNode::ClearChildren() {
    // Names and selection are released before the children are destroyed, so neither the name list
    // nor the context keeps pointers to freed nodes.
    for (const auto& child : m_childList) {
        child->ReleaseSubtreeNames();
        ForgetSelectionIn(*child);
    }
    m_childList.clear();
}

bool CDeviceNode::DeleteChild(CDeviceNode* pChild) {
    int index = IndexOfChild(pChild);
    // Only a direct child can be deleted; for any other node nothing changes and false is
    // returned.
    if (index < 0) return false;
    pChild->ReleaseSubtreeNames();
    ForgetSelectionIn(*pChild);
    m_childList.erase(m_childList.begin() + index);
    return true;
}

// Unlike DeleteChild, the subtree keeps its registered names and any selection; ownership passes
// to the caller and the parent pointer is cleared.
std::unique_ptr<CDeviceNode> CDeviceNode::TakeChild(CDeviceNode* pChild) {
    int index = IndexOfChild(pChild);
    if (index < 0) return nullptr;
    std::unique_ptr<CDeviceNode> taken = std::move(m_childList[static_cast<size_t>(index)]);
    m_childList.erase(m_childList.begin() + index);
    taken->m_pParent = nullptr;
    return taken;
}

void CDeviceNode::RenameNode(const std::string& strName) {
    CAirConditionSystem* list = GetSystemList();
    // The current name is released even when the new name is the same; an empty name, or a pipe or
    // empty outlet, ends up unregistered.
    if (list && !m_strName.empty()) list->ReleaseNameOf(m_strName, this);
    m_strName = strName;
    if (list && !m_strName.empty() && IsRegistrableKind(m_nKind)) list->RegisterName(m_strName, this);
}

void CDeviceNode::ReleaseSubtreeNames() {
    // Releases by name and node whatever the kind, while registering below skips pipes and empty
    // outlets.
    if (CAirConditionSystem* list = GetSystemList(); list && !m_strName.empty()) list->ReleaseNameOf(m_strName, this);
    for (const auto& child : m_childList) child->ReleaseSubtreeNames();
}

void CDeviceNode::RegisterSubtreeNames() {
    if (CAirConditionSystem* list = GetSystemList(); list && !m_strName.empty() && IsRegistrableKind(m_nKind))
        list->RegisterName(m_strName, this);
    for (const auto& child : m_childList) child->RegisterSubtreeNames();
}

void CDeviceNode::SetSubsystemOnTree(const std::string& strSubsystem) {
    m_strSubsystem = strSubsystem;
    // The subsystem also goes to each node's pipe, while the system code below is set only on the
    // nodes of the child lists.
    if (m_pPipe) m_pPipe->m_strSubsystem = strSubsystem;
    for (const auto& child : m_childList) child->SetSubsystemOnTree(strSubsystem);
}

void CDeviceNode::SetSystemCodeOnTree(const std::string& strCode) {
    m_pControlInfo->m_strSystemCode = strCode;
    for (const auto& child : m_childList) child->SetSystemCodeOnTree(strCode);
}

// Identity, layout, name, subsystem, document, pipe node and children are not touched. bPipeValues
// decides whether the node's own pipe values and switch-box pipe values come along; the control
// info is copied by value and the branch record is copied or dropped to match the source.
void CDeviceNode::CopyValuesFrom(const CDeviceNode& src, bool bPipeValues) {
    m_bReselect = src.m_bReselect;
    m_bNoFrame = src.m_bNoFrame;
    m_dHeightDiff = src.m_dHeightDiff;
    m_nKind = src.m_nKind;
    m_dEquivLength = src.m_dEquivLength;
    m_dLoad = src.m_dLoad;
    m_nPreserved1 = src.m_nPreserved1;
    m_nPreserved2 = src.m_nPreserved2;
    m_strType = src.m_strType;
    m_nBitmapId = src.m_nBitmapId;
    m_dArea = src.m_dArea;
    m_strRoom = src.m_strRoom;
    m_nSelectMode = src.m_nSelectMode;
    m_moduleConnectionList = src.m_moduleConnectionList;
    if (bPipeValues) {
        m_dLength = src.m_dLength;
        m_nElbows = src.m_nElbows;
        m_dDia1 = src.m_dDia1;
        m_dDia2 = src.m_dDia2;
        m_dDia3 = src.m_dDia3;
        m_dChsDia1 = src.m_dChsDia1;
        m_dChsDia2 = src.m_dChsDia2;
        m_dChsLength = src.m_dChsLength;
        m_nChsElbows = src.m_nChsElbows;
    }
    *m_pControlInfo = *src.m_pControlInfo;
    if (src.m_pBranchInfo)
        m_pBranchInfo = std::make_unique<CDeviceBranchInfo>(*src.m_pBranchInfo);
    else
        m_pBranchInfo.reset();
}

void CDeviceNode::CopyFrom(const CDeviceNode& src) {
    // The old name is released here because m_strName is then overwritten directly, and the copied
    // name is not registered.
    if (CAirConditionSystem* list = GetSystemList(); list && !m_strName.empty()) list->ReleaseNameOf(m_strName, this);
    CopyValuesFrom(src, true);
    // The copy takes the source's node id as well, so both nodes answer FindById with the same id.
    m_nNodeId = src.m_nNodeId;
    m_rcTopLabel = src.m_rcTopLabel;
    m_rcBottomLabel = src.m_rcBottomLabel;
    m_rcSideLabel = src.m_rcSideLabel;
    m_rcNode = src.m_rcNode;
    m_bHasPipe = src.m_bHasPipe;
    m_strName = src.m_strName;
    m_strSubsystem = src.m_strSubsystem;
    m_pDocument = src.m_pDocument;
    m_pSelector = src.m_pSelector;
    // The pipe is copied recursively and re-pointed at this node; the parent pointer and children
    // are left as they are.
    if (src.m_pPipe) {
        if (!m_pPipe) m_pPipe = std::make_unique<CDeviceNode>(m_pDocument);
        m_pPipe->CopyFrom(*src.m_pPipe);
        m_pPipe->m_pParent = this;
    } else {
        m_pPipe.reset();
    }
}

// Compares what CopyFrom copies plus the pipe, recursively; the branch records match when both are
// absent or both are present and equal. Parent and children are not compared.
bool CDeviceNode::HasSameValues(const CDeviceNode& o) const {
    const bool bSame =
        m_nNodeId == o.m_nNodeId && m_bReselect == o.m_bReselect && m_rcTopLabel == o.m_rcTopLabel &&
        m_rcBottomLabel == o.m_rcBottomLabel && m_rcSideLabel == o.m_rcSideLabel && m_bHasPipe == o.m_bHasPipe &&
        m_bNoFrame == o.m_bNoFrame && m_rcNode == o.m_rcNode && m_dHeightDiff == o.m_dHeightDiff && m_nKind == o.m_nKind &&
        m_dEquivLength == o.m_dEquivLength && m_dLoad == o.m_dLoad && m_nPreserved1 == o.m_nPreserved1 &&
        m_nPreserved2 == o.m_nPreserved2 && m_strType == o.m_strType && m_nBitmapId == o.m_nBitmapId &&
        m_strName == o.m_strName && m_strSubsystem == o.m_strSubsystem && m_dArea == o.m_dArea && m_strRoom == o.m_strRoom &&
        m_dLength == o.m_dLength && m_nElbows == o.m_nElbows && m_dDia1 == o.m_dDia1 && m_dDia2 == o.m_dDia2 &&
        m_pDocument == o.m_pDocument && m_pSelector == o.m_pSelector && m_nSelectMode == o.m_nSelectMode &&
        m_dDia3 == o.m_dDia3 && m_dChsDia1 == o.m_dChsDia1 && m_dChsDia2 == o.m_dChsDia2 && m_dChsLength == o.m_dChsLength &&
        m_nChsElbows == o.m_nChsElbows && m_moduleConnectionList == o.m_moduleConnectionList &&
        *m_pControlInfo == *o.m_pControlInfo;
    if (!bSame) return false;
    if (!m_pBranchInfo != !o.m_pBranchInfo || (m_pBranchInfo && !(*m_pBranchInfo == *o.m_pBranchInfo))) return false;
    if (!m_pPipe != !o.m_pPipe) return false;
    return !m_pPipe || m_pPipe->HasSameValues(*o.m_pPipe);
}

void CDeviceNode::DeepCopyFrom(const CDeviceNode& src) {
    CopyFrom(src);
    // The current children release their names first; the copied children are built without a
    // parent argument and re-parented here.
    ClearChildren();
    for (const auto& srcChild : src.m_childList) {
        auto child = std::make_unique<CDeviceNode>(m_pDocument);
        child->DeepCopyFrom(*srcChild);
        child->m_pParent = this;
        m_childList.push_back(std::move(child));
    }
}

std::string CDeviceNode::MakeCopyName(const std::string& strSource) const {
    const CAirConditionSystem* list = GetSystemList();
    // Numbers beyond 98 keep names unique when a node has been copied very often.
    for (int k = 0;; ++k) {
        // Suffixes start at #0, so "S1_IDU3" becomes "S1_IDU3#0", or "S1_IDU3#1" when that is
        // taken; without a name list #0 is always used.
        std::string name = StrFormat("%s#%d", strSource.c_str(), k);
        if (!list || !list->IsNameUsed(name)) return name;
    }
}

void CDeviceNode::CopySubtreeFrom(const CDeviceNode& src, int dx, int dy) {
    if (src.Contains(this)) {
        // Copying a subtree into one of its own nodes: work from a detached copy, or it would copy itself forever.
        CDeviceNode detached(m_pDocument);
        detached.DeepCopyFrom(src);
        CopySubtreeFrom(detached, dx, dy);
        return;
    }
    // Switch boxes, hydro boxes and water tanks take neither their own pipe values nor their
    // pipe's, so their pipes keep the zeros of a freshly built node.
    const bool bPipeValues = src.m_nKind != NODE_CHS && src.m_nKind != NODE_HYDROBOX && src.m_nKind != NODE_WATERTANK;
    CopyValuesFrom(src, bPipeValues);
    m_pSelector = src.m_pSelector;

    CRect rc = src.m_rcNode;
    // Every copied rectangle is moved by (-dx,-dy): a source at left 500 with dx 100 lands at 400,
    // or at 300 for an indoor unit in a heat-recovery document.
    rc.Offset(-dx, -dy);
    const bool bShiftUnit = src.m_nKind == NODE_IDU && IsHeatRecovery();
    if (bShiftUnit) rc.Offset(-100, 0);
    SetRect(rc);

    if (src.m_pPipe) {
        // A missing pipe is created first so that it exists before its rectangle is overwritten
        // with the source pipe's moved one.
        if (!m_pPipe) CreatePipe();
        CRect rcPipe = src.m_pPipe->m_rcNode;
        rcPipe.Offset(-dx, -dy);
        m_pPipe->SetRect(rcPipe);
        if (bPipeValues) {
            m_pPipe->m_dLength = src.m_pPipe->m_dLength;
            m_pPipe->m_nElbows = src.m_pPipe->m_nElbows;
            m_pPipe->m_dDia1 = src.m_pPipe->m_dDia1;
            m_pPipe->m_dDia2 = src.m_pPipe->m_dDia2;
            m_pPipe->m_dDia3 = src.m_pPipe->m_dDia3;
        }
    }

    // The kind has already been copied, so RenameNode registers the copy name only for registrable
    // kinds; an unnamed source leaves the copy unnamed.
    std::string name = src.m_strName.empty() ? std::string() : MakeCopyName(src.m_strName);
    RenameNode(name);

    ClearChildren();
    for (const auto& srcChild : src.m_childList) {
        CRect rcChild = srcChild->m_rcNode;
        rcChild.Offset(-dx, -dy);
        // Each child is built under this node, with a pipe when the source child has one, and then
        // filled recursively from the source child.
        auto child = std::make_unique<CDeviceNode>(m_pDocument, this, rcChild, srcChild->m_bHasPipe != 0);
        CDeviceNode* pChild = child.get();
        m_childList.push_back(std::move(child));
        pChild->CopySubtreeFrom(*srcChild, dx, dy);
    }
}

// For dx 100 with bKeepPipeLeft the pipe moves 100 - 100 = 0 and stays put; children always move
// together with their pipes.
void CDeviceNode::MoveBy(int dx, int dy, bool bKeepPipeLeft) {
    m_rcNode.Offset(dx, dy);
    UpdateLabels();
    if (m_pPipe) {
        m_pPipe->m_rcNode.Offset(bKeepPipeLeft ? dx - 100 : dx, dy);
        m_pPipe->UpdateLabels();
    }
    for (const auto& child : m_childList) child->MoveBy(dx, dy, false);
}

// Moves only this node's rectangle and labels; its pipe and children stay where they are.
void CDeviceNode::ShiftBox(int dx) {
    m_rcNode.Offset(dx, 0);
    UpdateLabels();
}

void CDeviceNode::SetRect(const CRect& rcNode) {
    m_rcNode = rcNode;
    UpdateLabels();
}

void CDeviceNode::UpdateLabels() {
    const CRect& rc = m_rcNode;
    // For rc {100,50,160,110}, cx is 130: the top label is {55,30,205,50}, the bottom label
    // {55,110,205,130} and the side label {300,30,600,110}.
    const int cx = rc.left + (rc.right - rc.left) / 2;
    m_rcTopLabel = {cx - 75, rc.top - 20, cx + 75, rc.top};
    m_rcBottomLabel = {cx - 75, rc.bottom, cx + 75, rc.bottom + 20};
    m_rcSideLabel = {rc.left + 200, rc.top - 20, rc.left + 500, rc.bottom};
}

// ---------------------------------------------------------------- texts

namespace {
struct CTextEnv {
    // These defaults, metric and not Chinese, apply when there is no document or context.
    bool bMetric = true;
    bool bChinese = false;
    bool bHeatRecovery = false;
};

CTextEnv TextEnv(const CTreeDocument* pDoc) {
    CTextEnv env;
    if (!pDoc) return env;
    if (pDoc->m_pContext) {
        env.bMetric = pDoc->m_pContext->Settings().IsMetric();
        env.bChinese = pDoc->m_pContext->Settings().GetLanguage() == "Chinese";
    }
    env.bHeatRecovery = pDoc->IsHeatRecovery();
    return env;
}

std::string DiaPair(double dFirst, double dSecond, bool bMetric) {
    // Metric sizes 9.52 and 15.88 give "D9.52/D15.88"; otherwise the two imperial size texts are
    // joined with ";".
    if (bMetric) return StrFormat("D%.02f/D%.02f", dFirst, dSecond);
    return CLocaleInfo::PipeSizeText(dFirst, false) + ";" + CLocaleInfo::PipeSizeText(dSecond, false);
}

std::string LengthElbows(double dMetres, int nElbows, bool bMetric) {
    // Imperial lengths are converted from metres to feet: 3.048 m with 2 elbows gives "10.00/2".
    return StrFormat("%.02f/%d", bMetric ? dMetres : dMetres / 0.3048, nElbows);
}

void AddText(std::vector<CNodeText>& out, std::string text, const CRect& rc, ENodeTextPlace place, bool bRed = false) {
    // Empty texts are skipped, so a node without a model or name gets no label for it.
    if (text.empty()) return;
    out.push_back({std::move(text), rc, place, bRed});
}
}  // namespace

std::string CDeviceNode::PipeSizesText(const CPipeSizes& sizes) const {
    const CTextEnv env = TextEnv(m_pDocument);
    // Heat-recovery documents show three sizes, high pressure, gas and liquid; otherwise only gas
    // and liquid are shown.
    if (env.bHeatRecovery) {
        if (env.bMetric) return StrFormat("D%.02f/D%.02f/D%.02f", sizes.m_dHighPressure, sizes.m_dGas, sizes.m_dLiquid);
        return CLocaleInfo::PipeSizeText(sizes.m_dHighPressure, false) + ";" +
               CLocaleInfo::PipeSizeText(sizes.m_dGas, false) + ";" + CLocaleInfo::PipeSizeText(sizes.m_dLiquid, false);
    }
    return DiaPair(sizes.m_dGas, sizes.m_dLiquid, env.bMetric);
}

std::string CDeviceNode::PipeTextOf(const CDeviceNode& pipe) const {
    // The braces fill the first three members of CPipeSizes in their declared order from m_dDia1,
    // m_dDia2 and m_dDia3.
    return PipeSizesText({pipe.m_dDia1, pipe.m_dDia2, pipe.m_dDia3});
}

std::vector<CNodeText> CDeviceNode::GetNodeTexts() const {
    std::vector<CNodeText> texts;
    const CTextEnv env = TextEnv(m_pDocument);
    const CRect& rc = m_rcNode;
    const int mid = rc.top + (rc.bottom - rc.top) / 2;

    // Empty outlets show nothing; a pipe node shows its own sizes above it and its length and
    // elbows below it.
    if (m_nKind == NODE_EMPTY) return texts;
    if (m_nKind == NODE_PIPE) {
        AddText(texts, PipeTextOf(*this), m_rcTopLabel, ENodeTextPlace::UpperLabel);
        AddText(texts, LengthElbows(m_dLength, m_nElbows, env.bMetric), m_rcBottomLabel, ENodeTextPlace::LowerLabel);
        return texts;
    }

    switch (m_nKind) {
        case NODE_IDU:
            // An indoor unit's model is drawn red while it is marked for reselection.
            AddText(texts, GetModel(), {rc.right + 2, rc.top, rc.right + 112, rc.top + 20}, ENodeTextPlace::UpperLabel,
                    m_bReselect != 0);
            AddText(texts, m_strName, m_rcBottomLabel, ENodeTextPlace::LowerLabel);
            if (env.bHeatRecovery && m_pPipe) {
                const CDeviceNode& pipe = *m_pPipe;
                const int gapLeft = pipe.m_rcNode.right + 30;
                // In heat-recovery documents the switch-box sizes and length go into the gap that
                // runs from 30 past the right end of the unit's pipe to the unit's left edge.
                AddText(texts, DiaPair(m_dChsDia1, m_dChsDia2, env.bMetric),
                        {gapLeft, pipe.m_rcTopLabel.top, rc.left, pipe.m_rcTopLabel.bottom}, ENodeTextPlace::ChsUpper);
                AddText(texts, LengthElbows(m_dChsLength, m_nChsElbows, env.bMetric),
                        {gapLeft, pipe.m_rcBottomLabel.top, rc.left, pipe.m_rcBottomLabel.bottom}, ENodeTextPlace::ChsLower);
            }
            break;
        case NODE_CHS:
            AddText(texts, GetModel(), {rc.left - 2, rc.top - 16, rc.right + 2, rc.top}, ENodeTextPlace::UpperLabel);
            AddText(texts, m_strName, {rc.left - 25, rc.bottom, rc.right + 25, rc.bottom + 16}, ENodeTextPlace::LowerLabel);
            break;
        case NODE_HYDROBOX:
            AddText(texts, GetModel(), m_rcTopLabel, ENodeTextPlace::UpperLabel);
            AddText(texts, m_strName, m_rcBottomLabel, ENodeTextPlace::LowerLabel);
            // The water diameters are shown second first.
            AddText(texts, DiaPair(m_pControlInfo->m_dWaterDia2, m_pControlInfo->m_dWaterDia1, env.bMetric),
                    {rc.left - 80, mid - 15, rc.left - 5, mid - 5}, ENodeTextPlace::Extra);
            // The valve line appears only when there is at least one valve.
            if (m_pControlInfo->m_nValveCount > 0) {
                AddText(texts,
                        StrFormat(env.bChinese ? "电磁阀 VLS7HD31M5:%d" : "Solenoid valve VLS7HD31M5:%d",
                                  m_pControlInfo->m_nValveCount),
                        {rc.right + 1, mid - 15, rc.right + 150, mid - 5}, ENodeTextPlace::Extra);
            }
            break;
        case NODE_WATERTANK:
            AddText(texts, GetModel(), m_rcTopLabel, ENodeTextPlace::UpperLabel);
            AddText(texts, m_strName, m_rcBottomLabel, ENodeTextPlace::LowerLabel);
            // The sizes line appears only when both size texts are present.
            if (!m_pControlInfo->m_strSizeMm.empty() && !m_pControlInfo->m_strSizeInch.empty()) {
                AddText(texts, StrFormat("mm:%s inch:%s", m_pControlInfo->m_strSizeMm.c_str(), m_pControlInfo->m_strSizeInch.c_str()),
                        {rc.right - 250, mid + 5, rc.right - 1, mid + 15}, ENodeTextPlace::Extra);
            }
            break;
        default:
            AddText(texts, GetModel(), m_rcTopLabel, ENodeTextPlace::UpperLabel);
            AddText(texts, m_strName, m_rcBottomLabel, ENodeTextPlace::LowerLabel);
            break;
    }
    // A switch box's pipe lies on the strip of its unit's pipe and carries no values of its own:
    // its labels would cover the sizes of the unit's pipe.
    if (m_pPipe && m_nKind != NODE_CHS) {
        AddText(texts, PipeTextOf(*m_pPipe), m_pPipe->m_rcTopLabel, ENodeTextPlace::PipeUpper);
        AddText(texts, LengthElbows(m_pPipe->m_dLength, m_pPipe->m_nElbows, env.bMetric), m_pPipe->m_rcBottomLabel,
                ENodeTextPlace::PipeLower);
    }
    return texts;
}

std::vector<std::string> CDeviceNode::GetModuleOrder(const CDeviceODUInfo& record) const {
    // A node's own module connection list, when it has entries, overrides the component list of
    // the catalogue record.
    if (m_moduleConnectionList.empty()) return record.m_componentList;
    std::vector<std::string> modules;
    modules.reserve(m_moduleConnectionList.size());
    for (const CModuleConnection& module : m_moduleConnectionList) modules.push_back(module.m_strModel);
    return modules;
}

std::string CDeviceNode::GetPicturePath() const {
    // A path is returned only for an outdoor unit with a model, a document with a context, a
    // catalogue record with a picture name and an existing file; every other case yields an empty
    // string.
    if (m_nKind != NODE_ODU || GetModel().empty() || !m_pDocument || !m_pDocument->m_pContext) return {};
    CAirConditionSystem* list = GetSystemList();
    if (!list) return {};
    const CDeviceODUInfo* record = list->GetODURecord(GetModel());
    if (!record || record->m_strPic_Name.empty()) return {};
    std::string path = JoinPath(m_pDocument->m_pContext->ProgramDir(), "Pictures/" + record->m_strPic_Name);
    std::error_code ec;
    // The error_code overload does not throw, and any error counts as no file, so an empty string
    // is returned.
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}
