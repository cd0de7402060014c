// Key boxes and command buttons; key boxes and touch keys turning into each
// other on a terminal change.

#include "screenobjects/DGrKeyBox.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrKeys.h"
#include "encoders/TOGrSymbols.h"
#include "project/DGraphicBlock.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrOPC.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrTouchKey.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A terminal with touch keys and no key boxes, the setting in which a key box is unsupported but
// has something to turn into.
GraphicTerminal::Options keyBoxTouchScreen()
{
    GraphicTerminal::Options o;
    o.keyBoxes = false;
    o.touchKeys = true;
    return o;
}

DRect keyBoxRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

// Gives an object as kind, position and size, such as "box 0,0 41x240", so that a whole list can
// be compared at once. Groups and rectangles both come out as "other".
std::string describe(const DBase* o)
{
    // A null pointer and an object that is not a graphic one both end as "?", because dynamic_cast
    // gives null for either.
    auto* g = dynamic_cast<const DGrObject*>(o);
    if (!g)
        return "?";
    const DRect r = keyBoxRectOf(*g);
    std::string kind = o->GetTypeId() == kKindGrTouchKey ? "touch" : o->GetTypeId() == kKindGrKeyBox ? "box" : "other";
    return kind + " " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

std::vector<std::string> listOf(DGraphicBlock& block)
{
    std::vector<std::string> list;
    POSITION p;
    // GetFirst sets the position and GetNext moves it on; a null object ends the walk. An empty
    // block therefore gives an empty list.
    for (DBase* o = block.GetFirst(p); o; o = block.GetNext(p))
        list.push_back(describe(o));
    return list;
}

// The same list for the direct members of a group, in the group's own order. An inner group
// appears as one entry, and its members need a call of their own.
std::vector<std::string> membersOf(const DGrGroup& group)
{
    std::vector<std::string> list;
    POSITION p;
    for (DGrObject* m = group.GetFirstObject(p); m; m = group.GetNextObject(p))
        list.push_back(describe(m));
    return list;
}

// A key box made where the terminal has none: its fields set by hand.
DGrKeyBox* storedBox(int x, int y, int width, int height, int positions, int bg)
{
    // The caller takes over the new box: it goes into a block, a group or a unique_ptr. Position
    // count and height are set separately, so they can be chosen freely, whereas SetRect on a
    // terminal with key boxes derives the count from the height.
    auto* box = new DGrKeyBox;
    box->SetX(x);
    box->SetY(y);
    box->SetWidth(width);
    box->SetHeight(height);
    box->m_Positions.SetValue(positions);
    box->m_BgColor.SetValue(bg);
    return box;
}

// A 5 x 5 rectangle told apart by its x. Placed before and after a key, it shows where the
// replacements land in the list.
DGrRectangle* marker(int x) { return new DGrRectangle(x, 0, 5, 5); }

} // namespace

// The cases show keys 60 high on a display of 240, 80 on 480 and 100 on 300. The requested height
// is rounded down to whole keys, with at least one: 130 on the 240 display gives 2 keys and 120
// pixels, and 10 on the 300 display gives 1 key and 100 pixels. A width of 6 is raised to 10.
TEST(KeyBoxTest, PositionsAreWholeKeysOfTheDisplaysKeyHeight)
{
    struct Case {
        int display, requestedWidth, requestedHeight;
        int positions, width, height;
    };
    const Case cases[] = {
        {240, 50, 100, 1, 50, 60}, {240, 50, 250, 4, 50, 240}, {240, 50, 130, 2, 50, 120},
        {480, 50, 50, 1, 50, 80},  {480, 6, 200, 2, 10, 160},  {300, 40, 10, 1, 40, 100},
    };
    for (const Case& c : cases) {
        // The display height belongs to the terminal, so a new project is built for each case, and
        // before the box that depends on it.
        GraphicTerminal::Options options;
        options.displayHeight = c.display;
        GraphicProject project(options);
        DGrKeyBox box;
        // The right and bottom edges belong to the rectangle, hence the - 1: a width of 50 from x
        // 8 ends at 57.
        box.SetRect(DRect(8, 0, 8 + c.requestedWidth - 1, c.requestedHeight - 1));
        const std::string what = std::to_string(c.display) + "/" + std::to_string(c.requestedHeight);
        EXPECT_EQ(box.m_Positions.GetValue(), c.positions) << what;
        EXPECT_EQ(box.GetWidth(), c.width) << what;
        EXPECT_EQ(box.GetHeight(), c.height) << what;
        // Rounding moves the right and bottom edges. The top left corner stays where it was asked
        // for.
        EXPECT_EQ(keyBoxRectOf(box).top, 0) << what;
        EXPECT_EQ(keyBoxRectOf(box).left, 8) << what;
    }
}

