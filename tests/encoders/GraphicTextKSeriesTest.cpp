// The K700 and K300 encoders of the graphic text objects (static text,
// digital text, jump, multiple choice, ASCII) and their firmware 6.10
// classes: the records with their optional groups, the readers, the
// checks, the sizes by difference and the previews.

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrDigText.h"
#include "encoders/TOGrJump.h"
#include "encoders/TOGrMultipleChoice.h"
#include "encoders/TOGrStaticText.h"
#include "encoders/TOTxObject.h"
#include "platform/base/File.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "project/Globals.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "screenobjects/DGrStaticText.h"
#include "terminals/Hardware.h"
#include "tests/support/DocumentText.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/FakeRenderModel.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestTextIndex.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A project whose terminal hands out the text encoders of one family
// ("_K700", "_K300", "_K700_610", "_K300_610").
struct KProject {
    // The static text encoder is not named here; the family reaches the terminal through options.
    // The other encoders are set by class name, a fixed stem plus the family, so "_K700_610" gives
    // "TOGrJump_K700_610". The exception is TOGrDynText, which has just two names: the search for
    // "K300" also matches "_K300_610", so the 6.10 families share the class of their older model.
    explicit KProject(const char* family, bool resizable = false) : project(options(family, resizable))
    {
        GraphicTerminal* t = project.GetTerminal();
        const std::string f = family;
        t->SetEncoderClass(Terminal::ENC_GrDigText, ("TOGrDigText" + f).c_str());
        t->SetEncoderClass(Terminal::ENC_GrJump, ("TOGrJump" + f).c_str());
        t->SetEncoderClass(Terminal::ENC_GrMultipleChoice, ("TOGrMultipleChoice" + f).c_str());
        t->SetEncoderClass(Terminal::ENC_GrAscii, ("TOGrAscii" + f).c_str());
        t->SetEncoderClass(Terminal::ENC_GrDynText,
                           f.find("K300") != std::string::npos ? "TOGrDynText_K300" : "TOGrDynText_K700");
    }
    // Static because it runs in the initializer list, before the project member exists. It must
    // not touch any member.
    static GraphicTerminalOptions options(const char* family, bool resizable)
    {
        GraphicTerminalOptions o;
        o.family = family;
        o.resizableFonts = resizable;
        return o;
    }
    GraphicProject project;
};

// Runs the check of the encoder that the current terminal gives for the object's type, so a
// KProject must be alive. The object's dynamic type picks the branch; the encoder is then cast
// without a check, so the terminal has to hold the matching encoder class. The result pairs the
// error code with the keyword of the field at fault.
std::pair<int, std::string> graphicTextKSeriesVerified(DBase& o)
{
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    const DDataField* field = nullptr;
    // Stays -1 when the object is none of the five kinds, so a forgotten branch does not look like
    // a passed check, which gives 0.
    int code = -1;
    if (auto* a = dynamic_cast<DGrAscii*>(&o))
        code = static_cast<TOGrAscii*>(e)->Verify(a, field);
    else if (auto* d = dynamic_cast<DGrDigText*>(&o))
        code = static_cast<TOGrDigText*>(e)->Verify(d, field);
    else if (auto* j = dynamic_cast<DGrJump*>(&o))
        code = static_cast<TOGrJump*>(e)->Verify(j, field);
    else if (auto* c = dynamic_cast<DGrMultipleChoice*>(&o))
        code = static_cast<TOGrMultipleChoice*>(e)->Verify(c, field);
    else if (auto* t = dynamic_cast<DGrStaticText*>(&o))
        code = static_cast<TOGrStaticText*>(e)->Verify(t, field);
    // A check that names no field leaves the pointer null, which becomes an empty string. The
    // table of cases therefore writes "" beside the code 0.
    return {code, field ? field->GetKeyword() : ""};
}

// Looks the encoder up in the current terminal without a null check, so the project must have one
// for the object's kind.
int graphicTextKSeriesSizeOf(DBase& o) { return GetTerminal()->GetEncoder(o.GetTypeId())->GetSize(&o); }

// Goes through c_str(), so a text would end at its first NUL character. The texts with control
// characters in the checks use other codes.
CString text(const std::string& s) { return CString(s.c_str()); }

} // namespace

// ===== static text

