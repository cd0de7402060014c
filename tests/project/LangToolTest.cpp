// The language tool: the language menu's commands (character set, Unicode
// script, system language), the Unicode state of the project and what it
// removes, the menus and lists it builds.

#include "docmodel/CVerifyPoint.h"
#include "encoders/TOSetupClock.h"
#include "platform/base/MessageBox.h"
#include "project/CLangTool.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupCountry.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/LanguageDialogs.h"
#include "terminals/EncoderFactory.h"
#include "tests/project/LangToolSupport.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LangToolTest : public ::testing::Test {
protected:
    LangToolTest() : registered_(RegisterLangToolCountry()), env_(LangToolOptions())
    {
        // The two texts are numbered from 1, so FindText(1) gives "Pump". The pointer is kept to
        // see later whether a message is a plain text again.
        messages_ = env_.AddLibraryTable(5, {"Pump", "Valve"});
        // A text block and an alarm that mails its recipients: what Unicode
        // texts do not allow.
        EXPECT_NE(nullptr, P().GetBlockContainer()->GetOrCreateBlock(1, 0));
        DAlarm alarm;
        alarm.m_MailTo.SetText("1,2");
        // The container stores a copy, so the local alarm may go out of scope; MailTo() reads the
        // stored one at position 0.
        EXPECT_NE(nullptr, P().GetAlarmContainer()->AddAlarmCopy(&alarm));
    }

    DProject& P() { return *env_.Get(); }
    CLangTool& Tool() { return *P().GetLangTool(); }
    DSetupCountry& Country() { return *P().GetSetup()->GetMemberAs<DSetupCountry>(DSetup::COUNTRY); }
    DSetupMultiLanguage& Ml() { return *P().GetMultiLanguageSetup(); }
    // A dynamic_cast of null gives null, so a missing block and a block of another kind both count
    // as no text block.
    bool HasTextBlock() { return dynamic_cast<DTextBlock*>(P().GetBlockContainer()->FindBlock(1)) != nullptr; }
    std::string MailTo() { return P().GetAlarmContainer()->GetAlarmAt(0)->m_MailTo.GetString().c_str(); }
    // The command of a character set as the menu offers it.
    unsigned CharacterSetCommand(const char* text)
    {
        RecordingMenu menu;
        Tool().BuildCharacterSetMenu(nullptr, menu);
        const RecordingMenu::Item* item = menu.Find(text);
        // 0 means the menu does not offer the text. The item lives inside the local menu, so its
        // command is returned by value, not the item.
        return item ? item->command : 0;
    }

    // Members are initialised in the order they are declared, so this must stay above env_: the
    // project's options name the encoder "LangToolCountry", which has to be registered by the time
    // the project is made.
    bool registered_;
    ScriptedUser user_;
    TextObjectProject env_;
    DTextLibraryTable* messages_ = nullptr;
};

TEST_F(LangToolTest, ACharacterSetWithoutLanguagesGoesToTheCountrySettings)
{
    const unsigned german = CharacterSetCommand("German");
    ASSERT_EQ(CLangTool::CMD_CHARACTER_SET + 1, german);
    EXPECT_EQ(1, Tool().OnCharacterSetCommand(german, nullptr));
    EXPECT_EQ(DSetupCountry::CharacterSetField::German, Country().m_CharacterSet.GetValue());
    EXPECT_EQ(0, P().GetLanguageCount()) << "no language is made";
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_EQ(DSetupCountry::CharacterSetField::German, Tool().GetCharacterSet());
}