TEST(KeyBoxTest, ANewBoxIsFourPositionsAndFindsTheCentresOfThem)
{
    GraphicProject project;
    DGrKeyBox box;
    EXPECT_TRUE(box.IsSupportedByTerminal());
    EXPECT_EQ(box.m_Positions.GetValue(), 4);
    EXPECT_EQ(box.m_BgColor.GetValue(), project.GetTerminal()->GetDefaultColor1());
    EXPECT_EQ(describe(&box), "box 0,0 41x240");
    // CreateObjectByTypeId hands over a new object, and the temporary unique_ptr frees it at the
    // end of the statement.
    EXPECT_EQ(std::unique_ptr<DBase>(CreateObjectByTypeId(kKindGrKeyBox))->GetTypeId(), kKindGrKeyBox);

    // The box is 41 wide and its keys are 60 high. The centre is at x 270 + 20 = 290, and for
    // position 0 at y 3 + 30 = 33. Position 2 lies two keys lower, at 3 + 120 + 30 = 153.
    // Positions count from 0.
    box.SetX(270);
    box.SetY(3);
    DPoint centre;
    ASSERT_TRUE(box.GetPositionCenter(0, centre));
    EXPECT_EQ(centre.x, 290);
    EXPECT_EQ(centre.y, 33);
    ASSERT_TRUE(box.GetPositionCenter(2, centre));
    EXPECT_EQ(centre.y, 153);

    // More positions than the model has fail the check.
    SetErrorCode(0);
    EXPECT_FALSE(box.m_Positions.IsValidText("5"));
    EXPECT_EQ(GetErrorCode(), kErrValueTooLarge);
    // SetValue takes the 5 that IsValidText has just refused, so the check of the whole object has
    // to find it. The encoder's Verify passes the faulty field back through its second argument.
    box.m_Positions.SetValue(5);
    const DDataField* field = nullptr;
    EXPECT_EQ(GetCurrentGrKeyBoxEncoder()->Verify(&box, field), kErrValueTooLarge);
    EXPECT_EQ(field, &box.m_Positions);
    // The two checks answer in opposite senses: the encoder returns an error code, with 0 for no
    // finding, while the object returns 1 when all is well and 0 when not.
    EXPECT_EQ(box.Verify(nullptr), 0);
    box.m_Positions.SetValue(4);
    EXPECT_EQ(box.Verify(nullptr), 1);

    // A key box has no lines in the documentation.
    LinePrinter printer;
    // Printing still counts as a success, so a caller cannot tell from the result that no line was
    // written.
    EXPECT_EQ(box.PrintContents(&printer, nullptr, nullptr), 1);
    EXPECT_TRUE(printer.lines.empty());

    GraphicTerminal::Options none;
    none.keyBoxes = false;
    // From here on the second project's terminal is the one new objects see, although the first
    // project is still alive. The box made next finds no key box support: it gives no centre and
    // fails its check.
    GraphicProject without(none);
    DGrKeyBox unsupported;
    EXPECT_FALSE(unsupported.IsSupportedByTerminal());
    EXPECT_FALSE(unsupported.GetPositionCenter(0, centre));
    EXPECT_EQ(unsupported.Verify(nullptr), 0);
}

