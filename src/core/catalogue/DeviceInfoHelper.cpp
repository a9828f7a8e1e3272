/*
 * Fills indoor and outdoor catalogue records from one query by model name. LoadRecord runs the
 * query and hands the result to ReadFields. ReadFields reads each column into the matching member
 * through CRecordset::Read, so an unreadable cell keeps the record's default.
 * CCatalogueRecordLoader creates a fresh record and a short-lived helper on each call and turns a
 * zero result into nullptr. The two LoadRecord versions differ on an empty result: the indoor one
 * still returns 1 with a default record, while the outdoor one returns 0.
 */
#include "catalogue/DeviceInfoHelper.h"

#include "catalogue/AccessHelper.h"

int CDeviceIDUInfoHelper::LoadRecord(const std::string& model, CDeviceInfo& record) {
    CRecordsetPtr rs = m_pAccessHelper->GetRecordset("Select * from idus where Name = ?", {model});
    if (!rs) return 0;
    // With no row, ReadFields is not called, so the caller gets 1 and a record holding only its
    // defaults, including an empty m_strName.
    if (rs->GetRecordCount() != 0) ReadFields(*rs, record);
    return 1;
}

// Every column is looked up by name; one that cannot be read is reported and leaves the record's default.
void CDeviceIDUInfoHelper::ReadFields(CRecordset& rs, CDeviceInfo& base) {
    // The interface passes the base type, so a record of the other kind is left untouched.
    auto* record = dynamic_cast<CDeviceIDUInfo*>(&base);
    if (!record) return;
    // Reads the first row, whatever the current position was.
    rs.MoveFirst();
    rs.Read("SeriesName", record->m_strSeriesName);
    rs.Read("Refrigerant", record->m_strRefrigerant);
    rs.Read("Class", record->m_strClass);
    rs.Read("Name", record->m_strName);
    // FuncType is read into a copy seeded with the current value, so an unreadable cell keeps 4.
    // SetFuncType then normalises it: a catalogue 7 or -1 is stored as 4, while 3 is kept.
    int nFuncType = record->m_nFuncType;
    rs.Read("FuncType", nFuncType);
    record->SetFuncType(nFuncType);
    rs.Read("CoolCap", record->m_dCoolCap);
    rs.Read("HeatCap", record->m_dHeatCap);
    rs.Read("AiHeatPower", record->m_dAiHeatPower);
    rs.Read("AiHeat_Curr", record->m_dAiHeat_Curr);
    rs.Read("Fan_Power", record->m_dFan_Power);
    rs.Read("Fan_Curr", record->m_dFan_Curr);
    rs.Read("WindVol", record->m_nWindVol);
    rs.Read("StaSurPres", record->m_nStaSurPres);
    rs.Read("AdjSurPres", record->m_nAdjSurPres);
    rs.Read("HighPressure", record->m_dHighPressure);
    rs.Read("GasPipeDia", record->m_dGasPipeDia);
    rs.Read("LiPipeDia", record->m_dLiPipeDia);
    rs.Read("DrPipeThickness", record->m_dDrPipeThickness);
    rs.Read("DrPipeODia", record->m_dDrPipeODia);
    rs.Read("Length", record->m_nLength);
    rs.Read("Width", record->m_nWidth);
    rs.Read("Height", record->m_nHeight);
    rs.Read("Weight", record->m_nWeight);
    rs.Read("Volt", record->m_nVolt);
    rs.Read("Freq", record->m_nFreq);
    rs.Read("Phases", record->m_nPhases);
    rs.Read("PLineDia", record->m_dPLineDia);
    rs.Read("PLineCount", record->m_nPLineCount);
    rs.Read("GPipe_Unit", record->m_strGPipe_Unit);
    rs.Read("DPipe_Unit", record->m_strDPipe_Unit);
    rs.Read("Breaker", record->m_strBreaker);
    rs.Read("PDF_Name", record->m_strPDF_Name);
}

