// The project's languages: the index of the language tables, texts by
// index, adding and deleting languages and the passes over the project's
// multi-language texts.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/FieldsOfKind.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/CodePage.h"
#include "platform/base/ScopeGuard.h"
#include "project/CLangTool.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTimeChannel.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DKeyField.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/SerializedBytes.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>

#include <set>
#include <string>
#include <vector>

namespace {

std::string LanguageIndexStr(const CString& text) { return std::string(text.c_str(), size_t(text.GetLength())); }

class LanguageIndexTest : public ::testing::Test {
protected:
    // A multi-language terminal; message table 5 holds A, B, A and the
    // empty text under 1 to 4.
    LanguageIndexTest() : env_(TextObjectTerminal::Options{false, true, false})
    {
        messages_ = env_.AddLibraryTable(5, {"A", "B", "A", ""});
    }

    DProject& P() { return *env_.Get(); }
    DMultiLangString& Message(uint32_t n) { return static_cast<DTextLibraryText*>(messages_->FindText(n))->m_Text; }
    DTextLibraryTable* Table(uint32_t number)
    {
        DTextLibrary* library = P().GetTextLibrary();
        return library->GetTableAt(library->IndexOfTable(number));
    }
    std::string LangText(uint32_t table, uint32_t index)
    {
        auto* text = Table(table) ? dynamic_cast<DTextLibraryTextLang*>(Table(table)->FindText(index)) : nullptr;
        return text ? LanguageIndexStr(text->m_Text.GetString()) : "<none>";
    }
    DTextLibraryTable* UnicodeSource()
    {
        unicode_ = std::make_unique<DTextLibraryTable>(1);
        unicode_->m_No.SetValue(1000);
        unicode_->SetUnicode(1);
        return unicode_.get();
    }

    ScriptedUser user_;
    TextObjectProject env_;
    DTextLibraryTable* messages_ = nullptr;
    std::unique_ptr<DTextLibraryTable> unicode_;
};

TEST_F(LanguageIndexTest, TheFirstLanguageTakesTheTextsAndASecondCopiesThem)
{
    EXPECT_FALSE(P().IsMultiLanguageEnabled());
    EXPECT_FALSE(P().IsTextLibraryMode());

    EXPECT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    EXPECT_TRUE(P().IsMultiLanguageEnabled());
    EXPECT_TRUE(P().IsTextLibraryMode());
    EXPECT_TRUE(P().GetMultiLanguageSetup()->IsEnabled());

    // Equal texts share one index, the empty text has index 0.
    const uint32_t a = Message(1).GetLibIndex(), b = Message(2).GetLibIndex();
    EXPECT_NE(0u, a);
    EXPECT_NE(0u, b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, Message(3).GetLibIndex());
    EXPECT_EQ(0u, Message(4).GetLibIndex());
    EXPECT_EQ(3, Table(1000)->GetCount());
    EXPECT_EQ("", LangText(1000, 0));
    EXPECT_EQ("A", LangText(1000, a));
    EXPECT_EQ("B", LangText(1000, b));
    // The values now read their texts through the language.
    P().SetUserText(a, "Alpha", -1);
    EXPECT_EQ("Alpha", LanguageIndexStr(Message(3).GetText()));
    EXPECT_EQ("@" + std::to_string(a), LanguageIndexStr(Message(1).GetIndexText()));

    // A second language copies every text under the same index.
    EXPECT_EQ(1, P().AddUserLanguage(nullptr, "  German "));
    CString name;
    ASSERT_NE(nullptr, P().GetUserLanguageName(1, name));
    EXPECT_EQ("German", LanguageIndexStr(name));
    EXPECT_EQ(Table(1000)->GetKeys(), Table(1001)->GetKeys());
    EXPECT_EQ("Alpha", LangText(1001, a));
    EXPECT_EQ("B", LangText(1001, b));
    EXPECT_EQ(2, P().GetLanguageCount());
    EXPECT_EQ(Table(1001), P().GetFirstLanguageTable()) << "the new language is the current one";
}

TEST_F(LanguageIndexTest, LanguageNamesAreChecked)
{
    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    struct Case {
        const char* name;
        int result;
        const char* message; // none for a name in use
    } cases[] = {
        {"   ", -5, "Name cannot be empty."},
        {" English ", -1, nullptr},
        {"German", 0, nullptr},
    };
    for (const Case& c : cases) {
        const size_t shown = user_.Shown().size();
        CString name(c.name);
        EXPECT_EQ(c.result, P().CheckUserLanguageName(name)) << c.name;
        EXPECT_EQ(CString(c.name).Trim(), name) << "blanks around the name are trimmed";
        ASSERT_EQ(shown + (c.message ? 1 : 0), user_.Shown().size()) << c.name;
        if (c.message) {
            EXPECT_EQ(c.message, LanguageIndexStr(user_.Shown().back().text));
        }
    }

    for (int i = 1; i < 10; ++i)
        ASSERT_EQ(i, P().AddUserLanguage(nullptr, ("L" + std::to_string(i)).c_str()));
    EXPECT_EQ(-2, P().AddUserLanguage(nullptr, "Eleventh"));
    EXPECT_EQ("Maximum number of languages reached", LanguageIndexStr(user_.Shown().back().text));
    EXPECT_EQ(10, P().GetLanguageCount());
}

TEST_F(LanguageIndexTest, AUserDefinedSystemLanguageNeedsItsUserLanguage)
{
    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(UnicodeSource(), "Greek"));
    ASSERT_TRUE(Table(1001)->IsUnicode());

    EXPECT_EQ(-4, P().AddSystemLanguage(nullptr, "Greek"));
    EXPECT_EQ("No language to copy from", LanguageIndexStr(user_.Shown().back().text));
    EXPECT_EQ(-3, P().AddSystemLanguage(Table(1000), "Dutch"));
    EXPECT_EQ("Cannot create system language Dutch without corresponding user language.",
              LanguageIndexStr(user_.Shown().back().text));

    // An 8-bit copy source: the new table takes the slot and the encoding
    // of the user language of the same name.
    EXPECT_EQ(1, P().AddSystemLanguage(Table(1000), "Greek"));
    ASSERT_NE(nullptr, Table(1201));
    EXPECT_TRUE(Table(1201)->IsUnicode());
    EXPECT_EQ(Table(1201), P().GetCurrentSystemLanguageTable());
    EXPECT_EQ(-1, P().AddSystemLanguage(Table(1000), "Greek"));
    EXPECT_EQ("Name already used", LanguageIndexStr(user_.Shown().back().text));

    EXPECT_TRUE(P().DeleteSystemLanguage(1));
    EXPECT_EQ(nullptr, Table(1201));
    EXPECT_EQ(nullptr, P().GetCurrentSystemLanguageTable());
}

