#pragma once
// The objects a file test read, one by one: each is of the kind expected,
// its file values differ from a new object's, a copy equals it, and the
// copy written to a binary archive reads back equal.

#include "docmodel/DContainer.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline void ExpectEachObjectCopiesAndArchivesWhole(DContainer& container, const std::vector<int>& kinds)
{
    ASSERT_EQ(container.GetCount(), int(kinds.size()));
    POSITION p = nullptr;
    size_t i = 0;
    for (DBase* object = container.GetFirst(p); object; object = container.GetNext(p), ++i) {
        ASSERT_EQ(object->GetTypeId(), kinds[i]);
        // The file's values are not a new object's.
        std::unique_ptr<DBase> fresh(object->CreateSameType());
        EXPECT_FALSE(fresh->IsEqual(object)) << object->GetKeyword();
        fresh->CopyFrom(object);
        EXPECT_TRUE(fresh->IsEqual(object)) << object->GetKeyword();

        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(fresh.get());
        }
        file.SeekToBegin();
        std::unique_ptr<DBase> back;
        {
            CArchive ar(&file, CArchive::load);
            back.reset(dynamic_cast<DBase*>(ar.ReadObject(nullptr)));
        }
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->IsEqual(object)) << object->GetKeyword();
    }
}
