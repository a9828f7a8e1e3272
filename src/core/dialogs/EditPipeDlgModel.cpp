/*
 * Fills the pipe dialog from the node's length and elbow count and writes both back on OK,
 * converting the length between model and display units.
 */
#include "dialogs/EditPipeDlgModel.h"

#include "base/Format.h"
#include "model/DeviceNode.h"
#include "selection/EngineContext.h"

CEditPipeDlgModel::CEditPipeDlgModel(CEngineContext& context, CDeviceNode& pipe) : m_context(context), m_pipe(pipe) {
    m_strLength = StrFormat("%.2f", context.Locale().LengthToDisplay(pipe.GetLength()));
    // OK converts this parsed text back rather than the stored length, so 3.456 in the display
    // unit is saved as 3.46.
    m_dShownLength = ParseDecimal(m_strLength);
    m_strElbows = StrFormat("%d", pipe.GetElbows());
}

const std::string& CEditPipeDlgModel::Text(int n) const { return m_context.Text(n); }

std::string CEditPipeDlgModel::UnitLabel() const { return m_context.Locale().GetUnitLabels().m_strLength; }

void CEditPipeDlgModel::OnOK() {
    m_pipe.SetLength(m_context.Locale().LengthToModel(m_dShownLength));
    m_pipe.SetElbows(ParseInt(m_strElbows));
}