TEST_F(LanguageIndexTest, DeletingLanguagesEndsInPlainTexts)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    const uint32_t b = Message(2).GetLibIndex();
    P().SetUserText(b, "Bravo", 0);
    P().SetUserText(b, "Berta", 1);
    P().SetCurrentUserLanguage(0, 0);

    // The current one of two goes: the other becomes current.
    EXPECT_TRUE(P().DeleteUserLanguage(0));
    EXPECT_EQ(nullptr, Table(1000));
    EXPECT_EQ(1, P().GetCurrentUserLanguageSlot());
    EXPECT_EQ(Table(1001), P().GetFirstLanguageTable());
    EXPECT_EQ("Berta", LanguageIndexStr(Message(2).GetText()));

    // The last one goes: every value holds its text as a plain text again.
    EXPECT_TRUE(P().DeleteUserLanguage(1));
    EXPECT_EQ(nullptr, Table(1001));
    EXPECT_FALSE(P().GetMultiLanguageSetup()->IsEnabled());
    EXPECT_FALSE(P().IsTextLibraryMode());
    std::vector<std::string> texts;
    for (uint32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(0u, Message(n).GetLibIndex());
        texts.push_back(LanguageIndexStr(Message(n).GetText()));
    }
    EXPECT_EQ((std::vector<std::string>{"A", "Berta", "A", ""}), texts);
    EXPECT_FALSE(P().DeleteUserLanguage(1)) << "no such language";
}

TEST_F(LanguageIndexTest, TextsByIndex)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    const uint32_t a = Message(1).GetLibIndex();

    // Reuse finds the text; without reuse every call makes a new index.
    const int count = Table(1000)->GetCount();
    EXPECT_EQ(a, P().AddUserText("A", 1));
    EXPECT_EQ(count, Table(1000)->GetCount());
    const uint32_t fresh = P().AddUserText("A", 0);
    EXPECT_NE(a, fresh);
    EXPECT_EQ(fresh, P().GetLastAddedIndex());
    const uint32_t copy = P().DuplicateUserText(a);
    EXPECT_EQ("A", LangText(1000, copy));
    EXPECT_EQ(0u, P().DuplicateUserText(0));

    // The longest text over the languages; 0 when one of them lacks it.
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    P().SetUserText(a, "Anton", 1);
    EXPECT_EQ(5, P().GetMaxUserTextLength(a));
    Table(1001)->DeleteText(copy);
    EXPECT_EQ(0, P().GetMaxUserTextLength(copy));
    EXPECT_EQ(1, P().GetMaxUserTextLength(fresh));
    EXPECT_FALSE(P().SetUserText(9999, "none", -1)) << "nothing is added";
    EXPECT_EQ(nullptr, Table(1000)->FindText(9999));

    // A text set on a Unicode language is held in the language's own
    // encoding: it reads back.
    ASSERT_EQ(2, P().AddUserLanguage(UnicodeSource(), "Greek"));
    const uint32_t w = P().AddUserTextW(CStringW(u"\u0391\u03A9"), 0);
    EXPECT_TRUE(P().SetUserText(w, "Omega", 2));
    CString text;
    CStringW wide;
    int unicode = 0;
    ASSERT_TRUE(P().GetUserText(w, text, wide, unicode, 2));
    EXPECT_TRUE(unicode);
    EXPECT_EQ(CStringW(u"Omega"), wide);
    EXPECT_TRUE(P().SetUserTextW(w, CStringW(u"Zeta"), 0));
    ASSERT_TRUE(P().GetUserText(w, text, wide, unicode, 0));
    EXPECT_FALSE(unicode);
    EXPECT_EQ("Zeta", LanguageIndexStr(text));
}

TEST_F(LanguageIndexTest, PurgeKeepsTheLowestIndexAndWhatIsReferredTo)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    const uint32_t a = Message(1).GetLibIndex(), b = Message(2).GetLibIndex();
    const uint32_t unused = P().AddUserText("nobody's", 0);
    // Without index 0 the lowest index is A's; nothing refers to it now.
    Table(1000)->DeleteText(0);
    Table(1001)->DeleteText(0);
    ASSERT_EQ(a, uint32_t(Table(1000)->GetKeys().front()));
    Message(1).SetLibIndex(b);
    Message(3).SetLibIndex(b);

    P().PurgeUnusedTexts();
    EXPECT_NE(nullptr, Table(1000)->FindText(a)) << "the lowest index stays";
    EXPECT_NE(nullptr, Table(1000)->FindText(b));
    EXPECT_EQ(nullptr, Table(1000)->FindText(unused));
    EXPECT_EQ(nullptr, Table(1001)->FindText(unused)) << "from every language";
}

TEST_F(LanguageIndexTest, PurgeKeepsTheTextsOfPartsTheProgramDoesNotRead)
{
    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    const uint32_t theirs = P().AddUserText("read by a newer program", 0);
    const uint32_t unused = P().AddUserText("nobody's", 0);
    // Saved while two messages use them; in the file, only a part this
    // program does not know uses the first, and nothing the second.
    Message(1).SetLibIndex(theirs);
    Message(2).SetLibIndex(unused);
    ScratchFolder scratch("language-purge");
    const std::string path = scratch.Path("purge.zpa");
    ASSERT_EQ(PROJECT_SAVED, P().SaveToFile(path.c_str()));
    {
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (uint32_t index : {theirs, unused}) {
            const std::string reference = "Text=@" + std::to_string(index) + "\n";
            const size_t at = text.find(reference);
            ASSERT_NE(at, std::string::npos) << reference;
            text.replace(at, reference.size(), "Text=@0\n");
        }
        text.insert(text.rfind("; end of project file\n"),
                    "\n    [[Gadgets]]\n\n        [[[Gadget]]]\n        Caption=@" + std::to_string(theirs) + "\n");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    DProject loaded(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection());
    loaded.CreateContents(1);
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    ASSERT_EQ(1, loaded.GetKeptSections().GetCount());
    SetCurrentProject(&loaded);
    EXPECT_TRUE(loaded.IsMultiLanguageEnabled()) << "the index is built after loading";

    loaded.PurgeUnusedTexts();
    DTextLibraryTable* english = loaded.GetFirstLanguageTable();
    ASSERT_NE(nullptr, english);
    EXPECT_NE(nullptr, english->FindText(theirs));
    EXPECT_EQ(nullptr, english->FindText(unused));
    SetCurrentProject(&P());
}

TEST_F(LanguageIndexTest, TextAnswersHeldByALoadFollowTheProjectAgainAfterIt)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ScratchFolder scratch("language-held");
    const std::string path = scratch.Path("held-answers.zpa");
    ASSERT_EQ(PROJECT_SAVED, P().SaveToFile(path.c_str()));
    DProject loaded(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection());
    loaded.CreateContents(1);
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    SetCurrentProject(&loaded);
    EXPECT_TRUE(loaded.IsTextLibraryMode());
    loaded.GetMultiLanguageSetup()->SetEnabled(0);
    EXPECT_FALSE(loaded.IsTextLibraryMode()) << "the load let its answers go";

    // A hold inside a hold keeps the outer answers until the outer ends.
    loaded.HoldTextAnswers();
    loaded.HoldTextAnswers();
    loaded.GetMultiLanguageSetup()->SetEnabled(1);
    loaded.ReleaseTextAnswers();
    EXPECT_FALSE(loaded.IsTextLibraryMode()) << "still held";
    loaded.ReleaseTextAnswers();
    EXPECT_TRUE(loaded.IsTextLibraryMode());
    SetCurrentProject(&P());
}