TEST(KStaticText, TheRecordCarriesColoursAndGroupsByTheModel)
{
    {
        // Each family has its own block, so one project is gone before the next is made. The
        // encoders are found through the current terminal, not through k.
        KProject k("_K300");
        DGrStaticText t;
        t.SetX(10);
        t.SetY(20);
        t.m_Text.SetText(text("AB"), 0);
        // The short record is x, y, text, font number and object id. The records further down
        // insert their groups between the font and the id or append them after it.
        EXPECT_EQ(fieldsOf(t), (Fields{"10", "20", "AB", "1", "0"}));
    }
    {
        // Below 6.10 the background is not the model's: 254.
        KProject k("_K700");
        DGrStaticText t;
        t.SetX(10);
        t.SetY(20);
        t.m_Text.SetText(text("AB"), 0);
        // Set to 7 so that the 254 in the record proves the value is ignored and is not just a
        // default passed through.
        t.m_BgColor.SetValue(7);
        t.m_TextColor.SetValue(0);
        EXPECT_EQ(fieldsOf(t), (Fields{"10", "20", "AB", "1", "254", "0", "0"}));
    }
    {
        // 6.10 sends the background, the alignment, the frame and the
        // cells; with resizable fonts the edges, a 0 and the style first.
        KProject k("_K700_610", true);
        DGrStaticText t;
        t.SetX(10);
        t.SetY(20);
        t.m_Text.SetText(text("AB"), 0);
        t.m_BgColor.SetValue(7);
        t.m_TextColor.SetValue(3);
        t.m_Adjust.SetValue(DFTextAdjust::Right);
        t.m_Frame.SetValue(1);
        t.m_Font.SetItalic(1);
        t.m_ObjectId.SetValue(5);
        const Fields sent = fieldsOf(t);
        // The edges are inclusive pixel positions: an object at x 10 that is 30 wide would end at
        // 10 + 30 - 1 = 39. They are worked out from the object because its size depends on font
        // and text.
        const std::string right = std::to_string(10 + t.GetWidth() - 1);
        const std::string bottom = std::to_string(20 + t.GetHeight() - 1);
        // After the id 5 come the two edges, the constant 0, 128 for italic, 2 for right
        // alignment, 1 for the frame and 2 for the cells of "AB".
        EXPECT_EQ(sent, (Fields{"10", "20", "AB", "1", "7", "3", "5", right, bottom, "0", "128", "2", "1", "2"}));
        // Compares records, not members: the fields are read into a new object and encoded again.
        // Starting from a new object shows that the values came from the record.
        DGrStaticText back;
        readInto(back, sent);
        EXPECT_EQ(fieldsOf(back), sent);
    }
}

TEST(KStaticText, LibraryTextsTravelAsReferencesAndEmptyFieldsKeepValues)
{
    KProject k("_K300");
    TestTextIndex index;
    index.Put(12, "Pumps");
    DGrStaticText t;
    t.m_Text.SetLibIndex(12);
    EXPECT_EQ(fieldsOf(t)[2], "@12");
    // Library index 0 means no text, so the field is empty and has no "@0" reference.
    DGrStaticText none;
    none.m_Text.SetLibIndex(0);
    EXPECT_EQ(fieldsOf(none)[2], "");

    DGrStaticText kept;
    kept.SetX(4);
    kept.m_Text.SetLibIndex(12);
    kept.m_ObjectId.SetValue(9);
    // The order is x, y, text, font, id. Only y carries a value, so it alone may change; the
    // library reference and the id must survive the empty fields.
    readInto(kept, Fields{"", "30", "", "", ""});
    EXPECT_EQ(kept.GetX(), 4);
    EXPECT_EQ(kept.GetY(), 30);
    EXPECT_EQ(kept.m_Text.GetLibIndex(), 12u);
    EXPECT_EQ(kept.m_ObjectId.GetValue(), 9);
}

// ===== the records of the four dynamic kinds

