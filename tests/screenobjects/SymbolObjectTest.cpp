// Static, digital and multiple symbols: the shown size, the name checks,
// the letter-case rules and what a terminal change makes of the older
// forms (key-field symbols, move registers).

#include "screenobjects/DGrSymbols.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrSymbols.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/DSizeMoveFunc.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrKeyBox.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/RecordingDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The list is handed over without a count, so the closing nullptr is what marks its end.
const char* const kBuiltIn[] = {"arrow", "LAMP", nullptr};

// A project whose library holds symbols of those names and sizes.
struct SymbolProject : GraphicProject {
    explicit SymbolProject(GraphicTerminal::Options options = {}) : GraphicProject(options)
    {
        // Add() needs a symbol library, so contents are created when the project does not have one
        // yet.
        if (!Get()->GetSymbolContainer())
            Get()->CreateContents(0);
    }
    void Add(const char* name, int width, int height)
    {
        DSymbol s;
        s.m_Name.SetText(name);
        s.CreateBlankBitmap(width, height);
        // A failed ASSERT leaves only this function; the calling test would carry on without the
        // symbol.
        ASSERT_NE(Get()->GetSymbolContainer()->AddSymbol(&s), nullptr) << name;
    }
};

// Gives the shown size as one string such as "16x20", so that a failed comparison prints both
// measures.
std::string size(const DGrObject& o) { return std::to_string(o.GetWidth()) + "x" + std::to_string(o.GetHeight()); }

std::string symbolObjectText(const DString& s) { return s.GetString().c_str(); }

} // namespace

TEST(SymbolObjectTest, TheShownSizeIsTheLargestSymbolsUnlessScaled)
{
    GraphicTerminal::Options scaling;
    scaling.scalesSymbols = true;
    SymbolProject project(scaling);
    project.Add("WIDE", 16, 8);
    project.Add("TALL", 10, 20);
    DGrDigSymbol digital(4, 5);
    digital.m_SymbolOff.SetText("WIDE");
    digital.m_SymbolOn.SetText("TALL");
    // Width and height are each the larger of the two symbols: 16 from WIDE (16 x 8) and 20 from
    // TALL (10 x 20).
    EXPECT_EQ(size(digital), "16x20");
    digital.m_SymbolOn.SetText("");
    // An empty name counts as 10 x 10, so beside WIDE the height rises from 8 to 10.
    EXPECT_EQ(size(digital), "16x10");
    digital.m_SymbolOn.SetText("TALL");
    // One size of 0 keeps the own size; SetRect then stores both.
    digital.SetXSize(40);
    EXPECT_EQ(size(digital), "16x20");
    // The rectangle includes its right and bottom edges: 30 - 1 + 1 gives a width of 30 and 21 - 2
    // + 1 a height of 20. GetRect turns the sizes back into the same corners.
    digital.SetRect(DRect(1, 2, 30, 21));
    EXPECT_EQ(digital.GetXSize(), 30);
    EXPECT_EQ(digital.GetYSize(), 20);
    EXPECT_EQ(size(digital), "30x20");
    DRect r;
    digital.GetRect(r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 21);

    // Both sizes 0: the symbols' own size, whatever the rectangle.
    DGrStaticSymbol single;
    // A name that the library does not hold is measured like an empty one.
    single.m_Symbol.SetText("NOSUCH");
    EXPECT_EQ(size(single), "10x10");
    // Unlike the digital symbol above, which had an x size of 40 before SetRect, this one has no
    // size set, so the rectangle does not scale it.
    single.SetRect(DRect(0, 0, 99, 99));
    EXPECT_EQ(size(single), "10x10");

    // Every one of the 16 entries counts, an empty one as 10 x 10.
    DGrMultiSymbol multi;
    multi.m_Symbol[3].SetText("WIDE");
    // WIDE gives the width of 16, and the other 15 entries give the height of 10.
    EXPECT_EQ(size(multi), "16x10");
}