// The findings of a project check that name the Unicode text-block rule.
int UnicodeFindings(DProject& project)
{
    SetVerifying(1, 0);
    project.Verify(nullptr);
    int count = 0;
    CString text;
    DBase* object = nullptr;
    for (int i = 0; GetTestPoint(GetTestList(), i, text, object); ++i)
        if (LanguageIndexStr(text).find("Text blocks are not supported when using Unicode.") != std::string::npos &&
            dynamic_cast<DBlock*>(object))
            ++count;
    SetVerifying(0, 0);
    return count;
}

TEST_F(LanguageIndexTest, UnicodeLanguagesLeaveNoRoomForTextBlocks)
{
    ASSERT_NE(nullptr, P().GetBlockContainer()->GetOrCreateBlock(1, 0));
    ASSERT_NE(nullptr, P().GetBlockContainer()->GetOrCreateBlock(2, 0));
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    EXPECT_EQ(0, UnicodeFindings(P()));

    // Every text block is a finding of the check ...
    ASSERT_EQ(1, P().AddUserLanguage(UnicodeSource(), "Greek"));
    EXPECT_EQ(2, UnicodeFindings(P()));

    // ... and stays one when the language tool finds out: only the user's
    // OK to a switch to Unicode removes them.
    EXPECT_TRUE(P().GetLangTool()->IsUnicodeInUse());
    EXPECT_NE(nullptr, P().GetBlockContainer()->FindBlock(1));
    EXPECT_NE(nullptr, P().GetBlockContainer()->FindBlock(2));
    EXPECT_EQ(2, UnicodeFindings(P()));
}

// An entry that a purge takes is retired, not lost: whatever refers to it
// later reads it in every language, and its number is never handed out
// again in the run.
TEST_F(LanguageIndexTest, APurgedEntryComesBackInEveryLanguageForWhatRefersToIt)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    ASSERT_EQ(0, P().SetCurrentUserLanguage(0, 0));
    const uint32_t night = P().AddUserText("Night", 0);
    ASSERT_TRUE(P().SetUserText(night, "Nacht", 1));
    P().PurgeUnusedTexts();
    ASSERT_EQ(nullptr, Table(1000)->FindText(night)) << "nothing referred to it";
    ASSERT_EQ(nullptr, Table(1001)->FindText(night));
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(night, P().AddUserText("new", 0)) << "its number stays its own";

    // A value that held on to it (a view's working copy, the clipboard)
    // reads it again, and so does the project when it refers to it.
    DFMultiLangText held;
    held.SetLibIndex(night);
    EXPECT_EQ("Night", LanguageIndexStr(held.GetText()));
    EXPECT_EQ("Night", LangText(1000, night));
    EXPECT_EQ("Nacht", LangText(1001, night));
    EXPECT_EQ(5, P().GetMaxUserTextLength(night));

    // A text typed into it after another purge reaches the entry.
    P().PurgeUnusedTexts();
    held.SetText("Late", 1);
    EXPECT_EQ("Late", LangText(1000, night));
    EXPECT_EQ("Nacht", LangText(1001, night));
    // And a copy made of it after a purge copies every language.
    P().PurgeUnusedTexts();
    const uint32_t copy = P().DuplicateUserText(night);
    EXPECT_EQ("Nacht", LangText(1001, copy));
}

// A save writes the entries the project uses: those made in the run that
// nothing of the project refers to stay out of the file but stay with the
// project, and go into the file once the project refers to them.
TEST_F(LanguageIndexTest, ASaveLeavesOutUnusedNewEntriesAndKeepsThem)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    ASSERT_EQ(0, P().SetCurrentUserLanguage(0, 0));
    const uint32_t draft = P().DuplicateUserText(Message(1).GetLibIndex());
    ASSERT_TRUE(P().SetUserText(draft, "Draft", 0));
    ScratchFolder scratch("language-draft");
    const std::string path = scratch.Path("draft.zpa");
    auto slurp = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(PROJECT_SAVED, P().SaveToFile(path.c_str()));
    EXPECT_EQ(slurp().find("Text=Draft"), std::string::npos);
    const std::string first = slurp();
    ASSERT_EQ(PROJECT_SAVED, P().SaveToFile(path.c_str()));
    EXPECT_TRUE(slurp() == first) << "two saves, one file";

    Message(2).SetLibIndex(draft);
    EXPECT_EQ("Draft", LanguageIndexStr(Message(2).GetText()));
    EXPECT_NE(draft, P().AddUserText("another", 0));
    ASSERT_EQ(PROJECT_SAVED, P().SaveToFile(path.c_str()));
    const std::string saved = slurp();
    EXPECT_NE(saved.find("Text=Draft\n"), std::string::npos);
    const std::string entry = "No=" + std::to_string(draft) + "\n            UniCode=";
    size_t count = 0;
    for (size_t at = saved.find(entry); at != std::string::npos; at = saved.find(entry, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << "the entry in both languages";
}

// A value copied and pasted within the project and the run keeps every
// language: the index itself when indexes are reused, else a new entry
// copied in every language.
TEST_F(LanguageIndexTest, APasteInTheSameProjectKeepsEveryLanguage)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    ASSERT_EQ(0, P().SetCurrentUserLanguage(0, 0));
    const uint32_t a = Message(1).GetLibIndex();
    ASSERT_TRUE(P().SetUserText(a, "Anton", 1));
    const std::vector<unsigned char> bytes = StoredBytes(Message(1));
    P().PurgeUnusedTexts();

    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "reuse" : "no reuse");
        if (reuse != (P().ShouldReuseIndex() != 0))
            P().GetLangTool()->ToggleReuseIndex();
        DFMultiLangText pasted;
        LoadBytes(pasted, bytes);
        EXPECT_EQ(pasted.GetLibIndex() == a, reuse);
        EXPECT_EQ("A", LangText(1000, pasted.GetLibIndex()));
        EXPECT_EQ("Anton", LangText(1001, pasted.GetLibIndex()));
    }
}

// A text made in the current language and typed on reaches every language
// whole; once another language was chosen, a text typed goes into that
// language only, and a text the project had already does too.
TEST_F(LanguageIndexTest, ANewTextTypedOnReachesEveryLanguageWhole)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    ASSERT_EQ(0, P().SetCurrentUserLanguage(0, 0));
    DFMultiLangText typed;
    for (const char* text : {"H", "He", "Hello"})
        typed.SetText(text, 1);
    const uint32_t hello = typed.GetLibIndex();
    EXPECT_EQ("Hello", LangText(1000, hello));
    EXPECT_EQ("Hello", LangText(1001, hello));

    ASSERT_EQ(1, P().SetCurrentUserLanguage(1, 0));
    typed.SetText("Hallo", 1);
    ASSERT_EQ(0, P().SetCurrentUserLanguage(0, 0));
    typed.SetText("Hello!", 1);
    EXPECT_EQ("Hello!", LangText(1000, hello));
    EXPECT_EQ("Hallo", LangText(1001, hello));

    Message(2).SetText("Bravo", 1);
    EXPECT_EQ("Bravo", LangText(1000, Message(2).GetLibIndex()));
    EXPECT_EQ("B", LangText(1001, Message(2).GetLibIndex())) << "a text the project had";
}