TEST(KTextRecords, EachKindWritesItsLayoutAndReadsItBack)
{
    // Without resizable fonts and colours the K300 records are short.
    {
        KProject k("_K300");
        DGrDigText d(1, 2);
        d.m_Frame.SetValue(1);
        d.m_SecurityLevel.SetValue(3);
        const Fields dt = fieldsOf(d);
        // The 13 fields are the 18 of the full record checked below, less two colours, two edges
        // and the style. The same five are absent from the other K300 records: 15 to 10, 31 to 26
        // and 16 to 11.
        ASSERT_EQ(dt.size(), 13u);
        EXPECT_EQ(Fields(dt.begin() + 9, dt.end()), (Fields{"1", "3", "0", "0"})); // frame, level, id, cells

        DGrJump j(1, 2);
        j.m_ObjectId.SetValue(7);
        const Fields jm = fieldsOf(j);
        ASSERT_EQ(jm.size(), 10u);
        EXPECT_EQ(Fields(jm.begin() + 7, jm.end()), (Fields{"1", "7", "0"})); // frame, id, cells

        DGrMultipleChoice c(1, 2);
        EXPECT_EQ(fieldsOf(c).size(), 26u);
        DGrAscii a(1, 2);
        EXPECT_EQ(fieldsOf(a).size(), 11u);
    }

    // Everything set on a 6.10 colour model with resizable fonts travels
    // and comes back.
    KProject k("_K700_610", true);
    // Size 8x16 shows up as font number 3 in the records and underline as style 64. The helper
    // takes the base class, so it serves the four dynamic kinds.
    auto styled = [](DGrDynText& o) {
        o.m_Font.SetSize("8x16");
        o.m_Font.SetUnderline(1);
    };
    DGrDigText d(11, 12);
    styled(d);
    SetAddress(d.m_IO, "M5");
    d.m_TextOff.SetText(text("Off"), 0);
    d.m_TextOn.SetText(text("Running"), 0);
    d.m_Adjust.SetValue(DFTextAdjust::Right);
    d.m_Man.SetValue(1);
    d.m_BgColor.SetValue(2);
    d.m_TextColor.SetValue(3);
    d.m_SecurityLevel.SetValue(4);
    d.m_ObjectId.SetValue(8);
    const Fields dt = fieldsOf(d);
    ASSERT_EQ(dt.size(), 18u);
    // From index 4: both texts, font 3, alignment 2 for right, the Man flag, the frame, background
    // 2, text colour 3 and level 4. Fields 13 and 14 are the edges, which depend on the object's
    // size and are left to the round trip.
    EXPECT_EQ(Fields(dt.begin() + 4, dt.begin() + 13), (Fields{"Off", "Running", "3", "2", "1", "1", "2", "3", "4"}));
    EXPECT_EQ(dt[15], "64"); // underline
    // The id 8, then the cells: 7, the length of "Running", the longer of the two texts.
    EXPECT_EQ(Fields(dt.begin() + 16, dt.end()), (Fields{"8", "7"}));

    DGrJump j(13, 14);
    styled(j);
    j.m_BlockNo.SetValue(120);
    j.m_Positions.SetValue(12);
    j.m_Text.SetText(text("Pumps"), 0);
    j.m_BgColor.SetValue(5);
    const Fields jm = fieldsOf(j);
    ASSERT_EQ(jm.size(), 15u);
    // From index 2: block 120, font 3, 12 positions, alignment, text, frame, background 5 and text
    // colour 4, which was not set here and is the default. The edges follow at 10 and 11, which
    // the resizing case below relies on.
    EXPECT_EQ(Fields(jm.begin() + 2, jm.begin() + 10), (Fields{"120", "3", "12", "1", "Pumps", "1", "5", "4"}));

    DGrMultipleChoice c(15, 16);
    styled(c);
    SetAddress(c.m_IO, "D7");
    c.m_Text[1].SetText(text("Run"), 0);
    c.m_Man[2].SetValue(1);
    c.m_SecurityLevel.SetValue(2);
    const Fields gm = fieldsOf(c);
    ASSERT_EQ(gm.size(), 31u);
    // The eight texts take fields 4 to 11 and their eight flags fields 12 to 19. Text 1 is
    // therefore at 4 + 1 = 5, and flag 2 at 12 + 2 = 14.
    EXPECT_EQ(gm[5], "Run");
    EXPECT_EQ(gm[14], "1");
    // The font number is field 20, so this slice starts behind it. Background 9 and text colour 4
    // are defaults; the last value is the security level set above.
    EXPECT_EQ(Fields(gm.begin() + 21, gm.begin() + 26), (Fields{"1", "1", "9", "4", "2"})); // centred, framed, colours

    DGrAscii a(17, 18);
    styled(a);
    SetAddress(a.m_IO, "D100");
    a.m_Positions.SetValue(20);
    a.m_Man.SetValue(1);
    const Fields as = fieldsOf(a);
    ASSERT_EQ(as.size(), 16u); // no text width
    // Here the positions come first and the font number only at index 7, unlike the jump, which
    // sends its font before the positions.
    EXPECT_EQ(Fields(as.begin() + 4, as.begin() + 9), (Fields{"20", "1", "0", "3", "1"}));

    // The target must be a new object: an empty field can leave the reader's old value in place,
    // and leftovers would then make the second record differ.
    auto roundTrip = [](DBase& o, DBase& back, const char* what) {
        const Fields sent = fieldsOf(o);
        readInto(back, sent);
        EXPECT_EQ(fieldsOf(back), sent) << what;
    };
    DGrDigText dBack;
    roundTrip(d, dBack, "DT");
    DGrJump jBack;
    roundTrip(j, jBack, "JM");
    DGrMultipleChoice cBack;
    roundTrip(c, cBack, "GM");
    DGrAscii aBack;
    roundTrip(a, aBack, "AS");

    // Received edges size a resizable font (inside the frame); a 0 in
    // either keeps the size.
    DGrJump sized(0, 0);
    sized.m_Font.SetSize("Resizable");
    sized.m_Font.SetResizableSize(20, 10);
    // The object's own record serves as a template, so that only the font and the edges differ
    // from what it already holds.
    Fields edges = fieldsOf(sized);
    edges[3] = ""; // the font stays resizable
    edges[10] = "99";
    edges[11] = "39";
    readInto(sized, edges);
    // With the object at 0,0 the right edge 99 means 99 - 0 + 1 = 100 pixels, and the frame takes
    // 10 of them, leaving 90. Likewise the bottom edge 39 gives 40 - 10 = 30.
    EXPECT_EQ(sized.m_Font.GetCellWidth(), 90u);
    EXPECT_EQ(sized.m_Font.GetCellHeight(), 30u);
    edges[10] = "0";
    readInto(sized, edges);
    // The bottom edge is still 39, so a single 0 is enough to keep the width that the previous
    // read set.
    EXPECT_EQ(sized.m_Font.GetCellWidth(), 90u);
}