TEST_F(LangToolTest, AUnicodeScriptWithoutLanguagesMakesTheFirstLanguageAfterTheQuestion)
{
    // The offset from the first script command is also the value stored for the language: 30256 +
    // 4 is "Unicode Greek", and m_UnicodeLang then holds 4.
    const unsigned greek = CLangTool::CMD_UNICODE_SCRIPT + 4;
    // Cancel changes nothing.
    user_.Answer(IDCANCEL);
    EXPECT_EQ(0, Tool().OnCharacterSetCommand(greek, nullptr));
    ASSERT_EQ(1u, user_.Shown().size());
    const std::string question = user_.Shown()[0].text.c_str();
    // Finding the text at position 0 checks how the question begins; what follows it is left open.
    EXPECT_EQ(0u, question.find("Current language will be converted to Unicode.\nText blocks are not supported"));
    // With MB_DEFBUTTON2 Cancel is the default button, so pressing Enter by habit does not delete
    // the text blocks.
    EXPECT_EQ(unsigned(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), user_.Shown()[0].type);
    EXPECT_EQ(0, P().GetLanguageCount());
    EXPECT_TRUE(HasTextBlock());
    EXPECT_EQ("1,2", MailTo());
    EXPECT_EQ(0u, Ml().m_UnicodeLang[0].GetValue());

    // OK makes "Language 1" a Unicode language with the script.
    user_.Answer(IDOK);
    EXPECT_EQ(1, Tool().OnCharacterSetCommand(greek, nullptr));
    ASSERT_EQ(1, P().GetLanguageCount());
    CString name;
    DTextLibraryTable* table = P().GetUserLanguageName(0, name);
    ASSERT_NE(nullptr, table);
    EXPECT_STREQ("Language 1", name.c_str());
    EXPECT_TRUE(table->IsUnicode());
    EXPECT_EQ(DSetupCountry::CharacterSetField::Unicode, Ml().m_CharSet[0].GetValue());
    EXPECT_EQ(4u, Ml().m_UnicodeLang[0].GetValue());
    EXPECT_STREQ("Unicode Greek", Tool().GetCharacterSetDisplayText(table).c_str());
    EXPECT_FALSE(HasTextBlock()) << "text blocks go after the OK";
    EXPECT_EQ("", MailTo());
    EXPECT_TRUE(Tool().IsUnicodeInUse());

    // Another script of the Unicode language is stored without a question.
    EXPECT_EQ(1, Tool().OnCharacterSetCommand(CLangTool::CMD_UNICODE_SCRIPT + 6, nullptr));
    EXPECT_EQ(6u, Ml().m_UnicodeLang[0].GetValue());
    // Still the two questions from before, the cancelled one and the accepted one.
    EXPECT_EQ(2u, user_.Shown().size());
}

TEST_F(LangToolTest, AProjectOpenedWithAUnicodeLanguageKeepsItsTextBlocksUntilTheUserAgrees)
{
    // A Unicode language as a project file brings it: made directly.
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "Greek"));
    // Setting the table directly bypasses the command, and with it the question and the removal of
    // text blocks and recipients.
    P().GetFirstLanguageTable()->SetUnicode(1);
    // The tool's own state is set to "not in use", so the true answer below has to come from the
    // project's languages.
    Tool().SetUnicodeInUse(0);

    EXPECT_TRUE(Tool().IsUnicodeInUse());
    EXPECT_TRUE(HasTextBlock()) << "asking the state deletes nothing";
    EXPECT_EQ("1,2", MailTo());

    // The project check names both.
    SetVerifying(1, 0);
    P().Verify(nullptr);
    int findings = 0;
    CString text;
    DBase* object = nullptr;
    // The loop ends when no finding is left at index i. A finding counts only if its object is a
    // text block or an alarm, so the expected 2 is the fixture's one block plus its one alarm.
    for (int i = 0; GetTestPoint(GetTestList(), i, text, object); ++i)
        if (std::string(text.c_str()).find("not supported when using Unicode") != std::string::npos)
            findings += dynamic_cast<DTextBlock*>(object) || dynamic_cast<DAlarm*>(object) ? 1 : 0;
    SetVerifying(0, 0);
    EXPECT_EQ(2, findings);

    // Choosing a script of the language asks nothing and removes nothing.
    EXPECT_EQ(1, Tool().OnUnicodeScriptCommand(CLangTool::CMD_UNICODE_SCRIPT + 4, nullptr));
    EXPECT_EQ(4u, Ml().m_UnicodeLang[0].GetValue());
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_TRUE(HasTextBlock());
}

TEST_F(LangToolTest, AnotherCharacterSetForTheOnlyUnicodeLanguageAsksBeforeItGoes)
{
    user_.Answer(IDOK);
    // Offset 0 is the first script. As there is no language yet, this uses up the OK and makes the
    // only language, a Unicode one.
    ASSERT_EQ(1, Tool().OnUnicodeScriptCommand(CLangTool::CMD_UNICODE_SCRIPT, nullptr));
    ASSERT_EQ(1, P().GetLanguageCount());
    const unsigned german = CharacterSetCommand("German");
    ASSERT_NE(0u, german);

    user_.Answer(IDCANCEL);
    EXPECT_EQ(0, Tool().OnCharacterSetCommand(german, nullptr));
    EXPECT_EQ(1, P().GetLanguageCount()) << "Cancel keeps the language";
    EXPECT_TRUE(P().GetFirstLanguageTable()->IsUnicode());
    EXPECT_EQ(0u, std::string(user_.Shown().back().text.c_str()).find("Current language will be converted from"));

    user_.Answer(IDOK);
    EXPECT_EQ(1, Tool().OnCharacterSetCommand(german, nullptr));
    // The only language is deleted rather than converted, so the choice leaves the project without
    // languages. With a second language present it is converted and stays, as the next test shows.
    EXPECT_EQ(0, P().GetLanguageCount());
    EXPECT_FALSE(Tool().IsUnicodeInUse());
    EXPECT_EQ("Pump", std::string(static_cast<DTextLibraryText*>(messages_->FindText(1))->m_Text.GetText().c_str()))
        << "the texts are plain texts again";
}

