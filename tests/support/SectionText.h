#pragma once
// An object's section of the project file as text, and back: for the tests
// of document objects.

#include "docmodel/DBase.h"
#include "docmodel/TextArchive.h"

#include <gtest/gtest.h>

#include <string>

// The object's section as WriteText writes it at the top level.
inline std::string WrittenSection(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    ar.Close();
    return ar.GetWrittenText();
}

// Reads a section (its header on the first line) into the object, as the
// project reader does after the header.
inline int ReadSection(DBase& object, const std::string& text)
{
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    return object.ReadText(ar);
}
