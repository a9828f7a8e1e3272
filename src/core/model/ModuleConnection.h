#pragma once
// One module of a combined outdoor unit: its model, its connection pipes and its branch kit. The
// outdoor node keeps one record per module in the order confirmed in the outdoor dialog, and the
// diagram, the report and the CAD drawing take names, pictures and pipes from these records alike.
// The dialog computes them when it is confirmed; a loaded project gets them again from the module
// order the file keeps (heat recovery) or the catalogue's, as project files do not store the pipes.
#include <string>

// Outer pipe diameters in mm; the high-pressure gas size is used by three-pipe (heat-recovery) systems only.
struct CPipeSizes {
    double m_dGas = 0;
    double m_dLiquid = 0;
    double m_dHighPressure = 0;
    bool operator==(const CPipeSizes&) const = default;
};

struct CModuleConnection {
    std::string m_strModel;      // the module's model
    std::string m_strBranchKit;  // joint between this module and the modules before it
    CPipeSizes m_modulePipe;     // the module's own connection pipe
    CPipeSizes m_jointPipe;      // from this module's joint on (all 0 for the first module)
    bool operator==(const CModuleConnection&) const = default;
};
