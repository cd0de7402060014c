#include "encoders/TOFunctions.h"

#include "docmodel/DFuncContainer.h"
#include "project/DFunc.h"
#include "project/DProp.h"
#include "terminals/Terminal.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <string>

TEST(FunctionEncoderTest, PropertiesFollowTheirOwnerWithItsNumber)
{
    GraphicProject project;
    DBase owner; // any object may own dynamics
    auto* dynamics = new DFuncContainer;
    owner.SetDynamics(dynamics);
    auto* digital = new DDigProp;
    digital->m_PropertyName.SetText("SHOW");
    SetAddress(digital->m_IO, "M1");
    digital->m_OnValue.SetText("1");
    dynamics->AddTail(digital);
    auto* analog = new DAnaProp;
    analog->m_PropertyName.SetText("BGCOL");
    SetAddress(analog->m_IO, "D100");
    analog->m_Length.SetValue(1);
    dynamics->AddTail(analog);
    auto* event = new DEvent;
    event->m_EventName.SetText("INPVAL");
    event->SetMacroAction();
    event->m_Parameter2.SetText("7");
    dynamics->AddTail(event);

    owner.m_ObjectId.SetValue(5);
    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(project.GetTerminal()->GetEncoder(139)->Write(&m, dynamics), 1);
    const std::string end(1, char(m.GetRecordEndChar()));
    EXPECT_EQ(SentText(m), end + "DP\nM1\n5\nSHOW\n\n1\n" + end + "AP\nD100\n5\nBGCOL\n1\n" + end +
                               "EV\nINPVAL\n\n5\nMACRO7\n0\n0\n");
    EXPECT_EQ(analog->m_ObjectId.GetValue(), 5);

    // Read back (the caller has read the record code).
    ASSERT_TRUE(ReceiveText(m, "M2\n9\nTEXT\nOff\nOn\n"));
    DDigProp readDigital;
    ASSERT_EQ(project.GetTerminal()->GetEncoder(137)->Read(&m, &readDigital), 1);
    EXPECT_EQ(std::string(readDigital.m_IO.GetAddress().c_str()), "M2");
    EXPECT_EQ(readDigital.m_ObjectId.GetValue(), 9);
    EXPECT_EQ(std::string(readDigital.m_OnValue.GetString().c_str()), "On");
    ASSERT_TRUE(ReceiveText(m, "INPVAL\n\n4\nMACRO7\n0\n0\n"));
    DEvent readEvent;
    ASSERT_EQ(project.GetTerminal()->GetEncoder(136)->Read(&m, &readEvent), 1);
    EXPECT_TRUE(readEvent.IsMacroAction());
    EXPECT_EQ(std::string(readEvent.m_Parameter2.GetString().c_str()), "7");
    EXPECT_EQ(std::string(readEvent.m_Parameter.GetString().c_str()), "0");
}

TEST(FunctionEncoderTest, SizesInTerminalMemory)
{
    GraphicProject project;
    TObject* digital = project.GetTerminal()->GetEncoder(137);
    TObject* analog = project.GetTerminal()->GetEncoder(138);
    DDigProp d;
    EXPECT_EQ(digital->GetSize(&d), 1 + 3 + 4 + 1); // nothing set
    d.m_PropertyName.SetText("SHOW");
    SetAddress(d.m_IO, "M1");
    d.m_OnValue.SetText("1");
    EXPECT_EQ(digital->GetSize(&d), 8 + 7 + 4 + 4 + 1);
    EXPECT_EQ(digital->GetSize(nullptr), 0);

    DAnaProp a;
    a.m_Length.SetValue(1);
    const int withLength = analog->GetSize(&a);
    a.m_Length.SetValue(0);
    EXPECT_EQ(analog->GetSize(&a), withLength - 3);
}