TEST_F(LangToolTest, AnotherCharacterSetForOneOfSeveralUnicodeLanguagesConvertsIt)
{
    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "Greek"));
    // The language added last is the current one, so this makes Greek in slot 1 Unicode and leaves
    // English as it is. That is why the results are read from slot 1.
    P().GetFirstLanguageTable()->SetUnicode(1);
    const unsigned german = CharacterSetCommand("German");
    user_.Answer(IDOK);
    EXPECT_EQ(1, Tool().OnCharacterSetCommand(german, nullptr));
    EXPECT_EQ(2, P().GetLanguageCount()) << "the language stays";
    EXPECT_FALSE(P().GetUserLanguageTable(1)->IsUnicode());
    EXPECT_EQ(DSetupCountry::CharacterSetField::German, Ml().m_CharSet[1].GetValue());
}

// A script's command is 30256 plus its place in the list: "Unicode Others" is the last of
// thirteen, 30256 + 12 = 30268. A name without the prefix, a bare "Unicode" and an empty text all
// fall back to 30256, which is also the command of "Unicode Arabic", so the result alone does not
// tell an unknown name from Arabic.
TEST_F(LangToolTest, UnicodeScriptCommandsByTheirPrefixedNames)
{
    struct Case {
        const char* text;
        unsigned command;
    } cases[] = {{"Unicode Others", 30268}, {"Unicode Arabic", 30256}, {"Unicode Greek", 30260},
                 {"Others", 30256},         {"Unicode", 30256},        {"", 30256}};
    for (const Case& c : cases)
        EXPECT_EQ(c.command, CLangTool::GetUnicodeScriptCommand(c.text)) << c.text;
    std::vector<CString> names;
    CLangTool::FillUnicodeScriptList(names, 1);
    ASSERT_EQ(13u, names.size());
    EXPECT_STREQ("Unicode Western European (Latin)", names[8].c_str());
}

TEST_F(LangToolTest, TheCharacterSetMenuOffersTheScriptsOfUnicode)
{
    user_.Answer(IDOK);
    ASSERT_EQ(1, Tool().OnUnicodeScriptCommand(CLangTool::CMD_UNICODE_SCRIPT + 2, nullptr));
    RecordingMenu menu;
    Tool().BuildCharacterSetMenu(nullptr, menu);
    const RecordingMenu::Item* unicode = menu.Find("Unicode");
    ASSERT_NE(nullptr, unicode);
    ASSERT_NE(nullptr, unicode->popup);
    EXPECT_TRUE(unicode->checked);
    ASSERT_EQ(13u, unicode->popup->items.size());
    // The popup's position, the command offset and the stored script number are one and the same,
    // so only position 2, chosen above, may be checked.
    for (size_t s = 0; s < 13; ++s) {
        EXPECT_EQ(CLangTool::CMD_UNICODE_SCRIPT + s, unicode->popup->items[s].command);
        EXPECT_EQ(s == 2, unicode->popup->items[s].checked) << s;
    }
    const RecordingMenu::Item* german = menu.Find("German");
    ASSERT_NE(nullptr, german);
    EXPECT_FALSE(german->checked);
}

