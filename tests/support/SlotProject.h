#pragma once
// A current project that is no more than the driver of its slot 1: for
// tests of the objects that ask the project for a slot's driver.

#include "docmodel/DocumentContext.h"

struct SlotProject : DocProject {
    DocDriver* driver = nullptr;
    int GetCurrentController() const override { return 1; }
    int IsReceiving() const override { return 0; }
    DocDriver* GetSlotDriver(int slot) const override { return slot == 1 ? driver : nullptr; }
    IONaming* GetSlotNaming(int) const override { return nullptr; }
    DocTerminal* GetProjectTerminal() const override { return nullptr; }
    int GetProjectSize() const override { return 0; }
};
