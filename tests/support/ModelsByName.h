/*
 * Looks a class name up in a fixed table of factories and gives the caller a new model that it
 * owns. Names are compared exactly, case included, and must not be null.
 */
#pragma once
// Real terminal models by class name, hidden ones included (the registry
// does not create a model its edition hides), for tests that go through
// several model lines in one table.

#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/VoxModels.h"

#include <cstring>
#include <memory>

inline std::unique_ptr<Terminal> MakeModel(const char* name)
{
// The class name is turned into the text as well, so the two cannot drift apart: PNF_MODEL(VOX10)
// becomes the entry {"VOX10", a lambda making a VOX10}.
#define PNF_MODEL(M)                                                                                                   \
    {                                                                                                                  \
#M, [] { return std::unique_ptr<Terminal>(std::make_unique<M>()); }                                            \
    }
    // The lambdas capture nothing and so convert to plain function pointers; no model is built
    // until its entry is picked.
    static const struct {
        const char* name;
        std::unique_ptr<Terminal> (*make)();
    } models[] = {
        PNF_MODEL(VOX50_230),     PNF_MODEL(VOX90_100),   PNF_MODEL(VOXK700_100), PNF_MODEL(VOXK700_110),
        PNF_MODEL(VOXK700_400),   PNF_MODEL(VOXK700_500), PNF_MODEL(VOXK700_600), PNF_MODEL(VOXK700_610),
        PNF_MODEL(VOXK300_100),   PNF_MODEL(VOXK300_510), PNF_MODEL(VOXK600_400), PNF_MODEL(VOXK600_500),
        PNF_MODEL(VOXK600_600),   PNF_MODEL(VOXK200_400), PNF_MODEL(VOXK200_600), PNF_MODEL(VOXK150ET_410),
        PNF_MODEL(VOXK150ET_600), PNF_MODEL(VOXK610_600), PNF_MODEL(VOXK410_620), PNF_MODEL(VOXK100_400),
        PNF_MODEL(VOXK50_100),    PNF_MODEL(VOX10),       PNF_MODEL(VOX12),       PNF_MODEL(VOXK700_120),
        PNF_MODEL(VOXK710_110),   PNF_MODEL(VOXK710_120), PNF_MODEL(VOXK900_100), PNF_MODEL(VOXK700_200),
    };
#undef PNF_MODEL
    for (const auto& m : models)
        if (std::strcmp(m.name, name) == 0)
            return m.make();
    // A name without an entry gives null, so a class must be listed above before a test can ask
    // for it.
    return nullptr;
}