// The project check names each text whose entry is gone.
TEST_F(LanguageIndexTest, TheCheckNamesATextWhoseEntryIsMissing)
{
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    const CString missing = "Text deleted: entry @9999 of the language texts is missing";
    auto findings = [&] {
        SetVerifying(1, 0);
        P().Verify(nullptr);
        SetVerifying(0, 0);
        std::vector<DBase*> named;
        for (int i = 0; i < GetTestPointCount(GetTestList()); ++i) {
            CString text;
            DBase* object = nullptr;
            if (GetTestPoint(GetTestList(), i, text, object) && text.Find(missing) >= 0)
                named.push_back(object);
        }
        return named;
    };
    EXPECT_TRUE(findings().empty());
    Message(2).SetLibIndex(9999);
    EXPECT_EQ(findings(), std::vector<DBase*>{messages_->FindText(2)});
}

TEST_F(LanguageIndexTest, PastedValuesKnowTheirProjectAndFirstLanguage)
{
    EXPECT_EQ(0u, P().GetFirstLanguageTableIdentity());
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    EXPECT_EQ(Table(1000)->GetRunIdentity(), P().GetFirstLanguageTableIdentity());
    DProject other(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection());
    EXPECT_NE(0u, P().GetProjectIdentity());
    EXPECT_NE(other.GetProjectIdentity(), P().GetProjectIdentity());
    EXPECT_EQ(static_cast<DocumentContext*>(&P()), GetDocumentContext()) << "the current project answers";
}

} // namespace

TEST_F(LanguageIndexTest, UserDefinedSystemLanguagesGoWithAnotherFirmware)
{
    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "Greek"));
    ASSERT_EQ(1, P().AddSystemLanguage(Table(1000), "Greek"));
    DSetupMultiLanguage* setup = P().GetMultiLanguageSetup();
    ASSERT_NE(nullptr, setup);

    // A user-defined system language that does not exist is asked for
    // through the shell; without it nothing is stored.
    struct Shell : ShellServices {
        int asked = 0;
        int CreateSystemLanguage(const DTextLibraryTable*) override { return ++asked, 0; }
    } shell;
    ShellServices* previous = SetShellServices(&shell);
    EXPECT_FALSE(setup->SetSystemLanguage(Table(1000), 13));
    EXPECT_EQ(1, shell.asked);
    EXPECT_TRUE(setup->SetSystemLanguage(Table(1000), 11)); // slot 1 exists
    EXPECT_EQ(1, shell.asked);
    SetShellServices(previous);
    setup->m_SysLang[1].SetValue(11);

    // The same firmware keeps them.
    TestTerminal same;
    same.versionText = GetTerminal()->GetVersionText();
    same.SetEncoderClass(Terminal::ENC_SetupMultiLanguage, "TestMultiLanguage");
    SetConversionTerminal(&same);
    setup->RemoveUnsupported(1);
    EXPECT_NE(nullptr, Table(1201));

    TestTerminal other;
    other.versionText = "K700 V9.99";
    other.SetEncoderClass(Terminal::ENC_SetupMultiLanguage, "TestMultiLanguage");
    SetConversionTerminal(&other);
    const size_t shown = user_.Shown().size();
    EXPECT_EQ(0, setup->RemoveUnsupported(0));
    ASSERT_EQ(shown + 1, user_.Shown().size());
    EXPECT_EQ("All user defined system languages will be deleted. Select cancel to export them before continuing",
              LanguageIndexStr(user_.Shown().back().text));
    EXPECT_NE(nullptr, Table(1201));

    setup->RemoveUnsupported(1);
    SetConversionTerminal(nullptr);
    EXPECT_EQ(nullptr, Table(1201));
    EXPECT_EQ(0, setup->m_SysLang[0].GetValue());
    EXPECT_EQ(0, setup->m_SysLang[1].GetValue());
}

namespace {

// A new project on a real model with languages, alarms and alarm groups.
class LanguagePassesTest : public ::testing::Test {
protected:
    LanguagePassesTest() : project_(TerminalRegistry::FindIdByName("VOXK700_600"), TestProjectEnvironment::Selection())
    {
        user_.TolerateMessages();
        SetCurrentProject(&project_);
        project_.CreateContents(0);
        project_.BindDrivers(1);
    }
    ~LanguagePassesTest() override { SetCurrentProject(nullptr); }