TEST_F(LangToolTest, TheSystemLanguageMenuShowsUserDefinedLanguagesOfOtherSlots)
{
    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, P().AddUserLanguage(nullptr, "German"));
    ASSERT_EQ(2, P().AddUserLanguage(nullptr, "French"));
    // The returned number is the slot of the user language with the same name, not a running
    // count: "English" gives 0 and "German" gives 1.
    ASSERT_EQ(0, P().AddSystemLanguage(P().GetUserLanguageTable(0), "English"));
    ASSERT_EQ(1, P().AddSystemLanguage(P().GetUserLanguageTable(0), "German"));
    // Slots 1 and 2 take the user-defined system language of slot 1.
    Ml().m_SysLang[1].SetValue(11);
    // A user-defined system language is stored as 10 plus its slot, so 11 means the one of slot 1.
    Ml().m_SysLang[2].SetValue(11);

    // Starts at -1 so that the 0 expected below proves the menu builder wrote it.
    int unicode = -1;
    RecordingMenu own;
    Tool().BuildSystemLanguageMenu(P().GetUserLanguageTable(1), own, unicode);
    EXPECT_EQ(0, unicode);
    EXPECT_EQ(CLangTool::CMD_USER_DEFINED, own.CheckedCommand());
    // The search is limited to grayed items, so an ungrayed "German" elsewhere in the menu would
    // not count.
    EXPECT_EQ(nullptr, own.Find("German", true)) << "the own slot's language is not listed again";

    RecordingMenu other;
    Tool().BuildSystemLanguageMenu(P().GetUserLanguageTable(2), other, unicode);
    // Languages of other slots are listed under the base command plus their slot: German of slot 1
    // is + 1 and checked because slot 2 uses it, English of slot 0 has the base command itself.
    EXPECT_EQ(CLangTool::CMD_SHOWN_SYSTEM_LANGUAGE + 1, other.CheckedCommand());
    const RecordingMenu::Item* english = other.Find("English", true);
    const RecordingMenu::Item* german = other.Find("German", true);
    ASSERT_NE(nullptr, english);
    ASSERT_NE(nullptr, german);
    EXPECT_TRUE(english->grayed && german->grayed);
    EXPECT_EQ(CLangTool::CMD_SHOWN_SYSTEM_LANGUAGE, english->command);
    EXPECT_FALSE(english->checked);

    // A built-in system language from the menu.
    EXPECT_EQ(1, Tool().OnLanguageCommand(CLangTool::CMD_SYSTEM_LANGUAGE + 2, P().GetUserLanguageTable(2)));
    int builtIn = 0;
    EXPECT_EQ(CLangTool::CMD_SYSTEM_LANGUAGE + 2,
              Tool().GetSystemLanguageCommand(P().GetUserLanguageTable(2), builtIn));
    EXPECT_EQ(1, builtIn);
}

TEST_F(LangToolTest, TheFontMenuOffersTheSizesOfTheSystemTexts)
{
    RecordingMenu none;
    Tool().BuildFontMenu(none, nullptr);
    EXPECT_TRUE(none.items.empty()) << "no language, no font size";
    EXPECT_EQ(0, Tool().OnFontCommand(30278, nullptr));

    user_.TolerateMessages();
    ASSERT_EQ(0, P().AddUserLanguage(nullptr, "English"));
    EXPECT_EQ(1, Tool().OnFontCommand(30279, nullptr));
    EXPECT_STREQ("16x8", Ml().m_SystenLangFont[0].GetString().c_str());
    RecordingMenu menu;
    Tool().BuildFontMenu(menu, nullptr);
    // The whole menu is flattened to text=command, with a star for a checked item, so one
    // comparison covers order, commands and marks.
    std::string offered;
    for (const RecordingMenu::Item& item : menu.items)
        offered +=
            std::string(item.text.c_str()) + "=" + std::to_string(item.command) + (item.checked ? "*" : "") + " ";
    // The sizes the language's encoder takes, where the model has the font
    // (this one has none of 12x16).
    EXPECT_EQ("8x8=30276 8x16=30277 16x8=30279* 16x16=30280 ", offered);
}

TEST_F(LangToolTest, ListsForDialogs)
{
    RecordingCombo sets;
    EXPECT_EQ(1, Tool().FillCharacterSetCombo(sets, "Unicode Korean"));
    // Twelve character sets, then thirteen scripts in place of "Unicode".
    ASSERT_EQ(25, sets.GetCount());
    EXPECT_STREQ("Greek", sets.texts[11].c_str());
    EXPECT_EQ(uintptr_t(30224), sets.data[11]);
    EXPECT_EQ(uintptr_t(30256 + 7), sets.data[12 + 7]);
    // Korean is script 7 and the scripts start after the twelve character sets, so its position is
    // 19 and its data 30263.
    EXPECT_EQ(12 + 7, sets.selected);

    RecordingCombo languages;
    EXPECT_EQ(1, Tool().FillCountryLanguageCombo(languages, CLangTool::CMD_SYSTEM_LANGUAGE + 2));
    // The mask 0xFE that LangToolCountry accepts has seven bits set, which gives the seven
    // entries.
    EXPECT_EQ(7, languages.GetCount());
    EXPECT_EQ(2, languages.selected);
    // The recording combo starts disabled, so filling the list must have enabled it.
    EXPECT_TRUE(languages.enabled);

    RecordingCombo refusing;
    // The combo takes two entries and answers -1 to the third. The fill then stops and returns 0
    // without clearing the list, so a caller must not take a filled combo for a complete one.
    refusing.refuseFrom = 2;
    EXPECT_EQ(0, Tool().FillCharacterSetCombo(refusing, ""));
    EXPECT_EQ(2, refusing.GetCount()) << "the entries added before stay";
}

} // namespace
