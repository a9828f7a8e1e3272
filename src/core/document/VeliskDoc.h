#pragma once
// The one open project document: the project with its five models, the palette, the drawing font,
// the file version and the zoom, over what the tree sees of it (model/TreeDocument). Loading and
// saving live with the project file code.
#include <memory>
#include <string>
#include <vector>

#include "document/Project.h"
#include "model/LogFont.h"
#include "model/TBoxBitMap.h"
#include "model/TreeDocument.h"

class CDeviceNode;
class CEngineContext;

class CVeliskDoc final : public CTreeDocument {
public:
    explicit CVeliskDoc(CEngineContext* pContext);
    ~CVeliskDoc() override;

    static constexpr int kFileVersion = 344;

    std::string m_strCadPath;  // [Autocad] Path of the preferences file
    std::unique_ptr<CProject> m_pProject;
    CLogFont m_font;
    int m_nFileVersion = kFileVersion;
    CDeviceNode* m_pLoadParent = nullptr;
    int m_bSI = 1;
    double m_dScale = 1.0;
    int m_bFresh = 0;
    // The unit palette's twelve tools, the tool the user picked there (-1: none) and the tool an
    // add command is running with (null between commands).
    std::vector<CTBoxBitMap> m_toolList = MakePaletteTools();
    int m_nPickedTool = -1;
    const CTBoxBitMap* m_pCurTool = nullptr;

    // The run's context with its selection engine (the same object the tree sees as m_pContext).
    CEngineContext* Engine() const { return m_pEngine; }

    CProject* GetProject() const { return m_pProject.get(); }
    CProjectSettings* GetSettings() const override { return m_pProject ? m_pProject->GetSettings() : nullptr; }
    CAirConditionSystem* GetSystemList() const override { return m_pProject ? m_pProject->GetSystemList() : nullptr; }

    // Before new and open: tabs removed, project cleared, electrical and remote-monitoring flags and
    // zoom reset. The counters stay.
    void DeleteContents();

private:
    CEngineContext* m_pEngine = nullptr;
};

// The document a tree belongs to, with its project (null for a tree without one). Every tree of the
// program belongs to a CVeliskDoc; the tree itself sees only its CTreeDocument face.
inline CVeliskDoc* DocumentOf(CTreeDocument* pDocument) { return dynamic_cast<CVeliskDoc*>(pDocument); }