    DAlarmGroup* Group(const char* name) { return project_.GetAlarmGroupContainer()->FindGroup(name); }
    DAlarm* Alarm() { return project_.GetAlarmContainer()->GetAlarmAt(0); }
    DTxStaticString* AlarmText()
    {
        POSITION p = nullptr;
        return Alarm() ? dynamic_cast<DTxStaticString*>(Alarm()->GetFirst(p)) : nullptr;
    }
    std::string Saved(const std::string& name = "language-passes.zpa") { return SavedFrom(project_, name); }
    std::string SavedFrom(DProject& project, const std::string& name)
    {
        const std::string path = scratch_.Path(name.c_str());
        EXPECT_EQ(PROJECT_SAVED, project.SaveToFile(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file saved again after loading it into a new project.
    std::string Resaved(const std::string& from, const std::string& to)
    {
        DProject loaded(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection());
        loaded.CreateContents(1);
        EXPECT_TRUE(loaded.LoadFromFile(scratch_.Path(from.c_str()).c_str()));
        return SavedFrom(loaded, to);
    }
    static size_t Sections(const std::string& file, const std::string& header)
    {
        size_t n = 0;
        for (size_t at = file.find(header); at != std::string::npos; at = file.find(header, at + 1))
            ++n;
        return n;
    }
    static size_t LanguageTexts(const std::string& file) { return Sections(file, "[Text language library text]"); }
    // The static texts of the project's graphic block 5, which takes a new
    // static text for each text given first.
    static std::vector<DGrStaticText*> StaticTexts(DProject& project, std::initializer_list<const char*> added = {})
    {
        std::vector<DGrStaticText*> texts;
        auto* block = dynamic_cast<DGraphicBlock*>(project.GetBlockContainer()->GetOrCreateBlock(5, 1));
        if (!block)
            return texts;
        for (const char* given : added) {
            auto* text = new DGrStaticText;
            text->m_Text.SetText(given, 0);
            block->AddTail(text);
        }
        POSITION p = nullptr;
        for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
            if (auto* text = dynamic_cast<DGrStaticText*>(o))
                texts.push_back(text);
        return texts;
    }

    ScratchFolder scratch_{"language-passes"};
    ScriptedUser user_;
    TestProjectEnvironment env_;
    DProject project_;
};

} // namespace

namespace {

// Every multi-language field of an object, its field levels and the text
// that a static character or string keeps beside them.
std::vector<DMultiLangString*> LanguageIndexFieldsOf(DBase* object)
{
    std::vector<DMultiLangString*> fields;
    if (auto* string = dynamic_cast<DTxStaticString*>(object))
        fields.push_back(&string->m_Text);
    if (auto* character = dynamic_cast<DTxStaticChar*>(object))
        fields.push_back(&character->m_Text);
    FieldsOfKind(FieldKind::MultiLangString).ForEach(object, [&](DDataField& field) {
        fields.push_back(static_cast<DMultiLangString*>(&field));
    });
    return fields;
}

} // namespace

// Every kind of object that holds a multi-language text, in a graphic block
// (and a static text inside a group), a text block and an alarm where the
// model takes it, the block's key labels as far as the model has keys, and
// the project's own holders, each field with a text of its own in English
// and in German. Carried to a model without languages while German is
// shown, every field keeps its German words as its own text.
TEST_F(LanguagePassesTest, AModelWithoutLanguagesLeavesEveryHolderItsWordsInTheLanguageShown)
{
    const struct {
        const char* from;
        const char* to;
    } changes[] = {{"VOXK910_600", "VOXK700_400"}, {"VOXK300_600", "VOXK300_510"}};
    std::set<int> kinds;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.from);
        DProject project(TerminalRegistry::FindIdByName(change.from), TestProjectEnvironment::Selection());
        CurrentScope<DProject> current(SetCurrentProject, &project);
        project.CreateContents(0);
        project.BindDrivers(1);
        ASSERT_EQ(0, project.AddUserLanguage(nullptr, "English"));
        std::vector<std::pair<DMultiLangString*, uint32_t>> held;
        auto give = [&](DMultiLangString* field) {
            field->SetText(CString(("e" + std::to_string(held.size())).c_str()), 0);
            held.emplace_back(field, field->GetLibIndex());
        };
        auto giveAll = [&](DBase* object) {
            for (DMultiLangString* field : LanguageIndexFieldsOf(object))
                give(field);
        };
        auto* graphic = dynamic_cast<DGraphicBlock*>(project.GetBlockContainer()->GetOrCreateBlock(5, 1));
        auto* text = dynamic_cast<DTextBlock*>(project.GetBlockContainer()->GetOrCreateBlock(6, 0));
        ASSERT_NE(graphic, nullptr);
        ASSERT_NE(text, nullptr);
        DAlarm alarm;
        int count = 0;
        const ObjectTypeRow* rows = GetObjectTypeRows(&count);
        for (int i = 0; i < count; ++i) {
            const int kind = rows[i].kind;
            const bool graphicHolds = graphic->AcceptsType(kind) != 0, textHolds = text->AcceptsType(kind) != 0;
            const std::unique_ptr<DBase> made = CreateObjectByTypeId(kind);
            if (!made || LanguageIndexFieldsOf(made.get()).empty())
                continue;
            for (DContainer* block : {static_cast<DContainer*>(graphic), static_cast<DContainer*>(text)}) {
                if (!(block == graphic ? graphicHolds : textHolds))
                    continue;
                DBase* object = made->CreateSameType();
                block->AddTail(object);
                giveAll(object);
                kinds.insert(kind);
            }
            if (alarm.AcceptsType(kind)) {
                auto* object = dynamic_cast<DTxObject*>(made->CreateSameType());
                ASSERT_NE(object, nullptr) << kind;
                ASSERT_NE(alarm.InsertObject(std::unique_ptr<DTxObject>(object)), nullptr) << kind;
                kinds.insert(kind);
            }
        }
        if (graphic->AcceptsType(kKindGrStaticText)) {
            auto* group = new DGrGroup;
            auto* member = new DGrStaticText;
            group->AddMember(member);
            graphic->AddTail(group);
            giveAll(member);
        }
        const TKey* keys = project.GetTerminal()->GetKeys();
        for (int key = 0; keys && key < std::min(keys->GetCount(), int(DKeyField::kLabels)); ++key)
            for (DBlock* block : {static_cast<DBlock*>(graphic), static_cast<DBlock*>(text)}) {
                give(&block->GetKeyField()->m_Upper[key]);
                give(&block->GetKeyField()->m_Lower[key]);
            }
        DAlarm* added = project.GetAlarmContainer()->AddAlarmCopy(&alarm);
        ASSERT_NE(added, nullptr);
        giveAll(added);
        POSITION p = nullptr;
        for (DBase* object = added->GetFirst(p); object; object = added->GetNext(p))
            giveAll(object);
        DAlarmGroup* alarmGroup = project.GetAlarmGroupContainer()->GetGroupAt(0);
        ASSERT_NE(alarmGroup, nullptr);
        giveAll(alarmGroup);
        DTimeChannel channel;
        DTimeChannel* addedChannel = project.GetTimeChContainer()->AddCopy(&channel);
        ASSERT_NE(addedChannel, nullptr);
        giveAll(addedChannel);
        DTextLibraryTable plain(0);
        plain.m_No.SetValue(5);
        DTextLibraryTable* messages = project.GetTextLibrary()->FindOrInsertTable(&plain);
        ASSERT_NE(messages, nullptr);
        DTextLibraryText message;
        message.SetIndex(1);
        giveAll(messages->FindOrAddText(&message));

        // German, and shown.
        ASSERT_EQ(1, project.AddUserLanguage(nullptr, "German"));
        for (const auto& [field, index] : held) {
            ASSERT_NE(index, 0u);
            project.SetUserText(index, CString(("g" + std::to_string(index)).c_str()), 1);
        }
        project.SetCurrentUserLanguage(1, 0);
        ASSERT_TRUE(project.IsTextLibraryMode());

        ASSERT_TRUE(project.SetTerminalAndDrivers(TerminalRegistry::FindIdByName(change.to),
                                                  TestProjectEnvironment::Selection(), DriverSelection()));
        project.AdaptTextsToTerminal(1);
        for (const auto& [field, index] : held) {
            EXPECT_EQ(field->GetLibIndex(), 0u) << index;
            EXPECT_EQ(LanguageIndexStr(field->GetText()), "g" + std::to_string(index));
        }
        const std::string saved = SavedFrom(project, std::string(change.from) + ".zpa");
        EXPECT_FALSE(std::regex_search(saved, std::regex(R"(="?\\?@[0-9])"))) << "no text reads as a reference";
    }
    EXPECT_EQ(kinds.size(), 10u) << "every kind of holder was there";
}

TEST_F(LanguagePassesTest, AnAlarmPrintsInTheCurrentLanguage)
{
    DAlarm alarm;
    ASSERT_NE(nullptr, alarm.InsertObject(std::make_unique<DTxStaticString>("Tank high", 0, 0)));
    ASSERT_NE(nullptr, project_.GetAlarmContainer()->AddAlarmCopy(&alarm));
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "German"));
    const uint32_t text = AlarmText()->m_Text.GetLibIndex();
    ASSERT_NE(0u, text);
    project_.SetUserText(text, "Tank voll", 1);
    project_.SetCurrentUserLanguage(1, 0);
    for (int compact : {0, 1}) {
        LinePrinter printed(compact);
        ASSERT_TRUE(Alarm()->PrintContents(&printed, nullptr, nullptr));
        const std::string all = ::testing::PrintToString(printed.lines);
        EXPECT_NE(std::string::npos, all.find("Tank voll")) << all;
        EXPECT_EQ(std::string::npos, all.find("Tank high")) << all;
    }
    // The cross reference names it the same way.
    CString name;
    Alarm()->GetTypeName(name);
    EXPECT_EQ("Alarm Tank voll", LanguageIndexStr(name));
}

TEST_F(LanguagePassesTest, AlarmsAndAlarmGroupsKeepTheirTextsThroughLanguagesAndChecks)
{
    DAlarmGroup tanks;
    tanks.m_GroupName.SetText("TANKS", 1);
    ASSERT_NE(nullptr, project_.GetAlarmGroupContainer()->AddGroupCopy(&tanks));
    DAlarm alarm;
    alarm.m_GroupName.SetText("TANKS", 1);
    ASSERT_NE(nullptr, alarm.InsertObject(std::make_unique<DTxStaticString>("Tank high", 0, 0)));
    ASSERT_NE(nullptr, project_.GetAlarmContainer()->AddAlarmCopy(&alarm));
    ASSERT_NE(nullptr, AlarmText());

    // The first language takes the alarms' and the groups' texts too.
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    const uint32_t name = Group("TANKS")->m_GroupName.GetLibIndex();
    EXPECT_NE(0u, name);
    EXPECT_EQ(name, Alarm()->m_GroupName.GetLibIndex()) << "one text, one index";
    EXPECT_NE(0u, Group("DEFAULT")->m_GroupName.GetLibIndex());
    EXPECT_NE(0u, AlarmText()->m_Text.GetLibIndex());
    // A group named in the language: its name is a new library text.
    DAlarmGroup unnamed;
    unnamed.m_GroupName.ParseIndexText("");
    ASSERT_NE(nullptr, project_.GetAlarmGroupContainer()->AddGroupCopy(&unnamed));
    Group("")->m_GroupName.SetText("PUMPS", 0);
    EXPECT_NE(0u, Group("PUMPS")->m_GroupName.GetLibIndex());
    const std::string before = Saved();
    EXPECT_NE(std::string::npos, before.find("GroupName=@" + std::to_string(name) + "\n"));

    // The check (which every print-out runs) deletes none of them.
    const std::vector<int> keys = project_.GetFirstLanguageTable()->GetKeys();
    SetVerifying(1, 0);
    project_.Verify(nullptr);
    SetVerifying(0, 0);
    EXPECT_EQ(keys, project_.GetFirstLanguageTable()->GetKeys());
    EXPECT_EQ("TANKS", LanguageIndexStr(Group("TANKS")->m_GroupName.GetText()));
    ASSERT_NE(nullptr, Group("PUMPS"));
    EXPECT_EQ("PUMPS", LanguageIndexStr(Group("PUMPS")->m_GroupName.GetText()));
    EXPECT_EQ("Tank high", LanguageIndexStr(AlarmText()->m_Text.GetText()));
    EXPECT_EQ(before, Saved());

    // The last language goes: the plain texts come back.
    ASSERT_TRUE(project_.DeleteUserLanguage(0));
    for (DMultiLangString* field :
         std::vector<DMultiLangString*>{&Group("TANKS")->m_GroupName, &Alarm()->m_GroupName,
                                        &Group("DEFAULT")->m_GroupName, &AlarmText()->m_Text}) {
        EXPECT_EQ(0u, field->GetLibIndex());
        EXPECT_NE('@', LanguageIndexStr(field->GetIndexText()).c_str()[0]);
    }
    EXPECT_EQ("TANKS", LanguageIndexStr(Alarm()->m_GroupName.GetIndexText()));
    EXPECT_EQ("Tank high", LanguageIndexStr(AlarmText()->m_Text.GetIndexText()));
}

TEST_F(LanguagePassesTest, ALongerTextPushesTheNextObjectOfItsAlarmAlongOnTheAdjustment)
{
    DAlarm alarm;
    ASSERT_NE(nullptr, alarm.InsertObject(std::make_unique<DTxStaticString>("Tank", 0, 0)));
    ASSERT_NE(nullptr, alarm.InsertObject(std::make_unique<DTxStaticString>("high", 5, 0)));
    ASSERT_NE(nullptr, project_.GetAlarmContainer()->AddAlarmCopy(&alarm));
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    project_.AdjustMultiLanguageTexts();

    // The first text grows past the second's column in the language.
    AlarmText()->m_Text.SetText("Tank level", 0);
    POSITION p = nullptr;
    Alarm()->GetFirst(p);
    auto* second = dynamic_cast<DTxStaticString*>(Alarm()->GetNext(p));
    ASSERT_NE(nullptr, second);
    EXPECT_LT(second->GetCol(), 10u);
    project_.GetLangChange()->Set(CLangChange::TEXTS);
    EXPECT_EQ(1, project_.AdjustMultiLanguageTexts());
    EXPECT_EQ(10u, second->GetCol());
    EXPECT_EQ(14u, Alarm()->GetLength());
}

TEST_F(LanguagePassesTest, LoadingAndSavingALanguageProjectAddsNoTexts)
{
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "German"));
    const std::string first = Saved("languages-0.zpa");
    const size_t texts = LanguageTexts(first);
    EXPECT_EQ(2u * project_.GetFirstLanguageTable()->GetKeys().size(), texts);

    const std::string second = Resaved("languages-0.zpa", "languages-1.zpa");
    const std::string third = Resaved("languages-1.zpa", "languages-2.zpa");
    EXPECT_EQ(texts, LanguageTexts(second));
    EXPECT_EQ(texts, LanguageTexts(third));
    EXPECT_TRUE(second == third) << "a load and a save change nothing";
}

