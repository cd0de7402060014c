/*
 * Checks how the encoders of dynamics write, read and size their functions: the properties and
 * events an object owns, and the size and move functions. Each test first makes a graphic project,
 * then asks its terminal for encoders by kind number: 136 is the event, 137 and 138 the digital
 * and analog property, 139 the container, 140 and 141 the size and move function. Write puts the
 * record end character and a record code before the fields, while Read expects a message that
 * starts after the code. Sizes are counted against a function with nothing set.
 */
#include "encoders/TOFunctions.h"

#include "docmodel/DFuncContainer.h"
#include "project/DFunc.h"
#include "project/DProp.h"
#include "project/DSizeMoveFunc.h"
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
    // A macro call is kept as an action plus its number in m_Parameter2; the record joins the two
    // into "MACRO7", and reading takes them apart again.
    event->SetMacroAction();
    event->m_Parameter2.SetText("7");
    dynamics->AddTail(event);

    // Set after the functions were added, which shows that the number is fetched when the
    // container is written and not when a function joins it.
    owner.m_ObjectId.SetValue(5);
    TransferMessage m;
    m.BeginMessage(TC_SU);
    // The container alone is passed, so the 5 can only come from the owner it was attached to by
    // SetDynamics.
    ASSERT_EQ(project.GetTerminal()->GetEncoder(139)->Write(&m, dynamics), 1);
    const std::string end(1, char(m.GetRecordEndChar()));
    EXPECT_EQ(SentText(m), end + "DP\nM1\n5\nSHOW\n\n1\n" + end + "AP\nD100\n5\nBGCOL\n1\n" + end +
                               "EV\nINPVAL\n\n5\nMACRO7\n0\n0\n");
    // Writing changes the functions: the owner's number stays in their own m_ObjectId.
    EXPECT_EQ(analog->m_ObjectId.GetValue(), 5);

    // Read back (the caller has read the record code).
    ASSERT_TRUE(ReceiveText(m, "M2\n9\nTEXT\nOff\nOn\n"));
    // The fields arrive as address, number, property name, off value, on value, so "On" is the
    // fifth. The empty field in the written "DP" record is the off value.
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
    // Nothing set costs 9; with name, address and on value set the total is 24. A null property
    // costs 0, unlike the size function further down, which is sized as a new one.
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

TEST(FunctionEncoderTest, SizeAndMoveRecordsCarryTheLimitsLowValuesFirst)
{
    GraphicProject project;
    Terminal* t = project.GetTerminal();
    DSizeFunc size;
    SetAddress(size.m_IO_X, "D10");
    // The limits get eight different values, so that any swap in the record shows. They go out as
    // 1 2 3 4 for the corners, then both low values (5 for X, 7 for Y) before both high ones (6
    // and 8), and last the origin, 2 for UpperRight.
    size.m_MinX.SetValue(1);
    size.m_MinY.SetValue(2);
    size.m_MaxX.SetValue(3);
    size.m_MaxY.SetValue(4);
    size.m_ValLow_X.SetValue(5);
    size.m_ValHigh_X.SetValue(6);
    size.m_ValLow_Y.SetValue(7);
    size.m_ValHigh_Y.SetValue(8);
    size.m_Origin.SetValue(DSizeFunc::UpperRight);
    size.m_ObjectId.SetValue(3);
    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(t->GetEncoder(140)->Write(&m, &size), 1);
    const std::string end(1, char(m.GetRecordEndChar()));
    EXPECT_EQ(SentText(m), end + "SZ\nD10\n\n3\n1\n2\n3\n4\n5\n7\n6\n8\n2\n");

    DMoveFunc move;
    move.m_X2.SetValue(100);
    // Beginning again drops the size record from the message. The move record has the same order,
    // with m_X2 third among the corners, but ends without an origin field.
    m.BeginMessage(TC_SU);
    ASSERT_EQ(t->GetEncoder(141)->Write(&m, &move), 1);
    EXPECT_EQ(SentText(m), end + "MA\n\n\n0\n0\n0\n100\n0\n0\n0\n0\n0\n");

    ASSERT_TRUE(ReceiveText(m, "D1\nD2\n4\n10\n20\n30\n40\n1\n2\n3\n4\n7\n"));
    DSizeFunc read;
    ASSERT_EQ(t->GetEncoder(140)->Read(&m, &read), 1);
    EXPECT_EQ(read.m_ObjectId.GetValue(), 4);
    EXPECT_EQ(read.m_MaxY.GetValue(), 40);
    EXPECT_EQ(read.m_ValLow_Y.GetValue(), 2);
    EXPECT_EQ(read.m_ValHigh_X.GetValue(), 3);
    // An unknown origin code does not fail the read; the function ends up with LowerLeft.
    EXPECT_EQ(read.m_Origin.GetValue(), DSizeFunc::LowerLeft); // code 7 is none
}

TEST(FunctionEncoderTest, SizeAndMoveFunctionsCostWhatDiffersFromNewOnes)
{
    GraphicProject project;
    Terminal* t = project.GetTerminal();
    const int e = t->GetObjectOverheadA() + t->GetObjectOverheadB();
    const int a = t->GetIORefSize();
    TObject* sizeEncoder = t->GetEncoder(140);
    DSizeFunc size;
    EXPECT_EQ(sizeEncoder->GetSize(&size), e + 2);
    EXPECT_EQ(sizeEncoder->GetSize(nullptr), e + 2);
    SetAddress(size.m_IO_X, "D10");
    size.m_MaxX.SetValue(50);
    size.m_Origin.SetValue(DSizeFunc::UpperLeft);
    // With D10, MaxX and Origin set the sum is e + a + 8. The fixed part is e + 1 here, not the e
    // + 2 of a new function, so the cost of the set fields can't simply be added to the size of a
    // new one.
    EXPECT_EQ(sizeEncoder->GetSize(&size), (a + 2) + 3 + 2 + e + 1);
    DMoveFunc move;
    SetAddress(move.m_IO_Y, "D10");
    move.m_ObjectId.SetValue(1);
    EXPECT_EQ(t->GetEncoder(141)->GetSize(&move), 1 + (a + 1) + 3 + e + 1);
}
