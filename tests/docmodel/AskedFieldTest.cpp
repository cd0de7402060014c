#include "docmodel/AskedField.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorRecord.h"

#include <gtest/gtest.h>

#include <string>

// A kind whose rows answer from what a test sets, so that each answer of a
// field can be traced to its row or to the field's own.
namespace {

struct AskedFieldTestAnswers {
    int supported = 1;
    int code = 0; // the check's error code
    int asked = 0;
    std::string text; // the text of the last candidate
    uint32_t libIndex = 0;
    long long value = 0;
};
AskedFieldTestAnswers g_askedFieldTest;

int askedFieldTestSupported(const DDataField*) { return g_askedFieldTest.supported; }

int askedFieldTestCheck(const DDataField& candidate)
{
    ++g_askedFieldTest.asked;
    if (auto* s = dynamic_cast<const DString*>(&candidate))
        g_askedFieldTest.text = s->GetString().c_str();
    if (auto* m = dynamic_cast<const DMultiLangString*>(&candidate)) {
        g_askedFieldTest.text = m->GetIndexText().c_str();
        g_askedFieldTest.libIndex = m->GetLibIndex();
    }
    if (auto* u = dynamic_cast<const DUnsigned*>(&candidate))
        g_askedFieldTest.value = u->GetValue();
    return SetErrorCode(g_askedFieldTest.code);
}

int askedFieldTestLongest() { return 5; }
int askedFieldTestEvenDatatype(uint32_t datatype) { return datatype % 2 == 0 ? 1 : 0; }

// A field of its own that refuses values above 10 and is absent from
// every model.
class AskedFieldTestSmall : public DUnsigned {
public:
    const char* GetKeyword() const override { return "Small"; }
    int GetMax() const override { return 10; }
    int IsSupportedByTerminal() const override { return m_present; }
    int m_present = 1;
};

// An address of its own that takes the datatypes below 6.
class AskedFieldTestIO : public DIOValue {
public:
    int IsDatatypeSupported(uint32_t datatype) const override { return datatype < 6 ? 1 : 0; }
};

struct AskedFieldTestKind {
    static const FieldAsk AskSmall, AskSmallOwnToo, AskName, AskText, AskIO;
    template <class Base, const FieldAsk& Row, TextLiteral Key = "">
    using Asked = ::Asked<Row, Base, Key>;
};

constexpr FieldAsk kAskedFieldTestRow{&askedFieldTestSupported, &askedFieldTestCheck};

const FieldAsk AskedFieldTestKind::AskSmall = kAskedFieldTestRow;
const FieldAsk AskedFieldTestKind::AskSmallOwnToo = kAskedFieldTestRow.AndOwn(kErrValueTooLarge);
const FieldAsk AskedFieldTestKind::AskName = kAskedFieldTestRow.AndOwn().Longest(&askedFieldTestLongest);
const FieldAsk AskedFieldTestKind::AskText = kAskedFieldTestRow.Longest(&askedFieldTestLongest);
const FieldAsk AskedFieldTestKind::AskIO = FieldAsk{}.Datatypes(&askedFieldTestEvenDatatype);

class AskedFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_askedFieldTest = AskedFieldTestAnswers{};
        ClearError();
    }
};

} // namespace

// With AndOwn the field's own answers stand beside the row's: the model has
// the field only where both say so, and a value the field refuses is not
// asked about but named by the row's code. Without it the row alone
// answers.
TEST_F(AskedFieldTest, TheFieldsOwnAnswersStandWhereTheRowSaysSo)
{
    AskedFieldTestKind::Asked<AskedFieldTestSmall, AskedFieldTestKind::AskSmall> rowOnly;
    AskedFieldTestKind::Asked<AskedFieldTestSmall, AskedFieldTestKind::AskSmallOwnToo> ownToo;
    rowOnly.m_present = ownToo.m_present = 0;
    EXPECT_EQ(rowOnly.IsSupportedByTerminal(), 1);
    EXPECT_EQ(ownToo.IsSupportedByTerminal(), 0);
    ownToo.m_present = 1;
    EXPECT_EQ(ownToo.IsSupportedByTerminal(), 1);
    g_askedFieldTest.supported = 0;
    EXPECT_EQ(ownToo.IsSupportedByTerminal(), 0);

    EXPECT_EQ(rowOnly.IsInRange(11), 1);
    EXPECT_EQ(g_askedFieldTest.asked, 1);
    EXPECT_EQ(g_askedFieldTest.value, 11);

    EXPECT_EQ(ownToo.IsInRange(11), 0);
    EXPECT_EQ(g_askedFieldTest.asked, 1);
    EXPECT_EQ(GetErrorCode(), kErrValueTooLarge);

    g_askedFieldTest.code = kErrValueTooSmall;
    EXPECT_EQ(ownToo.IsInRange(7), 0);
    EXPECT_EQ(g_askedFieldTest.asked, 2);
    EXPECT_EQ(GetErrorCode(), kErrValueTooSmall);
}

// A text is asked about on a candidate that holds it; the row's longest
// length is the field's, and with AndOwn the field's own length check
// comes first.
TEST_F(AskedFieldTest, ATextIsAskedAboutOnACandidateWithinTheRowsLength)
{
    AskedFieldTestKind::Asked<DFName, AskedFieldTestKind::AskName> name;
    EXPECT_EQ(name.GetMaxLength(), 5);
    EXPECT_EQ(name.IsValidText("ABCDE"), 1);
    EXPECT_EQ(g_askedFieldTest.text, "ABCDE");
    EXPECT_EQ(name.IsValidText("ABCDEF"), 0);
    EXPECT_EQ(g_askedFieldTest.asked, 1);
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);

    // A keyword field over an abstract base is asked through a copy.
    AskedFieldTestKind::Asked<DString, AskedFieldTestKind::AskName, "Label"> label;
    g_askedFieldTest.code = kErrFieldBlank;
    EXPECT_EQ(label.IsValidText("AB"), 0);
    EXPECT_EQ(g_askedFieldTest.text, "AB");
    EXPECT_STREQ(label.GetKeyword(), "Label");
}

// A text of several languages is taken as the file form takes it: a
// reference stays a reference, and the field's own text is left alone.
TEST_F(AskedFieldTest, AMultiLanguageCandidateReadsTheFileForm)
{
    AskedFieldTestKind::Asked<DFMultiLangText, AskedFieldTestKind::AskText> text;
    text.SetText(CString("own"), 1);
    EXPECT_EQ(text.GetMaxLength(), 5);
    EXPECT_EQ(text.IsValidText("@12"), 1);
    EXPECT_EQ(g_askedFieldTest.libIndex, 12u);
    EXPECT_EQ(text.IsValidText("Plain"), 1);
    EXPECT_EQ(g_askedFieldTest.libIndex, 0u);
    EXPECT_EQ(g_askedFieldTest.text, "Plain");
    EXPECT_EQ(text.GetLibIndex(), 0u);
    EXPECT_EQ(std::string(text.GetText().c_str()), "own");
}

// An address takes the datatypes both the row and the address take.
TEST_F(AskedFieldTest, AnAddressTakesTheDatatypesOfTheRowAndItsOwn)
{
    AskedFieldTestKind::Asked<AskedFieldTestIO, AskedFieldTestKind::AskIO, "IO"> io;
    for (uint32_t datatype = 0; datatype < 8; ++datatype)
        EXPECT_EQ(io.IsDatatypeSupported(datatype), datatype % 2 == 0 && datatype < 6 ? 1 : 0) << datatype;
}
