#pragma once
// The connection pipes and branch kit of one module of a combined outdoor unit. The outdoor node
// keeps one record per module, in module order; the outdoor dialog computes them when it is
// confirmed and a loaded project gets them again, as project files do not store them.
#include <string>

// Outer pipe diameters in mm; the high-pressure gas size is used by three-pipe (heat-recovery) systems only.
struct CPipeSizes {
    double m_dGas = 0;
    double m_dLiquid = 0;
    double m_dHighPressure = 0;
    bool operator==(const CPipeSizes&) const = default;
};

struct CModuleConnection {
    std::string m_strBranchKit;  // joint between this module and the modules before it
    CPipeSizes m_modulePipe;     // the module's own connection pipe
    CPipeSizes m_jointPipe;      // from this module's joint on (all 0 for the first module)
    bool operator==(const CModuleConnection&) const = default;
};