TEST(KTextRecords, TheDigitalTextStartsFromANewObjectTheOthersKeepTheirValues)
{
    KProject k("_K700");
    DGrDigText d(5, 5);
    d.m_Man.SetValue(1);
    d.m_TextOn.SetText(text("On"), 0);
    Fields dt = fieldsOf(d);
    // Field 5 is TextOn and field 8 the Man flag. Both lie before the colours, so the K700 record
    // has them at the same index as the longer record above.
    dt[5] = "";
    dt[8] = "";
    // Read into the object that already holds "On" and the flag. The empty fields must end as the
    // defaults of a new object, not as these old values.
    readInto(d, dt);
    EXPECT_EQ(d.m_Man.GetValue(), 0);
    EXPECT_EQ(std::string(d.m_TextOn.GetText().c_str()), "");

    DGrJump j(5, 5);
    j.m_BlockNo.SetValue(9);
    Fields jm = fieldsOf(j);
    jm[2] = "";
    readInto(j, jm);
    EXPECT_EQ(j.m_BlockNo.GetValue(), 9);
}

// ===== checks

TEST(KTextChecks, LimitsAlignmentColoursAndCharactersByFamily)
{
    // The record end of the model's frames, asked once a project is made.
    auto recordEnd = [] { return std::string(1, char(RecordEndCharOf(GetTerminal()))); };
    // make is called once the family's project exists, and its caller owns the object. Code 0 goes
    // with an empty field keyword.
    struct Case {
        const char* family;
        const char* what;
        std::function<DBase*()> make;
        int code;
        const char* field;
    };
    auto staticText = [](const std::string& s) {
        auto* t = new DGrStaticText;
        t->m_Text.SetText(text(s), 0);
        return t;
    };
    auto ascii = [](int positions) {
        auto* a = new DGrAscii;
        a->m_Positions.SetValue(positions);
        return a;
    };
    auto rightDigital = [] {
        auto* d = new DGrDigText;
        d->m_Adjust.SetValue(DFTextAdjust::Right);
        return d;
    };
    auto rightAscii = [] {
        auto* a = new DGrAscii;
        a->m_Adjust.SetValue(DFTextAdjust::Right);
        return a;
    };
    // The same 47 characters pass on the K700 and are too long on the K300, so the limit for
    // static text depends on the family.
    const std::string x47(47, 'x');
    // The lambdas hold references to the helpers and to x47 above, which outlive the loop. Each
    // row is independent: it gets its own project and its own object.
    const Case cases[] = {
        {"_K700", "static 47", [&] { return staticText(x47); }, 0, ""},
        {"_K300", "static 47", [&] { return staticText(x47); }, kErrStringTooLong, "Text"},
        {"_K700", "static with LF", [&] { return staticText("A\nB"); }, kErrInvalidCharacter, "Text"},
        {"_K700", "static with a mark", [&] { return staticText("A\x05"); }, kErrInvalidCharacter, "Text"},
        {"_K300", "static with the record end", [&] { return staticText("A" + recordEnd()); }, kErrInvalidCharacter,
         "Text"},
        {"_K700", "digital text with the record end",
         [&] {
             auto* d = new DGrDigText;
             d->m_TextOff.SetText(text("Off" + recordEnd()), 0);
             return d;
         },
         kErrInvalidCharacter, "TextOff"},
        {"_K300", "jump with a mark",
         [&] {
             auto* j = new DGrJump;
             j->m_Text.SetText(text("Go\x07"), 0);
             return j;
         },
         kErrInvalidCharacter, "Text"},
        {"_K700", "choice with LF",
         [&] {
             auto* c = new DGrMultipleChoice;
             // Index 3 is used here and index 0 in the next case, yet both report the keyword
             // "Text": the field named does not tell which of the eight texts failed.
             c->m_Text[3].SetText(text("a\nb"), 0);
             return c;
         },
         kErrInvalidCharacter, "Text"},
        {"_K700", "choice of 31",
         [&] {
             auto* c = new DGrMultipleChoice;
             c->m_Text[0].SetText(text(std::string(31, 'c')), 0);
             return c;
         },
         kErrStringTooLong, "Text"},
        {"_K700", "jump of 31",
         [&] {
             auto* j = new DGrJump;
             j->m_Positions.SetValue(31);
             return j;
         },
         kErrValueTooLarge, "Positions"},
        {"_K300", "jump of 46",
         [&] {
             auto* j = new DGrJump;
             // The K300 accepts 46 positions where the K700 refuses 31. For this field the smaller
             // model has the wider limit, the reverse of the static text.
             j->m_Positions.SetValue(46);
             return j;
         },
         0, ""},
        {"_K700", "ASCII of 62", [&] { return ascii(62); }, 0, ""},
        {"_K700", "ASCII of 63 below 640", [&] { return ascii(63); }, kErrValueTooLarge, "Positions"},
        {"_K300", "ASCII of 81", [&] { return ascii(81); }, kErrValueTooLarge, "Positions"},
        {"_K300", "ASCII of 0", [&] { return ascii(0); }, kErrValueTooSmall, "Positions"},
        {"_K700", "digital text right", rightDigital, kErrNegative, "Adjust"},
        {"_K300", "ASCII right", rightAscii, kErrNegative, "Adjust"},
        {"_K700_610", "digital text right", rightDigital, 0, ""},
        {"_K300_610", "ASCII right", rightAscii, 0, ""},
        {"_K700", "digital text colour past the palette",
         [&] {
             auto* d = new DGrDigText;
             d->m_TextColor.SetValue(40);
             return d;
         },
         kErrIllegalColor, "TextColor"},
    };
    for (const Case& c : cases) {
        KProject k(c.family);
        // Declared after k, so the object is destroyed before the project it was made under.
        std::unique_ptr<DBase> o(c.make());
        EXPECT_EQ(graphicTextKSeriesVerified(*o), std::make_pair(c.code, std::string(c.field)))
            << c.family << " " << c.what;
    }

    // A display 640 pixels wide takes a whole line of 80.
    KProject k("_K700");
    // 80 columns on 640 pixels are cells 8 wide. The display is replaced on the live terminal, and
    // the checks that follow must use the new width.
    k.project.GetTerminal()->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 80, 30, 0, 640, 480, 16, 0, 0));
    // 63 was refused on the default display above and now passes. 81 still fails, so the wider
    // display raises the limit to 80 and does not remove it.
    for (auto [positions, code] : {std::pair{63, 0}, {80, 0}, {81, kErrValueTooLarge}}) {
        std::unique_ptr<DBase> a(ascii(positions));
        EXPECT_EQ(graphicTextKSeriesVerified(*a).first, code) << positions;
    }
}

