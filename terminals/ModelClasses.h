#pragma once
// The table of the terminal model classes built into the program: the
// registry makes a model's Terminal through the factory of its class name.

#include "terminals/TerminalRegistry.h"

#include <cstddef>

struct ModelClassEntry {
    const char* className;
    TerminalCreateFn create;
};

// All built-in model classes, the bases that the registry never creates
// included.
const ModelClassEntry* GetBuiltInModelClasses(size_t& count);
// The factory of a built-in model class; null for an unknown name.
TerminalCreateFn FindBuiltInModelClass(const char* className);