TEST(SymbolObjectTest, TheChecksNameTheFirstFaultyField)
{
    SymbolProject project;
    project.Add("PUMP", 8, 8);
    struct Case {
        const char* what;
        // Each check first fills in the shared object and then runs the encoder on it, so the
        // setup happens when the case is run and not when the table is built.
        std::function<int(const DDataField*&)> check;
        int code;
        std::string field;
    };
    DGrDigSymbol digital;
    DGrMultiSymbol multi;
    DGrStaticSymbol single;
    // The encoders are those of the current terminal, so they are fetched after the project has
    // been set up.
    TOGrDigSymbol* d = GetCurrentGrDigSymbolEncoder();
    TOGrMultiSymbol* m = GetCurrentGrMultiSymbolEncoder();
    TOGrStaticSymbol* s = GetCurrentGrStaticSymbolEncoder();
    ASSERT_TRUE(d && m && s);
    auto dig = [&](const char* io, const char* off, const char* on) {
        // The strings are copied as pointers because the outer call has ended by the time the
        // check runs; they must therefore be literals or live as long as the table. The symbol is
        // captured by reference, so that a reported field can be compared with the members of that
        // same object.
        return [=, &digital](const DDataField*& f) {
            SetAddress(digital.m_IO, io);
            digital.m_SymbolOff.SetText(off);
            digital.m_SymbolOn.SetText(on);
            return d->Validate(&digital, f);
        };
    };
    auto mul = [&](int entry, const char* name) {
        return [=, &multi](const DDataField*& f) {
            // Cases share one object, so names left by an earlier case are cleared first. An entry
            // of -1 leaves all 16 blank.
            for (auto& symbol : multi.m_Symbol)
                symbol.SetText("");
            if (entry >= 0)
                multi.m_Symbol[entry].SetText(name);
            return m->Validate(&multi, f);
        };
    };
    auto sta = [&](const char* name) {
        return [=, &single](const DDataField*& f) {
            single.m_Symbol.SetText(name);
            return s->Validate(&single, f);
        };
    };
    // One known name is enough for the digital and multiple symbols. When all names are blank, the
    // first name field is the one reported. The digital address must be a bit, so D1 is refused
    // although PUMP is known. A point in a static name is refused as a character here, because
    // this terminal was not given bitmap files.
    const Case cases[] = {
        {"digital, both empty", dig("M1", "", ""), kErrFieldBlank, "SymbolOff"},
        {"digital, on only", dig("M1", "", "PUMP"), 0, ""},
        {"digital, word address", dig("D1", "PUMP", ""), kErrIONotBit, "IO"},
        {"digital, unknown on", dig("M1", "PUMP", "NOSUCH"), kErrSymbolNotFound, "SymbolOn"},
        {"multi, all empty", mul(-1, ""), kErrFieldBlank, "Symbol_0"},
        {"multi, unknown entry 5", mul(5, "NOSUCH"), kErrSymbolNotFound, "Symbol_5"},
        {"multi, one known", mul(9, "PUMP"), 0, ""},
        {"static, empty", sta(""), kErrFieldBlank, "Symbol"},
        {"static, known", sta("PUMP"), 0, ""},
        {"static, unknown", sta("NOSUCH"), kErrSymbolNotFound, "Symbol"},
        {"static, point", sta("PUMP.BMP"), kErrInvalidCharacter, "Symbol"},
    };
    for (const Case& c : cases) {
        const DDataField* field = nullptr;
        EXPECT_EQ(c.check(field), c.code) << c.what;
        std::string name;
        // The field stays null when a check passes, which leaves the name empty, as the table
        // expects.
        if (field) {
            name = field->GetKeyword();
            // The entries share the keyword "Symbol", so the number is worked out from the
            // address. Only 0 and 5 are handled; a new case that fails at another entry needs its
            // suffix added here.
            if (field == &multi.m_Symbol[0] || field == &multi.m_Symbol[5])
                name += field == &multi.m_Symbol[0] ? "_0" : "_5";
        }
        EXPECT_EQ(name, c.field) << c.what;
    }
    // A multi-symbol's move register must be a word.
    SetAddress(multi.m_IOMove, "M3");
    // A known name at entry 0 keeps the blank and not-found errors out of the way, so that the
    // move register is what fails.
    multi.m_Symbol[0].SetText("PUMP");
    const DDataField* field = nullptr;
    EXPECT_EQ(m->Validate(&multi, field), kErrIONotWord);
    EXPECT_EQ(field, &multi.m_IOMove);
}