TEST(KeyBoxTest, ABoxBecomesATouchKeyPerPositionInItsPlace)
{
    GraphicProject project(keyBoxTouchScreen());
    DGraphicBlock block(1);
    block.AddTail(marker(1));
    // The box is 180 high with 3 positions, which makes keys of 60 with their tops at 20, 80 and
    // 140.
    block.AddTail(storedBox(10, 20, 50, 180, 3, 5));
    block.AddTail(marker(2));
    EXPECT_EQ(block.RemoveUnsupported(0), 1);
    // The list is compared after this call. The keys have to stand between the two markers, where
    // the box was, and take over its x and width.
    block.RemoveUnsupported(1);
    // Second, third, first, each a third of the box.
    EXPECT_EQ(listOf(block), (std::vector<std::string>{"other 1,0 5x5", "touch 10,80 50x60", "touch 10,140 50x60",
                                                       "touch 10,20 50x60", "other 2,0 5x5"}));
    POSITION p;
    // Index 1 is the first object after the leading marker, here the key of the second position.
    // It must have the box's background colour and belong to the block.
    block.GetAtIndex(1, p);
    auto* key = dynamic_cast<DGrTouchKey*>(block.GetAt(p));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->m_BgColor.GetValue(), 5);
    EXPECT_EQ(key->GetParent(), &block);
}

TEST(KeyBoxTest, InAGroupTheTouchKeysGoToTheFrontAndAnEmptyBoxGoes)
{
    GraphicProject project(keyBoxTouchScreen());
    DGraphicBlock block(1);
    auto* group = new DGrGroup(0, 0, 100, 200);
    group->AddMember(marker(1));
    // Two positions in 120 pixels give two keys of 60, with their tops at 0 and 60.
    group->AddMember(storedBox(10, 0, 40, 120, 2, 3));
    auto* inner = new DGrGroup(0, 0, 100, 100);
    inner->AddMember(marker(2));
    // This box has no positions, so there is no key to make from it. It goes from the inner group
    // without a replacement.
    inner->AddMember(storedBox(60, 0, 20, 60, 0, 3));
    group->AddMember(inner);
    block.AddTail(group);
    // One call on the block reaches the members of the group and of the group inside it.
    block.RemoveUnsupported(1);
    // The new keys stay in the group. If they were put into the block, its count would rise above
    // 1.
    ASSERT_EQ(block.GetCount(), 1);
    // Unlike in a block, the keys do not take the box's place: both stand before the marker that
    // preceded it, with the second position first.
    EXPECT_EQ(membersOf(*group), (std::vector<std::string>{"touch 10,60 40x60", "touch 10,0 40x60", "other 1,0 5x5",
                                                           "other 0,0 100x100"}));
    EXPECT_EQ(membersOf(*inner), (std::vector<std::string>{"other 2,0 5x5"}));
    POSITION p;
    DGrObject* first = group->GetFirstObject(p);
    // A replacement has to know its group, just as a member added by hand does.
    EXPECT_EQ(first->GetGroup(), group);
}

TEST(KeyBoxTest, ATouchKeyBecomesAOnePositionBoxWhereTheModelHasKeyBoxes)
{
    GraphicProject project;
    DGraphicBlock block(1);
    // Builds a touch key 30 high, half of what a key box position takes on this display. The
    // height therefore has to change in the conversion while x, y and the colour stay.
    auto touch = [](int x, int y, int width, int bg) {
        auto* key = new DGrTouchKey;
        key->SetX(x);
        key->SetY(y);
        key->SetWidth(width);
        key->SetHeight(30);
        key->m_BgColor.SetValue(bg);
        return key;
    };
    block.AddTail(marker(1));
    block.AddTail(touch(100, 30, 70, 9));
    auto* group = new DGrGroup(0, 0, 100, 100);
    group->AddMember(marker(2));
    // At 6 pixels this key is narrower than a key box may be, so the box made from it is 10 wide.
    group->AddMember(touch(0, 100, 6, 4));
    group->AddMember(marker(3));
    block.AddTail(group);
    block.RemoveUnsupported(1);
    // Both the block and the group put the box where the touch key was. This differs from the
    // opposite direction, where a group gets the new keys at its front.
    EXPECT_EQ(listOf(block), (std::vector<std::string>{"other 1,0 5x5", "box 100,30 70x60", "other 0,0 100x100"}));
    EXPECT_EQ(membersOf(*group), (std::vector<std::string>{"other 2,0 5x5", "box 0,100 10x60", "other 3,0 5x5"}));
    POSITION p;
    block.GetAtIndex(1, p);
    auto* box = dynamic_cast<DGrKeyBox*>(block.GetAt(p));
    ASSERT_TRUE(box);
    // A new box starts with 4 positions, so the 1 shows that the conversion sets the count itself.
    EXPECT_EQ(box->m_Positions.GetValue(), 1);
    EXPECT_EQ(box->m_BgColor.GetValue(), 9);
}

