/*
 * Gives the delete dialog its caption, option and button texts from the engine context's language
 * texts; the option chosen stays in the model's public field.
 */
#include "dialogs/DelUnitDlgModel.h"

#include "selection/EngineContext.h"

std::string CDelUnitDlgModel::Caption() const { return m_context.Text(76); }
std::string CDelUnitDlgModel::KeepDownstreamText() const { return m_context.Text(77); }
std::string CDelUnitDlgModel::DeleteAllText() const { return m_context.Text(78); }
std::string CDelUnitDlgModel::OkText() const { return m_context.Text(74); }
std::string CDelUnitDlgModel::CancelText() const { return m_context.Text(75); }