TEST(SymbolObjectTest, BitmapFileNamesWhereTheModelTakesThem)
{
    struct Case {
        bool files;
        const char* name;
        int code;
    };
    // The limit of eight characters applies to the part before the extension: LONGNAME.BMP passes
    // and LONGNAMES.BMP does not. The extension may be in either case. Without bitmap files the
    // point itself is the invalid character.
    const Case cases[] = {
        {true, "LOGO.bmp", 0},
        {true, "LONGNAME.BMP", 0},
        {true, "LONGNAMES.BMP", kErrStringTooLong},
        {true, "L-GO.BMP", kErrInvalidCharacter},
        {false, "LOGO.BMP", kErrInvalidCharacter},
        {true, "NINECHARS", kErrStringTooLong},
    };
    for (const Case& c : cases) {
        GraphicTerminal::Options options;
        options.bitmapFiles = c.files;
        options.symbolEncoder = "TOSymbol_K700";
        SymbolProject project(options);
        // No symbol is added to this project, so a name that passes as a bitmap file is accepted
        // without a library entry.
        EXPECT_EQ(GetCurrentGrStaticSymbolEncoder()->CheckSymbol(c.name), c.code) << c.name;
    }
    GraphicTerminal::Options k700;
    k700.symbolEncoder = "TOSymbol_K700";
    SymbolProject project(k700);
    // A plain name has to be in the library to pass; with eight characters it is just within the
    // limit.
    project.Add("EIGHTCHR", 4, 4);
    EXPECT_EQ(GetCurrentGrStaticSymbolEncoder()->CheckSymbol("EIGHTCHR"), 0);
    EXPECT_EQ(GetCurrentGrStaticSymbolEncoder()->CheckSymbol("NINECHARS"), kErrStringTooLong);
}

TEST(SymbolObjectTest, NamesFollowTheModelsLetterCase)
{
    {
        // Names found without regard to case are upper-cased as they are read.
        GraphicTerminal::Options k700;
        k700.symbolEncoder = "TOSymbol_K700";
        SymbolProject project(k700);
        DGrDigSymbol digital;
        TextArchive in;
        // The names are in lower and mixed case on purpose, as the upper-casing is expected from
        // ReadText and not from a later call.
        in.OpenText("[GrDigSymbol]\nx=1\nSymbolOff=pump\nSymbolOn=Valve\n");
        in.NextLine();
        in.NextLine();
        ASSERT_TRUE(digital.ReadText(in));
        EXPECT_EQ(symbolObjectText(digital.m_SymbolOff), "PUMP");
        EXPECT_EQ(symbolObjectText(digital.m_SymbolOn), "VALVE");
    }
    // Exact names: a built-in name in another case takes the model's case.
    GraphicTerminal::Options base;
    base.symbolEncoder = "TOSymbol";
    base.builtInSymbols = kBuiltIn;
    SymbolProject project(base);
    DGrMultiSymbol multi;
    multi.m_Symbol[0].SetText("ARROW");
    multi.m_Symbol[1].SetText("Lamp");
    multi.m_Symbol[2].SetText("Other");
    // The argument 1 asks for the change to be made. "Other" is not in the list of built-in names
    // and so keeps its letters.
    multi.RemoveUnsupported(1);
    EXPECT_EQ(symbolObjectText(multi.m_Symbol[0]), "arrow");
    EXPECT_EQ(symbolObjectText(multi.m_Symbol[1]), "lamp");
    EXPECT_EQ(symbolObjectText(multi.m_Symbol[2]), "Other");
}