TEST(KeyBoxTest, ABoxOutsideABlockStaysAsItIs)
{
    GraphicProject project(keyBoxTouchScreen());
    // The box belongs to neither a block nor a group, so the test keeps it in a unique_ptr.
    std::unique_ptr<DGrKeyBox> box(storedBox(0, 0, 40, 120, 2, 3));
    // The call reports 1 as it does in a block, yet there is no replacement to take and the box
    // keeps its fields. A caller has to allow for a null replacement.
    EXPECT_EQ(box->RemoveUnsupported(1), 1);
    EXPECT_EQ(box->TakeReplacement(), nullptr);
    EXPECT_EQ(box->m_Positions.GetValue(), 2);
}

// ===== command button

TEST(CommandButtonTest, TheMaskIsFourHexDigitsAndTravelsAsANumber)
{
    GraphicProject project;
    DGrOPC button;
    EXPECT_EQ(std::string(button.m_Mask.GetString().c_str()), "0000");
    struct Case {
        const char* mask;
        int code;
    };
    // A mask needs exactly four characters, each a hex digit in either case. The texts "00G1" and
    // "00 1" have the right length, so they get the character error and not a length error.
    const Case cases[] = {{"00a1", 0},
                          {"FFFF", 0},
                          {"001", kErrStringTooShort},
                          {"00001", kErrStringTooLong},
                          {"00G1", kErrInvalidCharacter},
                          {"00 1", kErrInvalidCharacter}};
    for (const Case& c : cases) {
        // The error code outlives a check, so it is cleared first. Otherwise an accepted mask
        // would be compared with the code of the case before it.
        SetErrorCode(0);
        EXPECT_EQ(button.m_Mask.IsValidText(c.mask), c.code ? 0 : 1) << c.mask;
        EXPECT_EQ(GetErrorCode(), c.code) << c.mask;
    }
    // Hex A1 is 10 * 16 + 1 = 161. Going through the number and back turns the small letter into a
    // capital, so the text can change while the value does not.
    button.m_Mask.SetText("00a1");
    EXPECT_EQ(button.m_Mask.GetNumber(), 161u);
    button.m_Mask.SetNumber(button.m_Mask.GetNumber());
    EXPECT_EQ(std::string(button.m_Mask.GetString().c_str()), "00A1");
    // SetNumber fills up with zeros to four digits: 1F becomes 001F, and 0 becomes 0000.
    button.m_Mask.SetNumber(0x1F);
    EXPECT_EQ(std::string(button.m_Mask.GetString().c_str()), "001F");
    button.m_Mask.SetNumber(0);
    EXPECT_EQ(std::string(button.m_Mask.GetString().c_str()), "0000");
}