// Widening a text block breaks its static text into characters and joins
// it again at the same cells. A text that comes out as it went in keeps
// its library entry, and with it its other languages; an own text stays
// one; the library gains no entries for the pieces.
TEST_F(LanguagePassesTest, ATextBlockLaidOutAgainKeepsTheEntriesOfItsTexts)
{
    auto* block = new DTextBlock(12);
    block->m_BlockWidth.SetValue(20);
    project_.GetBlockContainer()->AddTail(block);
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    block->AddTail(new DTxStaticString("Temperature", 0, 2));
    block->AddTail(new DTxStaticString("Pump", 1, 0));
    auto* own = new DTxStaticString("", 2, 0);
    own->m_Text.SetPlainText("Own text");
    block->AddTail(own);
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "German"));
    auto texts = [&] {
        std::vector<std::pair<std::string, uint32_t>> out;
        POSITION p = nullptr;
        for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
            if (auto* s = dynamic_cast<DTxStaticString*>(o))
                out.emplace_back(LanguageIndexStr(s->GetText()), s->m_Text.GetLibIndex());
        return out;
    };
    const auto before = texts();
    ASSERT_EQ(3u, before.size());
    const uint32_t temperature = before[0].second;
    ASSERT_NE(0u, temperature);
    ASSERT_EQ(1, project_.SetUserText(temperature, "Temperatur", 1));
    const auto set = texts();
    const auto keys = project_.GetFirstLanguageTable()->GetKeys();
    auto langText = [&](int slot, uint32_t index) {
        CString text;
        CStringW wide;
        int unicode = 0;
        project_.GetUserText(index, text, wide, unicode, slot);
        return LanguageIndexStr(text);
    };

    block->SetBlockWidth(40);
    EXPECT_EQ(set, texts());
    EXPECT_EQ("Own text", set[2].first);
    EXPECT_EQ(0u, set[2].second);
    EXPECT_EQ("Temperature", langText(0, temperature));
    EXPECT_EQ("Temperatur", langText(1, temperature));
    EXPECT_EQ(keys, project_.GetFirstLanguageTable()->GetKeys()) << "no entries for the pieces";
}

