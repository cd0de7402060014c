#pragma once
// Shorthands for the model classes: an encoder accessor that creates the
// encoder of the named class once, one that answers none, and the identity
// answers of a model class.

#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"

#define TERMINAL_ENCODER(Accessor, Slot, ClassName)                                                                    \
    TObject* Accessor() override { return CreateEncoderOnce(Terminal::Slot, ClassName); }

#define TERMINAL_NO_ENCODER(Accessor)                                                                                  \
    TObject* Accessor() override { return nullptr; }

// Model id, model name and version text.
#define TERMINAL_IDENTITY(Id, ModelName, Version)                                                                      \
    int GetModelId() const override { return Id; }                                                                     \
    CString GetModelName() const override { return ModelName; }                                                        \
    CString GetVersionText() const override { return Version; }

// Model id and version text; the model name is the registry name of the id.
#define TERMINAL_IDENTITY_REGISTRY_NAME(Id, Version)                                                                   \
    int GetModelId() const override { return Id; }                                                                     \
    CString GetModelName() const override { return TerminalRegistry::GetNameById(Id); }                                \
    CString GetVersionText() const override { return Version; }