int CDeviceODUInfoHelper::LoadRecord(const std::string& model, CDeviceInfo& record) {
    // A failed query reads as "not found" rather than ending the program.
    CRecordsetPtr rs = m_pAccessHelper->GetRecordset("Select * from odus where Name = ?", {model});
    // Here an empty result also gives 0, so LoadODU returns nullptr for a model the catalogue
    // lacks.
    if (!rs || rs->GetRecordCount() == 0) return 0;
    ReadFields(*rs, record);
    return 1;
}

void CDeviceODUInfoHelper::ReadFields(CRecordset& rs, CDeviceInfo& base) {
    auto* record = dynamic_cast<CDeviceODUInfo*>(&base);
    if (!record) return;
    rs.MoveFirst();
    rs.Read("SeriesName", record->m_strSeriesName);
    rs.Read("Name", record->m_strName);
    rs.Read("CoolCap", record->m_dCoolCap);
    rs.Read("HeatCap", record->m_dHeatCap);
    rs.Read("LtHtCap", record->m_dLtHtCap);
    rs.Read("Refrigerant", record->m_strRefrigerant);
    rs.Read("RefVol", record->m_dRefVol);
    rs.Read("Length", record->m_nLength);
    rs.Read("Width", record->m_nWidth);
    rs.Read("Height", record->m_nHeight);
    rs.Read("HPGasPipeDia", record->m_dHPGasPipeDia);
    rs.Read("GasPipeDia", record->m_dGasPipeDia);
    rs.Read("LiPipeDia", record->m_dLiPipeDia);
    rs.Read("Weight", record->m_nWeight);
    rs.Read("RatedCoPower", record->m_dRatedCoPower);
    rs.Read("RatedHtPower", record->m_dRatedHtPower);
    rs.Read("LtHtRatedPow", record->m_dLtHtRatedPow);
    rs.Read("Volt", record->m_nVolt);
    rs.Read("Freq", record->m_nFreq);
    rs.Read("Phases", record->m_nPhases);
    rs.Read("RatedCoCurr", record->m_dRatedCoCurr);
    rs.Read("RatedHtCurr", record->m_dRatedHtCurr);
    rs.Read("LtHtRatedCurr", record->m_dLtHtRatedCurr);
    rs.Read("PLineDia", record->m_dPLineDia);
    rs.Read("PLineCount", record->m_nPLineCount);
    rs.Read("GPipe_Unit", record->m_strGPipe_Unit);
    rs.Read("Breaker", record->m_strBreaker);
    // Same pattern as FuncType: the text goes into a copy, then SetComponents rebuilds
    // m_componentList and m_bCombination from it. For example, "A,B," gives modules A and B and a
    // combination, while "-" gives a single unit. Writing m_strComponents directly would leave the
    // module list out of step.
    std::string strComponents = record->m_strComponents;
    rs.Read("Components", strComponents);
    record->SetComponents(strComponents);
    // Con_Boards stays -1 when unreadable; BoardCount reports a catalogue 0 as 1.
    rs.Read("Con_Boards", record->m_nCon_Boards);
    rs.Read("MaxIDUs", record->m_nMaxIDUs);
    rs.Read("PDF_Name", record->m_strPDF_Name);
    rs.Read("Pic_Name", record->m_strPic_Name);
    int nFuncType = record->m_nFuncType;
    rs.Read("FuncType", nFuncType);
    record->SetFuncType(nFuncType);
}

std::unique_ptr<CDeviceIDUInfo> CCatalogueRecordLoader::LoadIDU(const std::string& strModel) {
    auto record = std::make_unique<CDeviceIDUInfo>();
    // The helper only borrows the access helper for this call. The returned pointer owns the
    // record.
    CDeviceIDUInfoHelper helper(*m_pAccessHelper);
    // For indoor units, the result is nullptr only when the query failed; a model the catalogue
    // lacks yields a default record.
    return helper.LoadRecord(strModel, *record) ? std::move(record) : nullptr;
}

std::unique_ptr<CDeviceODUInfo> CCatalogueRecordLoader::LoadODU(const std::string& strModel) {
    auto record = std::make_unique<CDeviceODUInfo>();
    CDeviceODUInfoHelper helper(*m_pAccessHelper);
    return helper.LoadRecord(strModel, *record) ? std::move(record) : nullptr;
}