// "Hello" typed into a text block of a two-language project is "Hello" in
// both languages, not its first characters in the one not shown.
TEST_F(LanguagePassesTest, TextTypedIntoATextBlockIsWholeInEveryLanguage)
{
    auto* block = new DTextBlock(12);
    block->m_BlockWidth.SetValue(20);
    project_.GetBlockContainer()->AddTail(block);
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "German"));
    ASSERT_EQ(0, project_.SetCurrentUserLanguage(0, 0));
    unsigned row = 1, col = 0;
    for (char c : std::string("Hello"))
        ASSERT_TRUE(block->TypeChar(row, col, c));
    POSITION p = nullptr;
    DTxStaticString* typed = nullptr;
    for (DBase* o = block->GetFirst(p); o && !typed; o = block->GetNext(p))
        typed = dynamic_cast<DTxStaticString*>(o);
    ASSERT_NE(typed, nullptr);
    for (int slot : {0, 1}) {
        CString text;
        CStringW wide;
        int unicode = 0;
        ASSERT_TRUE(project_.GetUserText(typed->m_Text.GetLibIndex(), text, wide, unicode, slot));
        EXPECT_EQ("Hello", LanguageIndexStr(text)) << slot;
    }
}

// The section of a file that begins with the header, up to its blank line.
std::string LanguageIndexSection(const std::string& file, const std::string& header)
{
    const size_t at = file.find(header);
    return at == std::string::npos ? std::string() : file.substr(at, file.find("\n\n", at) - at);
}

// A load changes nothing the file holds: the dates of every object stay,
// and the project is left unmodified. A language project with an alarm
// group was the hard case: reading the group's name upper-cased it through
// the library, which rewrote its entry with today's dates and set every
// graphic text to be fitted again. A name that really changes case still
// has the texts fitted again, and they keep their dates.
TEST_F(LanguagePassesTest, ALoadOfALanguageProjectKeepsTheDatesOfTheFile)
{
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    auto* block = dynamic_cast<DGraphicBlock*>(project_.GetBlockContainer()->GetOrCreateBlock(5, 1));
    ASSERT_NE(nullptr, block);
    auto* text = new DGrStaticText;
    text->m_Text.SetText("Pump 1", 1);
    block->AddTail(text);
    Saved("dates-0.zpa");
    // Once through a load, so that the file holds every part a loaded
    // project has; then every date set back.
    Resaved("dates-0.zpa", "dates-1.zpa");
    std::ifstream in(scratch_.Path("dates-1.zpa"), std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    file = std::regex_replace(file, std::regex("ModTime=[0-9]+"), "ModTime=20200101");
    file = std::regex_replace(file, std::regex("CreateTime=[0-9]+"), "CreateTime=20190101");
    const std::string textObject = LanguageIndexSection(file, "[[[[GrStaticText]]]]");
    ASSERT_NE(std::string::npos, textObject.find("ModTime=20200101"));

    for (const bool lowerCaseGroup : {false, true}) {
        SCOPED_TRACE(lowerCaseGroup ? "a group name in lower case" : "as saved");
        std::string given = file;
        if (lowerCaseGroup) {
            const size_t at = given.find("Text=DEFAULT\n");
            ASSERT_NE(std::string::npos, at);
            given.replace(at, 12, "Text=default");
        }
        std::ofstream(scratch_.Path("dates-2.zpa"), std::ios::binary) << given;
        DProject loaded(TerminalRegistry::FindIdByName("VOXK700_600"), TestProjectEnvironment::Selection());
        loaded.CreateContents(1);
        ASSERT_TRUE(loaded.LoadFromFile(scratch_.Path("dates-2.zpa").c_str()));
        EXPECT_EQ(0, loaded.IsModified());
        EXPECT_EQ("20200101", LanguageIndexStr(loaded.m_ModTime.GetText()));
        const std::string again = SavedFrom(loaded, "dates-3.zpa");
        EXPECT_EQ(textObject, LanguageIndexSection(again, "[[[[GrStaticText]]]]"));
        if (lowerCaseGroup)
            EXPECT_NE(std::string::npos, again.find("Text=DEFAULT\n")) << "the name is read in upper case";
        else
            EXPECT_TRUE(file == again) << "a load and a save change nothing";
    }
}

// A static text whose library entry one language lacks (a damaged file,
// or a table cut short) still refers to its text: a load keeps it, and so
// does the next save. A text empty in every language is left out.
TEST_F(LanguagePassesTest, AStaticTextWhoseEntryALanguageLacksIsKept)
{
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    const std::vector<DGrStaticText*> made = StaticTexts(project_, {"Pump 1", "Tank", "Valve", ""});
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "German"));
    std::vector<uint32_t> entries;
    for (DGrStaticText* text : made)
        entries.push_back(text->m_Text.GetLibIndex());
    ASSERT_EQ(4u, entries.size());
    ASSERT_NE(0u, entries[0]);
    project_.GetUserLanguageTable(0)->DeleteText(int(entries[0])); // not the current language
    project_.GetUserLanguageTable(1)->DeleteText(int(entries[1])); // the current language
    auto texts = [](const std::string& file) { return Sections(file, "[[[[GrStaticText]]]]"); };
    const size_t saved = texts(Saved("lacking-0.zpa"));
    const std::string first = Resaved("lacking-0.zpa", "lacking-1.zpa");
    for (uint32_t n : {entries[0], entries[1], entries[2]})
        EXPECT_NE(std::string::npos, first.find(" Text=@" + std::to_string(n) + "\n")) << n;
    EXPECT_EQ(saved - 1, texts(first)) << "the empty text is left out";
    EXPECT_TRUE(first == Resaved("lacking-1.zpa", "lacking-2.zpa")) << "a load and a save change nothing";
}