TEST(SymbolObjectTest, KeyFieldSymbolsBecomeKeyBoxesInTheirPlace)
{
    struct Case {
        bool keyBoxes;
        const char* name;
        int positions; // 0: stays a static symbol
    };
    // The names are compared with their exact case, so "keyfld" stays a symbol, and a terminal
    // without key boxes leaves even ONEKEY as it is.
    const Case cases[] = {
        {true, "KEYFLD", 4}, {true, "ONEKEY", 1}, {false, "ONEKEY", 0}, {true, "PUMP", 0}, {true, "keyfld", 0}};
    for (const Case& c : cases) {
        GraphicTerminal::Options options;
        options.keyBoxes = c.keyBoxes;
        SymbolProject project(options);
        DGraphicBlock block(1);
        auto* symbol = new DGrStaticSymbol(100, 0);
        symbol->m_Symbol.SetText(c.name);
        // A nameless symbol goes in first, so the one to be replaced sits in the middle of the
        // block and a wrong position would show.
        block.AddTail(new DGrStaticSymbol(0, 0));
        block.AddTail(symbol);
        auto* group = new DGrGroup(0, 0, 50, 50);
        auto* member = new DGrStaticSymbol(30, 0);
        member->m_Symbol.SetText(c.name);
        group->AddMember(member);
        block.AddTail(group);
        // The call on the block must also reach the member inside the group.
        block.RemoveUnsupported(1);
        ASSERT_EQ(block.GetCount(), 3) << c.name;
        POSITION p;
        // Both objects are fetched again from their containers, because the pointers made above
        // may no longer be the ones in place after a conversion.
        block.GetAtIndex(1, p);
        DGrObject* placed = static_cast<DGrObject*>(block.GetAt(p));
        DGrObject* grouped = group->GetFirstObject(p);
        for (DGrObject* o : {placed, grouped}) {
            auto* box = dynamic_cast<DGrKeyBox*>(o);
            // No key box is expected for these names, so the type is checked and the key-box
            // checks are skipped.
            if (!c.positions) {
                EXPECT_EQ(o->GetTypeId(), kKindGrStaticSymbol) << c.name;
                continue;
            }
            ASSERT_TRUE(box) << c.name;
            EXPECT_EQ(box->m_Positions.GetValue(), c.positions) << c.name;
        }
        if (c.positions) {
            EXPECT_EQ(placed->GetX(), 100);
            // The replacement must take over the owner as well as the position: the block for the
            // placed object, the group for the member.
            EXPECT_EQ(placed->GetParent(), &block);
            EXPECT_EQ(grouped->GetX(), 30);
            EXPECT_EQ(grouped->GetGroup(), group);
        }
    }
}

TEST(SymbolObjectTest, MoveRegistersBecomeAMoveFunction)
{
    SymbolProject project;
    DGrMultiSymbol multi;
    multi.m_Symbol[0].SetText("A");
    SetAddress(multi.m_IOMove, "D20");
    // With 0 the call only reports that there is something to convert: it returns 1, yet no
    // dynamics exist afterwards. With 1 it converts.
    EXPECT_EQ(multi.RemoveUnsupported(0), 1);
    EXPECT_EQ(multi.GetDynamics(), nullptr);
    EXPECT_EQ(multi.RemoveUnsupported(1), 1);
    // The register moves into the new function and the old field is emptied, which is why a later
    // call finds nothing.
    EXPECT_TRUE(multi.m_IOMove.IsEmpty());
    ASSERT_TRUE(multi.GetDynamics());
    ASSERT_EQ(multi.GetDynamics()->GetCount(), 1);
    POSITION p;
    auto* move = dynamic_cast<DMoveFunc*>(multi.GetDynamics()->GetFirst(p));
    ASSERT_TRUE(move);
    EXPECT_EQ(std::string(move->m_IO_X.GetText().c_str()), "D20");
    // D20 becomes the x register of the function. The target X2 and the upper value are both 320,
    // and the y register stays empty, as one register describes one direction.
    EXPECT_EQ(move->m_X1.GetValue(), 0);
    EXPECT_EQ(move->m_X2.GetValue(), 320);
    EXPECT_EQ(move->m_ValHigh_X.GetValue(), 320);
    EXPECT_TRUE(move->m_IO_Y.IsEmpty());
    // Done once: nothing is left to convert.
    EXPECT_EQ(multi.RemoveUnsupported(0), 0);
}