// ===== sizes

TEST(KTextSizes, EachKindCostsWhatDiffersFromANewObject)
{
    KProject k("_K700");
    Terminal* t = GetTerminal();
    // These two assertions pin the model values behind the literal sizes below. If they change,
    // the numbers in this test have to be worked out again.
    ASSERT_EQ(t->GetCoordinateSize(), 2);
    ASSERT_EQ(t->GetObjectOverheadA() + t->GetObjectOverheadB(), 4);
    DGrDigText d;
    DGrJump j;
    DGrMultipleChoice c;
    DGrAscii a;
    for (DBase* o : std::initializer_list<DBase*>{&d, &j, &c, &a}) {
        EXPECT_EQ(graphicTextKSeriesSizeOf(*o), 6) << o->GetKeyword();
        // A null object costs the same 6 as an unchanged one: the 4 bytes of overhead plus 2.
        EXPECT_EQ(t->GetEncoder(o->GetTypeId())->GetSize(nullptr), 6) << o->GetKeyword();
    }
    d.SetX(10);
    // A changed coordinate adds its 2 bytes and one more, so 6 + 3 = 9. The block number costs the
    // same.
    EXPECT_EQ(graphicTextKSeriesSizeOf(d), 9);
    j.m_BlockNo.SetValue(4);
    EXPECT_EQ(graphicTextKSeriesSizeOf(j), 9);
    c.m_Text[5].SetText(text("ON"), 0);
    // The text adds 5: the two characters of "ON" and 3 more. The flag set next adds 2 to this,
    // since the sizes build up on the same object: 6 + 5 + 2 = 13.
    EXPECT_EQ(graphicTextKSeriesSizeOf(c), 11);
    c.m_Man[1].SetValue(1);
    EXPECT_EQ(graphicTextKSeriesSizeOf(c), 13);
    // One more than the default, whatever that is, so the value is sure to differ from a new
    // object's.
    a.m_TextColor.SetValue(a.m_TextColor.GetValue() + 1);
    EXPECT_EQ(graphicTextKSeriesSizeOf(a), 6 + t->GetColorValueSize() + 1);
    // Object functions add 3 where the model has them.
    auto* functions = new DFuncContainer;
    functions->AddTail(new DDigProp);
    j.SetDynamics(functions);
    // The block number set above still counts: 9 + 3 = 12.
    EXPECT_EQ(graphicTextKSeriesSizeOf(j), 12);
}

