#pragma once
// An object's record as the fields its model's encoder writes, and a record
// read back into an object, for the encoder tests.

#include "docmodel/DBase.h"
#include "encoders/TObject.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Fields = std::vector<std::string>;

// The fields an object's encoder writes into an empty message.
inline Fields fieldsOf(DBase& o)
{
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(e ? e->Write(&m, &o) : 0, 1);
    return m.fields;
}

// Reads the fields into the object through its encoder.
inline void readInto(DBase& o, const Fields& fields)
{
    std::string record;
    for (const std::string& f : fields)
        record += f + "\n";
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, record));
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Read(&m, &o), 1);
}
