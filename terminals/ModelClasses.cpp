/*
 * Maps the class names of the terminal models to functions that create them, so that a terminal
 * can be made from a name held as text. A single constant table feeds both entry points: one hands
 * out the whole list, the other searches it for one name. Looking up "VOXK710_110", for example,
 * yields a function whose result is a VOXK710_110 with model id 33. A new model can be created by
 * name only after it has a row in the table.
 */
#include "terminals/ModelClasses.h"

#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"

#include <iterator>
#include <string>

namespace {

// One instance per model gives all of them the same signature, which lets them share a table
// column. The model must derive from Terminal, be complete and have a default constructor, or its
// row does not compile. The caller owns the new object.
template <class Model>
std::unique_ptr<Terminal> Create()
{
    return std::make_unique<Model>();
}

// Every model class of the chain, by class name.
const ModelClassEntry kModelClasses[] = {
    {"VOX50_230", &Create<VOX50_230>},
    {"VOX10", &Create<VOX10>},
    {"VOX10_21X", &Create<VOX10_21X>},
    {"VOX50_300", &Create<VOX50_300>},
    {"VOX90_100", &Create<VOX90_100>},
    {"VOX90_110", &Create<VOX90_110>},
    {"VOX12", &Create<VOX12>},
    {"VOXK700_100", &Create<VOXK700_100>},
    {"VOXK700_110", &Create<VOXK700_110>},
    {"VOXK700_120", &Create<VOXK700_120>},
    {"VOXK700_120z", &Create<VOXK700_120z>},
    {"VOXK700_121p", &Create<VOXK700_121p>},
    {"VOXK710_110", &Create<VOXK710_110>},
    {"VOXK710_120", &Create<VOXK710_120>},
    {"VOXK300_100", &Create<VOXK300_100>},
    {"VOXK200_100", &Create<VOXK200_100>},
    {"TALVEN20_100", &Create<TALVEN20_100>},
    {"VOXK200_400", &Create<VOXK200_400>},
    {"VOXK100_400", &Create<VOXK100_400>},
    {"VOXK100_600", &Create<VOXK100_600>},
    {"VOXK150_400", &Create<VOXK150_400>},
    {"VOXK150ET_410", &Create<VOXK150ET_410>},
    {"VOXK150ET_600", &Create<VOXK150ET_600>},
    {"VOXK150_600", &Create<VOXK150_600>},
    {"VOXK50_100", &Create<VOXK50_100>},
    {"VOXK200_600", &Create<VOXK200_600>},
    {"VOXK200_620", &Create<VOXK200_620>},
    {"VOXK300_110", &Create<VOXK300_110>},
    {"TALVEN30_100", &Create<TALVEN30_100>},
    {"VOXK300_400", &Create<VOXK300_400>},
    {"VOXK300_500", &Create<VOXK300_500>},
    {"VOXK300_510", &Create<VOXK300_510>},
    {"VOXK300_600", &Create<VOXK300_600>},
    {"VOXK300_610", &Create<VOXK300_610>},
    {"VOXK600_400", &Create<VOXK600_400>},
    {"VOXK600_500", &Create<VOXK600_500>},
    {"VOXK600_600", &Create<VOXK600_600>},
    {"VOXK600T_600", &Create<VOXK600T_600>},
    {"VOXK600T_610", &Create<VOXK600T_610>},
    {"VOXK600_610", &Create<VOXK600_610>},
    {"VOXK700_200", &Create<VOXK700_200>},
    {"VOXK700_400", &Create<VOXK700_400>},
    {"VOXK700_500", &Create<VOXK700_500>},
    {"VOXK700_600", &Create<VOXK700_600>},
    {"VOXK700_610", &Create<VOXK700_610>},
    {"VOXK710_200", &Create<VOXK710_200>},
    {"VOXK710_400", &Create<VOXK710_400>},
    {"VOXK710_500", &Create<VOXK710_500>},
    {"VOXK710_600", &Create<VOXK710_600>},
    {"VOXK610_600", &Create<VOXK610_600>},
    {"VOXK610PORTRAIT_600", &Create<VOXK610PORTRAIT_600>},
    {"VOXK610PORTRAIT_610", &Create<VOXK610PORTRAIT_610>},
    {"VOXK610_610", &Create<VOXK610_610>},
    {"VOXK615_600", &Create<VOXK615_600>},
    {"VOXK615PORTRAIT_600", &Create<VOXK615PORTRAIT_600>},
    {"VOXK615PORTRAIT_610", &Create<VOXK615PORTRAIT_610>},
    {"VOXK615_610", &Create<VOXK615_610>},
    {"VOXK410_620", &Create<VOXK410_620>},
    {"VOXK410PORTRAIT_620", &Create<VOXK410PORTRAIT_620>},
    {"VOXK710_610", &Create<VOXK710_610>},
    {"VOXK900_100", &Create<VOXK900_100>},
    {"VOXK900_400", &Create<VOXK900_400>},
    {"VOXK900_410", &Create<VOXK900_410>},
    {"VOXK900_500", &Create<VOXK900_500>},
    {"VOXK900_600", &Create<VOXK900_600>},
    {"VOXK900_610", &Create<VOXK900_610>},
    {"VOXK900_VT", &Create<VOXK900_VT>},
    {"VOXK900_VT_500", &Create<VOXK900_VT_500>},
    {"VOXK900_VT_600", &Create<VOXK900_VT_600>},
    {"VOXK900_VT_610", &Create<VOXK900_VT_610>},
    {"VOXK910_400", &Create<VOXK910_400>},
    {"VOXK910_500", &Create<VOXK910_500>},
    {"VOXK910_600", &Create<VOXK910_600>},
    {"VOXK910WEMO_600", &Create<VOXK910WEMO_600>},
    {"VOXK910WEMO_610", &Create<VOXK910WEMO_610>},
    {"VOXK910_610", &Create<VOXK910_610>},
};

} // namespace

// The pointer leads to the table itself, which lives as long as the program: the caller must not
// free it, and must stay below count because no end marker follows the last row.
const ModelClassEntry* GetBuiltInModelClasses(size_t& count)
{
    count = std::size(kModelClasses);
    return kModelClasses;
}

TerminalCreateFn FindBuiltInModelClass(const char* className)
{
    // Comparing a std::string with a null pointer is undefined, so null is answered here in the
    // same way as an unknown name.
    if (!className)
        return nullptr;
    // Compares the text and not the pointers, with case and full length counting: "VOXK700" does
    // not find "VOXK700_100". If a name were listed twice, the first row would win.
    for (const ModelClassEntry& e : kModelClasses)
        if (std::string(e.className) == className)
            return e.create;
    // An unknown or empty name ends here, so the result has to be tested before it is called.
    return nullptr;
}
