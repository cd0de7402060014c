#pragma once
// Helpers of the model tests: every model created by id with all hidden
// models enabled, and the encoder class a model names for an object kind.

#include "drivers/DriverSelection.h"
#include "encoders/TObject.h"
#include "project/Globals.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "terminals/VoxModels.h"
#include "tests/support/TestEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

inline void EnableAllModels()
{
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
        TerminalRegistry::SetEnableFlag(f, 1);
}

// The model of an id, hidden models included.
inline std::unique_ptr<Terminal> ModelOfId(int id)
{
    EnableAllModels();
    return TerminalRegistry::CreateTerminal(id);
}

// The ids the registry creates.
inline constexpr int kCreatedIds[] = {
    3,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
    31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54,
    55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75,
};

// The class name of an encoder: the name a test encoder was made under,
// or the program's own class; "none" for none. Call
// MakeUnknownEncodersAsTestEncoders first, so that classes no factory
// makes are made as test encoders.
inline std::string EncoderClassOf(TObject* e)
{
    if (!e)
        return "none";
    if (auto* te = dynamic_cast<TestEncoder*>(e))
        return te->GetClassName();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*e).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : "?";
}

// The class name of the encoder that a model gives for an object kind.
inline std::string EncoderClassOf(Terminal& t, int kind) { return EncoderClassOf(t.GetEncoder(kind)); }

// A stored driver selection of a legacy model id (PROFIBUS only when the id
// has no other); the empty selection for id 0.
inline DriverSelection LegacySelection(int id)
{
    for (int dp : {0, 1})
        for (int c24 : {0, 1})
            for (uint16_t variant : {0, 1}) {
                DriverSelection s = FindLegacySelection(id, variant, c24, dp);
                if (!s.IsEmpty())
                    return s;
            }
    return {};
}

// The class name of a model.
inline std::string ModelClassOf(const Terminal& t)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(t).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : "?";
}

// The models the registry does not create, or that the test projects
// stand their own model in place of, by class name.
inline const std::map<std::string, std::function<std::unique_ptr<Terminal>()>>& UnlistedModels()
{
    static const std::map<std::string, std::function<std::unique_ptr<Terminal>()>> models = {
        {"VOX50_230", [] { return std::unique_ptr<Terminal>(new VOX50_230); }},
        {"VOX50_300", [] { return std::unique_ptr<Terminal>(new VOX50_300); }},
        {"VOX10", [] { return std::unique_ptr<Terminal>(new VOX10); }},
        {"VOX10_21X", [] { return std::unique_ptr<Terminal>(new VOX10_21X); }},
        {"VOX90_100", [] { return std::unique_ptr<Terminal>(new VOX90_100); }},
        {"VOX90_110", [] { return std::unique_ptr<Terminal>(new VOX90_110); }},
        {"VOXK700_100", [] { return std::unique_ptr<Terminal>(new VOXK700_100); }},
        {"VOXK50_100", [] { return std::unique_ptr<Terminal>(new VOXK50_100); }},
        {"VOXK700_121p", [] { return std::unique_ptr<Terminal>(new VOXK700_121p); }},
        {"TALVEN30_100", [] { return std::unique_ptr<Terminal>(new TALVEN30_100); }},
        {"TALVEN20_100", [] { return std::unique_ptr<Terminal>(new TALVEN20_100); }},
    };
    return models;
}

// A model by its class name; null for a name no model has.
inline std::unique_ptr<Terminal> ModelOfClass(const std::string& name)
{
    auto it = UnlistedModels().find(name);
    if (it != UnlistedModels().end())
        return it->second();
    for (int id : kCreatedIds)
        if (std::unique_ptr<Terminal> t = ModelOfId(id); t && ModelClassOf(*t) == name)
            return t;
    return nullptr;
}

// The class names of every model: the registry's and the others.
inline std::vector<std::string> EveryModelClass()
{
    std::vector<std::string> names;
    for (const auto& entry : UnlistedModels())
        names.push_back(entry.first);
    for (int id : kCreatedIds)
        if (std::unique_ptr<Terminal> t = ModelOfId(id)) {
            const std::string name = ModelClassOf(*t);
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    return names;
}

// A real model by class name, the current terminal while this lives.
class CurrentModel {
public:
    explicit CurrentModel(const std::string& name) : m_model(ModelOfClass(name))
    {
        m_previous = SetCurrentTerminal(m_model.get());
    }
    ~CurrentModel() { SetCurrentTerminal(m_previous); }
    CurrentModel(const CurrentModel&) = delete;
    CurrentModel& operator=(const CurrentModel&) = delete;

    Terminal* operator->() const { return m_model.get(); }
    Terminal* get() const { return m_model.get(); }

private:
    std::unique_ptr<Terminal> m_model;
    Terminal* m_previous = nullptr;
};
