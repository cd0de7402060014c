#pragma once
// Small helpers for tests of document objects: the key lines an object
// writes, and an address set as the user types it.

#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "docmodel/TextArchive.h"

#include <gtest/gtest.h>

#include <string>

inline std::string WrittenFields(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteFields(ar));
    ar.Close();
    return ar.GetWrittenText();
}

inline bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

inline void SetAddress(DIOValue& io, const char* text)
{
    CString assigned;
    io.AssignText(assigned, text);
}
