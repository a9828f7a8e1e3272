#pragma once
// The re-selection dialog: the indoor units below a node, each recommended again from the data
// stored in it when the user checks its row; OK writes the accepted proposals back.
#include <string>
#include <vector>

class CEngineContext;
class CDeviceNode;

class CRecomModsDlgModel {
public:
    struct CRow {
        std::string m_strName;      // the unit's name (column "ID")
        std::string m_strModel;     // its model when the dialog opened
        std::string m_strProposal;  // model of the last recommendation ("" for none)
        std::string m_strRemark;    // why there is no proposal ("" when there is one or none was asked)
        bool m_bChecked = false;
        double m_dRequired = 0;     // required value of the last recommendation (kW, or m³/h of fresh air)
    };

    // The indoor units the dialog lists for a node: the node itself when it is one and every
    // indoor unit below it, in tree order.
    static std::vector<CDeviceNode*> Candidates(const CDeviceNode* pNode);
    // Whether the re-select command runs on the selected node: an outdoor or indoor unit needs a
    // model and candidates, an empty outlet never, any other node candidates.
    static bool CanReselect(const CDeviceNode* pNode);

    CRecomModsDlgModel(CEngineContext& context, CDeviceNode& node);

    // ---- texts of the window ----
    std::string Caption() const;
    // Titles of the five columns: select, "ID", current model, proposed model, remark.
    std::vector<std::string> ColumnTitles() const;
    std::string SelectAllText() const;
    std::string RecommendText() const;
    std::string OkText() const;
    std::string CancelText() const;
    // Every remark a recommendation can leave (the window sizes its remark column for them).
    std::vector<std::string> RemarkTexts() const;

    const std::vector<CRow>& Rows() const { return m_rows; }
    void SetChecked(size_t nRow, bool bChecked);
    // "Select all": checks or unchecks every row.
    void SelectAll(bool bChecked);
    // Recommends a model again for every checked row; nothing is written to the units.
    void RecommendAgain();
    // Checked rows with a proposal take the model and lose their re-selection mark; unchecked rows
    // without a remark only lose the mark.
    void OnOK();

    CDeviceNode& Node() { return m_node; }

private:
    // The indoor unit of that name in the project's register (null when it is none).
    CDeviceNode* FindUnit(const std::string& strName) const;
    void Recommend(CRow& row, CDeviceNode& unit);
    // Area mode: the required value also becomes the unit's calculated load.
    void Apply(const CRow& row, CDeviceNode& unit);
    bool IsChinese() const;

    CEngineContext& m_context;
    CDeviceNode& m_node;
    std::vector<CRow> m_rows;
};