// ===== previews

TEST(KTextPreviews, EmptyObjectsShowTheirPlaceholdersAndTheColourHalfGetsColours)
{
    // Used where the later arguments, such as the edges, are not the point of the check. A call
    // shorter than the prefix compares as unequal.
    auto startsWith = [](const std::string& call, const std::string& prefix) {
        return call.compare(0, prefix.size(), prefix) == 0;
    };
    auto place = [](DGrObject& o, int x, int y) {
        o.SetX(x);
        o.SetY(y);
    };
    {
        KProject k("_K300");
        // Draw() takes no argument, so the recorder has to be alive before the first object is
        // drawn. The calls are then checked by index, which makes the drawing order below part of
        // the test.
        RecordingDrawing drawing;
        DGrDigText d;
        place(d, 1, 2);
        d.Draw();
        DGrJump j;
        place(j, 3, 4);
        // The placeholder "JUMP" is expected only without a frame, so it is switched off here.
        j.m_Frame.SetValue(0);
        j.Draw();
        DGrMultipleChoice c;
        place(c, 5, 6);
        c.Draw();
        DGrAscii a;
        place(a, 7, 8);
        a.Draw();
        DGrStaticText t;
        t.m_Text.SetText(text("Level"), 0);
        t.Draw();
        ASSERT_EQ(drawing.calls.size(), 5u);
        // The right edge would be 1 + width - 1, which is just the width because x is 1. The
        // bottom edge keeps its y of 2 in the sum.
        const std::string edges = std::to_string(d.GetWidth()) + "," + std::to_string(2 + d.GetHeight() - 1);
        // The digital text's frame is set in neither block. The seventh argument is 0 here, with
        // the placeholder, and 1 on the K700 below, with an empty text.
        EXPECT_EQ(drawing.calls[0], "DrawDigTextA(1,2,\"\",\"DIGTX\",1,0,0," + edges + ",0,0)");
        EXPECT_TRUE(startsWith(drawing.calls[1], "DrawJumpA(3,4,1,10,1,\"JUMP\",0,")) << drawing.calls[1];
        // Only the first choice gets a placeholder; the next two texts are recorded as "(null)".
        EXPECT_TRUE(startsWith(drawing.calls[2], "DrawMultipleChoiceA(5,6,\"MULTX\",\"(null)\",\"(null)\","))
            << drawing.calls[2];
        EXPECT_TRUE(startsWith(drawing.calls[3], "DrawAsciiA(7,8,1,8,0,0,")) << drawing.calls[3];
        EXPECT_EQ(drawing.calls[4], "DrawFontTextA(0,0,\"Level\",1)");
    }
    {
        // Framed empty objects show nothing of their own; colours go to
        // the colour half.
        KProject k("_K700");
        RecordingDrawing drawing;
        DGrDigText d;
        place(d, 1, 2);
        d.m_BgColor.SetValue(6);
        d.Draw();
        DGrStaticText t;
        t.m_Text.SetText(text("Level"), 0);
        t.m_TextColor.SetValue(5);
        t.Draw();
        ASSERT_EQ(drawing.calls.size(), 2u);
        EXPECT_TRUE(startsWith(drawing.calls[0], "DrawDigTextAC(1,2,\"\",\"\",1,0,1,6,4,")) << drawing.calls[0];
        // 254 is the same fixed background that the K700 record sends, here beside the text colour
        // 5.
        EXPECT_EQ(drawing.calls[1], "DrawColorTextC(0,0,\"Level\",1,254,5)");
    }
}