// A damaged file's text refers to an entry the library lacks: it shows as
// deleted, and it keeps its number through the load and the edits after
// it. A new entry that took the number would put its text in that place.
TEST_F(LanguagePassesTest, ATextWhoseEntryIsMissingKeepsItsNumberFromNewEntries)
{
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    const std::vector<DGrStaticText*> made = StaticTexts(project_, {"Pump 1", "Tank"});
    ASSERT_EQ(2u, made.size());
    // A text block's string reads its reference through its own path.
    auto* lines = new DTextBlock(12);
    project_.GetBlockContainer()->AddTail(lines);
    auto* string = new DTxStaticString("Level", 0, 0);
    lines->AddTail(string);
    const uint32_t missing = made[0]->m_Text.GetLibIndex(), missingString = string->m_Text.GetLibIndex();
    ASSERT_NE(0u, missing);
    ASSERT_NE(0u, missingString);
    project_.GetUserLanguageTable(0)->DeleteText(int(missing));
    project_.GetUserLanguageTable(0)->DeleteText(int(missingString));
    Saved("missing-0.zpa");

    DProject loaded(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection());
    loaded.CreateContents(1);
    ASSERT_TRUE(loaded.LoadFromFile(scratch_.Path("missing-0.zpa").c_str()));
    SetCurrentProject(&loaded);
    const std::vector<DGrStaticText*> readTexts = StaticTexts(loaded);
    ASSERT_FALSE(readTexts.empty());
    DGrStaticText* read = readTexts[0];
    ASSERT_EQ(missing, read->m_Text.GetLibIndex());
    EXPECT_EQ("Text deleted", LanguageIndexStr(read->m_Text.GetText()));
    for (const char* added : {"Valve", "Motor", "Flow"}) {
        const uint32_t index = loaded.AddUserText(added, 0);
        EXPECT_NE(missing, index) << added;
        EXPECT_NE(missingString, index) << added;
    }
    EXPECT_EQ("Text deleted", LanguageIndexStr(read->m_Text.GetText()));
    SetCurrentProject(&project_);
}

// Wrapping a block of lines takes the line breaks out of its strings, and
// a string left without text goes. A string whose library entry another
// language lacks counts no length, but it has its text: it stays.
TEST_F(LanguagePassesTest, AStringWhoseEntryALanguageLacksOutlivesAWrap)
{
    auto* block = new DTextBlock(12);
    project_.GetBlockContainer()->AddTail(block);
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    block->AddTail(new DTxStaticString("Tank\r", 0, 0));
    block->AddTail(new DTxStaticString("Pump", 1, 0));
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "German"));
    POSITION p = nullptr;
    auto* tank = dynamic_cast<DTxStaticString*>(block->GetFirst(p));
    ASSERT_NE(nullptr, tank);
    project_.GetUserLanguageTable(0)->DeleteText(int(tank->m_Text.GetLibIndex()));
    ASSERT_EQ(0u, tank->GetLength());

    block->SetBlockWidth(40);
    std::vector<std::string> texts;
    for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
        if (auto* s = dynamic_cast<DTxStaticString*>(o))
            texts.push_back(LanguageIndexStr(s->GetText()));
    EXPECT_EQ((std::vector<std::string>{"Tank", "Pump"}), texts);
}

// A block copy that an editor keeps to put back (its undo) refers to the
// block's own entries: a purge leaves them to it, and it puts back a text
// changed since in its entry, or an entry deleted since under its number.
TEST_F(LanguagePassesTest, AKeptBlockCopyHoldsItsEntriesAndPutsTheirTextsBack)
{
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    const std::vector<DGrStaticText*> made = StaticTexts(project_, {"Pump 1", "Tank"});
    ASSERT_EQ(2u, made.size());
    auto* block = dynamic_cast<DGraphicBlock*>(made[0]->GetParent());
    ASSERT_NE(nullptr, block);
    const uint32_t pump = made[0]->m_Text.GetLibIndex(), tank = made[1]->m_Text.GetLibIndex();
    DTextLibraryTable* english = project_.GetUserLanguageTable(0);
    const size_t entries = english->GetKeys().size();

    DGraphicBlock copy;
    {
        LangCopyModeScope keep(&project_, CLangTool::COPY_KEEP_INDEX);
        copy.CopyFrom(block);
    }
    EXPECT_EQ(entries, english->GetKeys().size()) << "the copy made no entries";
    const UserTextCopies texts = project_.CopyBlockTexts(&copy);
    const uint64_t mark = project_.TextChangeMark();
    project_.KeepBlockCopy(&copy);

    block->DeleteAt(block->Find(made[0]));
    ASSERT_TRUE(project_.SetUserText(tank, "Silo", -1));
    project_.PurgeUnusedTexts();
    EXPECT_NE(nullptr, english->FindText(pump)) << "the kept copy uses it";
    project_.PutBackTexts(texts, mark);
    CString text;
    CStringW wide;
    int unicode = 0;
    ASSERT_TRUE(project_.GetUserText(tank, text, wide, unicode, -1));
    EXPECT_EQ("Tank", LanguageIndexStr(text));

    project_.ForgetBlockCopy(&copy);
    project_.PurgeUnusedTexts();
    EXPECT_EQ(nullptr, english->FindText(pump)) << "forgotten, the copy holds nothing";
    project_.PutBackTexts(texts, mark);
    ASSERT_TRUE(project_.GetUserText(pump, text, wide, unicode, -1));
    EXPECT_EQ("Pump 1", LanguageIndexStr(text));
}

// A retired entry put back by an undo is back in every language and no
// longer retired; a language added in the slot of a deleted one is
// another language: an entry retired before takes the first language's
// text there when it comes back, not the deleted language's.
TEST_F(LanguagePassesTest, ARetiredEntryComesBackToTheLanguagesAsTheyAreNow)
{
    ASSERT_EQ(0, project_.AddUserLanguage(nullptr, "English"));
    const std::vector<DGrStaticText*> made = StaticTexts(project_, {"Tank", "Pump"});
    ASSERT_EQ(2u, made.size());
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "German"));
    const uint32_t tank = made[0]->m_Text.GetLibIndex(), pump = made[1]->m_Text.GetLibIndex();
    ASSERT_TRUE(project_.SetUserText(tank, "Tankanlage", 1));
    ASSERT_TRUE(project_.SetUserText(pump, "Pumpe", 1));
    auto* block = dynamic_cast<DGraphicBlock*>(made[0]->GetParent());
    ASSERT_NE(nullptr, block);
    const UserTextCopies texts = project_.CopyBlockTexts(block);
    const uint64_t mark = project_.TextChangeMark();
    auto text = [&](uint32_t index, int slot) {
        CString t;
        CStringW wide;
        int unicode = 0;
        return project_.GetUserText(index, t, wide, unicode, slot) ? LanguageIndexStr(t) : std::string("-");
    };

    block->DeleteAll();
    project_.PurgeUnusedTexts();
    ASSERT_TRUE(project_.IsRetiredText(tank));
    project_.PutBackTexts(texts, mark);
    EXPECT_FALSE(project_.IsRetiredText(tank));
    EXPECT_EQ("Tank", text(tank, 0));
    EXPECT_EQ("Tankanlage", text(tank, 1));

    project_.PurgeUnusedTexts();
    ASSERT_TRUE(project_.IsRetiredText(pump));
    ASSERT_TRUE(project_.DeleteUserLanguage(1));
    ASSERT_EQ(1, project_.AddUserLanguage(nullptr, "French"));
    EXPECT_EQ("Pump", text(pump, 1)) << "the French text of the entry that comes back";
}
