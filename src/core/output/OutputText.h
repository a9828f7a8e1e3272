#pragma once
// Small texts shared by the report and the drawing.
#include <string>
#include <vector>

struct COleDate;
class CDeviceNode;
class CDeviceInfo;

// The date in a strftime-like format ("%Y-%m-%d"); an invalid date gives "Invalid DateTime",
// a null date an empty text.
std::string FormatOleDate(const COleDate& date, const char* pszFormat);

// "L1L2…Ln" followed by "N" for a record with n phases.
std::string ConductorText(const CDeviceInfo& record);

// Branch-kit texts of an outdoor combination's module records, in module order; the joints between the
// modules are entries 1 … n − 1 (the first module joins nothing).
std::vector<std::string> ModuleBranchKits(const CDeviceNode& root);

class CEngineContext;
// Code set of the files written for other programs: [Output] "CodePage" of the preferences file,
// else the locale's code set.
std::string OutputCodeSet(const CEngineContext& context);