// Where the project's texts are Unicode the previews hand the drawing each
// object's 16-bit text, and the placeholders in 16 bits too.
TEST(KTextPreviews, UnicodeTextsReachTheDrawingInSixteenBits)
{
    KProject k("_K700");
    // Overrides the one answer that makes the project's texts Unicode. The instance must stay
    // alive through all the Draw() calls.
    struct UnicodeModel : FakeRenderModel {
        bool UsesUnicode() override { return true; }
    } model;
    RecordingDrawing drawing;
    // The literals are UTF-8 and are turned into UTF-16 for SetWText. The recorded calls are
    // compared with UTF-8 literals again, so a text that lost its wide characters on the way would
    // not match.
    auto wide = [](const char* utf8) { return CStringW(Utf8ToUtf16(utf8).c_str()); };
    DGrStaticText t;
    t.m_Text.SetWText(wide("Ταχύτητα"), 0);
    t.m_TextColor.SetValue(5);
    t.Draw();
    DGrJump j;
    j.m_Text.SetWText(wide("Πίεση"), 0);
    j.Draw();
    DGrDigText d;
    d.m_TextOn.SetWText(wide("Вкл"), 0);
    d.Draw();
    DGrMultipleChoice c;
    c.m_Text[1].SetWText(wide("Второй"), 0);
    c.Draw();
    DGrJump empty;
    // As on the K300, the frame must be off for the placeholder to appear.
    empty.m_Frame.SetValue(0);
    empty.Draw();
    ASSERT_EQ(drawing.calls.size(), 5u);
    EXPECT_EQ(drawing.calls[0], "DrawColorTextC(0,0,\"Ταχύτητα\",1,254,5)");
    EXPECT_NE(drawing.calls[1].find("\"Πίεση\""), std::string::npos) << drawing.calls[1];
    EXPECT_NE(drawing.calls[2].find("\"\",\"Вкл\""), std::string::npos) << drawing.calls[2];
    EXPECT_NE(drawing.calls[3].find("\"Второй\""), std::string::npos) << drawing.calls[3];
    EXPECT_NE(drawing.calls[4].find("\"JUMP\""), std::string::npos) << drawing.calls[4];
}

// ===== project files on the models that now judge these objects