TEST(SymbolObjectTest, DrawingAndBothPrintForms)
{
    GraphicTerminal::Options scaling;
    scaling.scalesSymbols = true;
    scaling.bitmapFiles = true;
    SymbolProject project(scaling);
    // The recorder is created before the first Redraw so that it catches the calls of all three
    // objects in order.
    RecordingDrawing drawing;
    DGrDigSymbol digital(10, 20);
    digital.m_SymbolOn.SetText("ON");
    digital.Redraw(0, 0);
    DGrStaticSymbol file(5, 6);
    file.m_Symbol.SetText("LOGO.BMP");
    file.SetXSize(40);
    file.SetYSize(30);
    file.Redraw(0, 0);
    DGrMultiSymbol multi(1, 2);
    multi.m_Symbol[4].SetText("FOUR");
    multi.SetXSize(20);
    multi.SetYSize(20);
    multi.Redraw(0, 0);
    // The whole list is compared, so an extra call fails too. The off name is empty, so the
    // digital symbol draws ON, with zeros for its unset sizes. LOGO.BMP appears as an outline with
    // its name: 5 + 40 - 1 gives the right edge 44 and 6 + 30 - 1 the bottom 35. FOUR is scaled to
    // the corner (20,21), from 1 + 20 - 1 and 2 + 20 - 1.
    EXPECT_EQ(drawing.calls,
              (std::vector<std::string>{"DrawSymbol \"ON\"(10,20,0,0)", "DrawRectOutline(5,6,44,35,7)",
                                        "DrawScreenText \"LOGO.BMP\"(7,8,7)", "DrawSymbol \"FOUR\"(1,2,20,21)"}));

    SetAddress(digital.m_IO, "M3");
    digital.m_SymbolOff.SetText("OFF");
    digital.m_Man.SetValue(1);
    // A LinePrinter made with 1 takes the compact rows; the one made without an argument further
    // down takes the detailed form.
    LinePrinter rows(1);
    ASSERT_EQ(digital.PrintContents(&rows, nullptr, nullptr), 1);
    ASSERT_FALSE(rows.lines.empty());
    // Names are set to the right in eight places, so OFF gets five blanks before it and ON six.
    EXPECT_TRUE(Contains(rows.lines.back(), "0[     OFF] 1[      ON] MAN")) << rows.lines.back();
    SetAddress(multi.m_IOMove, "D1");
    LinePrinter multiRows(1);
    ASSERT_EQ(multi.PrintContents(&multiRows, nullptr, nullptr), 1);
    ASSERT_GE(multiRows.lines.size(), 3u);
    // Entry 4 is the only one with a name, and it is the last row printed.
    EXPECT_TRUE(Contains(multiRows.lines.back(), "4\tFOUR")) << multiRows.lines.back();

    SetAddress(multi.m_IO, "D5");
    LinePrinter lines;
    ASSERT_EQ(multi.PrintContents(&lines, nullptr, nullptr), 1);
    std::string all;
    for (const std::string& l : lines.lines)
        all += l + "\n";
    for (const char* part : {"MULTISYMBOL", "Analog signal", "X Move signal", "Symbol 4", "FOUR"})
        EXPECT_TRUE(Contains(all, part)) << part << "\n" << all;
    // Only the x move register was given, so no line for y may appear.
    EXPECT_FALSE(Contains(all, "Y Move signal")) << all;
}
