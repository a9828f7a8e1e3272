#pragma once
// One fuzz input for the CAD block library reader, shared by the libFuzzer target and the test that
// replays the seeds and every input that once failed. The reader either refuses the text with a
// reason and holds no blocks, or holds blocks that keep the library's promises: at most 25
// connection points, extents around every corner of the geometry (an arc's centre is none), each
// block found by its name.
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/BlockLibrary.h"

inline bool CheckBlockLibraryInput(const uint8_t* data, size_t size, std::string& problem) {
    CBlockLibrary library;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!library.LoadText(text, &error)) {
        if (error.empty()) problem = "refused without a reason";
        else if (!library.Blocks().empty()) problem = "refused but kept blocks";
        return problem.empty();
    }
    for (const SBlockDefinition& block : library.Blocks()) {
        if (block.m_connectionPoints.size() > 25) problem = block.m_strName + ": more than 25 points";
        if (library.Find(block.m_strName + ".dwg") != &block) problem = block.m_strName + ": not found by its name";
        for (const SBlockEntity& e : block.m_entities)
            if (e.m_kind != SBlockEntity::EKind::Arc)  // an arc's centre may lie outside its extents
                for (const SBlockPoint& p : e.m_points)
                if (p.x < block.m_min.x || p.y < block.m_min.y || p.x > block.m_max.x || p.y > block.m_max.y)
                    problem = block.m_strName + ": a corner lies outside the extents";
        if (!problem.empty()) return false;
    }
    return true;
}