TEST(CommandButtonTest, TheCheckNamesTheFirstFaultyField)
{
    // The check goes through IO, CommandIO and then the symbols: the rows with M1 and M2 have two
    // empty symbols as well, yet the address is named. One empty symbol is allowed if the other
    // has a name, as the last row shows by naming SymbolOn. That row also has an empty IO, which
    // passes here.
    struct Case {
        const char* what;
        const char* io;
        const char* commandIO;
        const char* off;
        const char* on;
        int code;
        const char* field;
    };
    // The library holds no symbols here: only empty names exist.
    const Case cases[] = {
        {"both symbols empty", "D1", "", "", "", kErrFieldBlank, "SymbolOff"},
        {"bit signal", "M1", "", "", "", kErrIONotWord, "IO"},
        {"bit command", "D1", "M2", "", "", kErrIONotWord, "CommandIO"},
        {"unknown off symbol", "D1", "D2", "NOSUCH", "", kErrSymbolNotFound, "SymbolOff"},
        {"unknown on symbol", "", "", "", "NOSUCH", kErrSymbolNotFound, "SymbolOn"},
    };
    GraphicProject project;
    TOGrOPC* encoder = GetCurrentGrOPCEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        DGrOPC button;
        SetAddress(button.m_IO, c.io);
        SetAddress(button.m_CommandIO, c.commandIO);
        button.m_SymbolOff.SetText(c.off);
        button.m_SymbolOn.SetText(c.on);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Validate(&button, field), c.code) << c.what;
        // The keyword is compared through a null test, because the field pointer stays null if the
        // check names no field. EXPECT_STREQ accepts null pointers.
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
    }
    // An empty signal is also reported in a verification run.
    DGrOPC button;
    // Verify reports the empty signal that Validate accepted in the last row of the table. The
    // mode lies outside the button, so it is switched off again below; left on, it would carry
    // over into later tests.
    SetVerifying(1, 1);
    EXPECT_EQ(button.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    SetVerifying(0, 1);
}

TEST(CommandButtonTest, ItShowsTheLargerSymbolUnlessScaled)
{
    GraphicTerminal::Options scaling;
    scaling.scalesSymbols = true;
    GraphicProject project(scaling);
    DGrOPC button(20, 30);
    // Unknown and empty names count as 10 x 10.
    EXPECT_EQ(describe(&button), "other 20,30 10x10");
    // A width set by itself leaves the button at the symbol's 10. The stored sizes show after
    // SetRect has set both of them.
    button.SetXSize(40);
    EXPECT_EQ(button.GetWidth(), 10);
    // Both edges count, so the sizes are 34 - 5 + 1 = 30 and 25 - 6 + 1 = 20.
    button.SetRect(DRect(5, 6, 34, 25));
    EXPECT_EQ(button.GetXSize(), 30);
    EXPECT_EQ(button.GetYSize(), 20);
    EXPECT_EQ(describe(&button), "other 5,6 30x20");
}

TEST(CommandButtonTest, BothPrintFormsCarryTheSymbolsAndFlags)
{
    GraphicProject project;
    DGrOPC button;
    SetAddress(button.m_IO, "D4");
    button.m_SymbolOff.SetText("A");
    button.m_SymbolOn.SetText("B");
    button.m_Man.SetValue(1);
    button.m_CodeOn.SetValue(7);
    // The argument 1 selects the form with one row per object. The printer without it, further
    // down, gets one labelled line per field.
    LinePrinter rows(1);
    ASSERT_EQ(button.PrintContents(&rows, nullptr, nullptr), 1);
    ASSERT_FALSE(rows.lines.empty());
    // The last line is taken because headings may stand before the row. The names are set to the
    // right in eight places, so a one-letter name has seven blanks before it.
    const std::string row = rows.lines.back();
    EXPECT_TRUE(Contains(row, "0[       A] 1[       B] MAN")) << row;

    LinePrinter lines;
    ASSERT_EQ(button.PrintContents(&lines, nullptr, nullptr), 1);
    std::string all;
    // The lines are joined so that a label may stand in any of them. Their order is not checked.
    for (const std::string& l : lines.lines)
        all += l + "\n";
    for (const char* part : {"OBC", "Signal", "Mask (hex)", "Symbol off", "Symbol on", "Maneuverable", "Code on"})
        EXPECT_TRUE(Contains(all, part)) << part << "\n" << all;
}