TEST(KTextFileTest, TheTextObjectsOfAGraphicBlockSaveBackAsTheyWereRead)
{
    // Until the models had these encoders their sections were kept unread;
    // judged now, every field the model has saves back as read. Every
    // object lies inside the smaller display (the K300's 240 x 64 pixels):
    // the load adapts the project to its model.
    const std::string common = "            CreateTime=20240105\n"
                               "            ModTime=20240312\n"
                               "            Doc=\n"
                               "            ObjectId=0\n";
    // The indentation and line order matter: the finished string is both inserted into the file
    // and searched for, character by character, in the saved one.
    auto section = [&](const char* kind, const std::string& fields) {
        return std::string("            [[[[") + kind + "]]]]\n" + common + fields;
    };
    const std::string colours = "            TextColor=4\n"
                                "            BgColor=8\n";
    struct Case {
        const char* model;
        bool color;
    } const cases[] = {{"VOXK700_400", true}, {"VOXK300_100", false}};
    for (const Case& c : cases) {
        // Empty for the model without colour, so its sections neither offer colour lines nor
        // expect them back.
        const std::string tint = c.color ? colours : "";
        // The digital text lists Frame twice, after Man and after SecurityLevel, and both lines
        // must come back in those places. The static text lists TextColor without BgColor, even on
        // the colour model.
        const std::vector<std::string> sections = {
            section("GrDigText", "            x=12\n            y=30\n            Font=Standard,8x16\n"
                                 "            IO=M5\n            IO_Name=\n            TextOff=Stopped\n"
                                 "            TextOn=Running\n            Man=TRUE\n            Frame=TRUE\n"
                                 "            Adjust=Center\n" +
                                     tint + "            SecurityLevel=1\n            Frame=TRUE\n"),
            section("GrJump", "            x=12\n            y=2\n            Font=Standard,8x16\n"
                              "            BlockNo=5\n            Positions=12\n            Adjust=Left\n"
                              "            Frame=TRUE\n            Text=Pumps\n" +
                                  tint),
            section("GrAscii", "            x=12\n            y=16\n            Font=Standard,8x16\n"
                               "            IO=D100\n            IO_Name=\n            Positions=12\n"
                               "            Man=TRUE\n            Frame=TRUE\n            Adjust=Center\n" +
                                   tint + "            SecurityLevel=4\n"),
            section("GrMultipleChoice", "            x=12\n            y=36\n            Font=Standard,8x16\n"
                                        "            IO=D120\n            IO_Name=\n            Adjust=Center\n"
                                        "            Frame=TRUE\n" +
                                            tint +
                                            "            SecurityLevel=5\n"
                                            "            Text_0=Off\n            Man_0=FALSE\n"
                                            "            Text_1=Manual\n            Man_1=TRUE\n"
                                            "            Text_2=\n            Man_2=FALSE\n"
                                            "            Text_3=\n            Man_3=FALSE\n"
                                            "            Text_4=\n            Man_4=FALSE\n"
                                            "            Text_5=\n            Man_5=FALSE\n"
                                            "            Text_6=\n            Man_6=FALSE\n"
                                            "            Text_7=Fault\n            Man_7=FALSE\n"),
            section("GrStaticText", "            x=10\n            y=44\n            Font=Standard,8x16\n"
                                    "            Text=Pump 1\n" +
                                        std::string(c.color ? "            TextColor=15\n" : "")),
        };
        std::string inserted;
        for (const std::string& s : sections)
            inserted += "\n" + s;

        const std::vector<unsigned char> data =
            CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/project/blocks.zpa").c_str());
        // Hides the helper text() for the rest of the loop body.
        std::string text(data.begin(), data.end());
        const size_t terminal = text.find("Terminal=VOXK700_100");
        ASSERT_NE(terminal, std::string::npos);
        // 20 is the length of "Terminal=VOXK700_100": 9 for the key with its equals sign and 11
        // for the model name.
        text.replace(terminal, 20, std::string("Terminal=") + c.model);
        const std::string anchor = "            ySize=40\n";
        // Searched after the replacement, so the offset is valid for the changed text. The
        // sections go in right behind the first such line, which puts them inside the block it
        // belongs to.
        const size_t at = text.find(anchor);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + anchor.size(), inserted);

        // Declared before the project, as is the scripted user, so that both outlive it.
        TestProjectEnvironment env;
        ScriptedUser user;
        // Loading adapts the project to the exchanged model, so messages on the way must not fail
        // the test.
        user.TolerateMessages();
        const std::filesystem::path dir = std::filesystem::temp_directory_path();
        // The process id keeps test processes that run at the same time apart. The two models run
        // one after the other and reuse the names.
        const std::string in = (dir / ("pnf-ktext-in-" + std::to_string(getpid()) + ".zpa")).string();
        const std::string out = (dir / ("pnf-ktext-out-" + std::to_string(getpid()) + ".zpa")).string();
        CFile::WriteAll(in.c_str(), text.data(), text.size());
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        ASSERT_EQ(project->LoadFromFile(in.c_str()), 1) << c.model;
        // Needed for the comparison to mean anything: a section without an encoder would be kept
        // unread and come back unchanged without having been judged.
        for (int kind : {kKindGrDigText, kKindGrJump, kKindGrAscii, kKindGrMultipleChoice, kKindGrStaticText})
            EXPECT_NE(project->GetTerminal()->GetEncoder(kind), nullptr) << c.model << " kind " << kind;
        ASSERT_EQ(project->SaveToFile(out.c_str()), PROJECT_SAVED) << c.model;
        // The saved file is read into memory before both files are removed, so the comparison
        // below no longer needs them.
        const std::vector<unsigned char> saved = CFile::ReadAll(out.c_str());
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        const std::string after(saved.begin(), saved.end());
        // Each section must appear as one unbroken run, so an added, dropped or moved line inside
        // it fails. The order of the sections among themselves is not checked.
        for (const std::string& s : sections)
            EXPECT_NE(after.find(s), std::string::npos) << c.model << "\n" << s << "\n---- saved:\n" << after;
    }
}
