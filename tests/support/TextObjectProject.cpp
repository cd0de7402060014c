/*
 * Sets up a project whose terminal, clock settings and system signals follow a set of options. The
 * TextObjectProject constructor puts the options into a static of TextObjectTerminal, where the
 * terminal's constructor, the alarm encoder and the object factories find them. They must
 * therefore be in place before the project is made, and a second TextObjectProject overwrites
 * those of the first.
 */
#include "tests/support/TextObjectProject.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOAlarm.h"
#include "encoders/TOTxMultipleChoice.h"
#include "platform/base/Archive.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DTextLibrary.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/TestEncoder.h"

namespace {

// The multiple choice of models that select the choice by one value.
struct ValueChoiceEncoder : TOTxMultipleChoice {
    using TOTxMultipleChoice::TOTxMultipleChoice;
    int IsSecurityLevelApplicable() override { return 1; }
};

// An alarm encoder of a model with alarm groups, information blocks and
// dynamic objects in its alarm texts; it sends nothing.
struct TestAlarmEncoder : TOAlarm {
    using TOAlarm::TOAlarm;
    int Write(TransferMessage*, DBase*) override { return 0; }
    int Read(TransferMessage*, DBase*) override { return 0; }
    int GetMaxTextLength() override { return TextObjectTerminal::options.alarmTextLength; }
    int AllowsTextObjectKind(int kind) override { return kind == 62 || kind == 65; }
    int SendsTextObjects() override { return 1; }
    int HasGroupName() override { return 1; }
    int HasBlockNo() override { return 1; }
    int HasRemoteAck() override { return 1; }
    int HasAlarmOnFalling() override { return 1; }
    int HasRepeat() override { return 1; }
    int HasCondition() override { return TextObjectTerminal::options.alarmConditions; }
    int HasConditionValue() override { return TextObjectTerminal::options.alarmConditions; }
    int ValidateGroupName(const DMultiLangString&) override { return 0; }
    // Models that compare analog signals take them as alarm signals too.
    int ValidateIOActive(const DIOValue& io) override
    {
        if (!TextObjectTerminal::options.alarmConditions)
            return TOAlarm::ValidateIOActive(io);
        const int code = ValidateIO(io);
        // An error from ValidateIO wins. After that an unset signal passes with 0, as does a
        // digital or analog one; a signal that is set but neither gives kErrIONotBit.
        return code || !IsIOSet(io) || IsDigitalIO(io) || IsAnalogIO(io) ? code : kErrIONotBit;
    }
};

// Stand-ins of the setup's clock settings and system signals with the
// fields the text objects read.
struct ClockSettings : DBase {
    DECLARE_FIELD_LEVEL(ClockSettings, DBase)
    struct DateFormatField : DString {
        const char* GetKeyword() const override { return "DateFormat"; }
    };
    struct TimeFormatField : DString {
        const char* GetKeyword() const override { return "TimeFormat"; }
    };
    // The TextObjectProject constructor replaces the factory of this number and SetDateFormat
    // looks the member up by it, so all three must agree.
    int GetTypeId() const override { return 74; }
    DateFormatField m_DateFormat;
    TimeFormatField m_TimeFormat;
};
IMPLEMENT_FIELD_LEVEL(ClockSettings, DBase)
int ClockSettings::EnumFields(DBase* o, int i, FieldRef& r)
{
    auto* c = static_cast<ClockSettings*>(o);
    return PickField(r, i, {&c->m_DateFormat, &c->m_TimeFormat});
}

struct SystemSignals : DBase {
    DECLARE_FIELD_LEVEL(SystemSignals, DBase)
    struct LibraryIndexField : DIOValueSystem {
        const char* GetKeyword() const override { return "IOLibraryIndex"; }
        // Looked up at each call, so changing the static option also affects a project already
        // made.
        int IsSupportedByTerminal() const override { return TextObjectTerminal::options.libraryIndexApplies; }
    };
    int GetTypeId() const override { return 85; }
    LibraryIndexField m_LibraryIndex;
};
IMPLEMENT_FIELD_LEVEL(SystemSignals, DBase)
int SystemSignals::EnumFields(DBase* o, int i, FieldRef& r)
{
    return PickField(r, i, {&static_cast<SystemSignals*>(o)->m_LibraryIndex});
}

// Takes no arguments because it is installed as a plain factory function; the formats come from
// the static options.
DBase* makeClockSettings()
{
    const auto& options = TextObjectTerminal::options;
    return MakeClockSettingsStandIn(options.dateFormat, options.timeFormat);
}

DBase* makeSystemSignals()
{
    auto* signals = new SystemSignals;
    CString ignored;
    signals->m_LibraryIndex.AssignText(ignored, TextObjectTerminal::options.libraryIndex);
    return signals;
}

} // namespace

// A null format becomes an empty text, so a date format given without a time format still yields
// both fields. The new object belongs to the caller.
DBase* MakeClockSettingsStandIn(const char* dateFormat, const char* timeFormat)
{
    auto* clock = new ClockSettings;
    clock->m_DateFormat.SetText(dateFormat ? dateFormat : "");
    clock->m_TimeFormat.SetText(timeFormat ? timeFormat : "");
    return clock;
}

TextObjectTerminal::TextObjectTerminal() : ProjectTestTerminal(27)
{
    // The base encoders of the text objects come with the project's model.
    if (options.valueChoice) {
        RegisterEncoderFactory("TestValueChoice", [](Terminal* t) -> TObject* { return new ValueChoiceEncoder(t); });
        SetEncoderClass(ENC_TxMultipleChoice, "TestValueChoice");
    }
    if (options.alarmTextLength > 0) {
        RegisterEncoderFactory("TestAlarm", [](Terminal* t) -> TObject* { return new TestAlarmEncoder(t); });
        SetEncoderClass(ENC_Alarm, "TestAlarm");
    }
    if (options.touchKeys) {
        RegisterTestEncoder("TestTouchKey");
        SetEncoderClass(ENC_GrTouchKey, "TestTouchKey");
    }
    // A named encoder takes precedence over the test one, but the name has no effect unless
    // multiLanguage is set.
    if (options.multiLanguage && options.multiLanguageEncoder) {
        SetEncoderClass(ENC_SetupMultiLanguage, options.multiLanguageEncoder);
    } else if (options.multiLanguage) {
        RegisterTestEncoder("TestMultiLanguage");
        SetEncoderClass(ENC_SetupMultiLanguage, "TestMultiLanguage");
    }
    if (options.countryEncoder)
        SetEncoderClass(ENC_SetupCountry, options.countryEncoder);
}

// Keeps the latest code only and leaves the value alone; the -1 set by the TextObjectProject
// constructor stands until the first call.
void TextObjectTerminal::SetIOType(DIOValue&, int code) { lastIOType = code; }

TextObjectProject::TextObjectProject(TextObjectTerminal::Options options)
{
    // Comes first because the terminal's constructor reads the options once to choose its
    // encoders.
    TextObjectTerminal::options = options;
    TextObjectTerminal::lastIOType = -1;
    TerminalRegistry::RegisterModelClass(
        TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
        []() -> std::unique_ptr<Terminal> { return std::make_unique<TextObjectTerminal>(); });
    m_project = m_env.NewProject();
    // An empty block list and message library, and the setup with the
    // settings asked for.
    const ObjectFactory clock = ReplaceObjectFactory(74, options.dateFormat ? &makeClockSettings : nullptr);
    // Like the clock factory above, this one is swapped only around CreateContents, and the
    // previous one is put back afterwards so that later projects are not affected. The clock
    // depends on dateFormat alone: a timeFormat without it installs no factory.
    const ObjectFactory signals = ReplaceObjectFactory(85, options.systemSignals ? &makeSystemSignals : nullptr);
    m_project->CreateContents(1);
    ReplaceObjectFactory(74, clock);
    ReplaceObjectFactory(85, signals);
}

void TextObjectProject::SetDateFormat(const char* format)
{
    DSetup* setup = m_project->GetSetup();
    if (auto* clock = setup ? dynamic_cast<ClockSettings*>(setup->GetMemberOfKind(74)) : nullptr)
        clock->m_DateFormat.SetText(format);
}

TextObjectProject::~TextObjectProject()
{
    // The current project is cleared first, so that it never refers to a project being destroyed.
    SetCurrentProject(nullptr);
    m_project.reset();
}

// Returns null when there is no text library. The table is filled before it joins the library:
// number 7 with the texts "a" and "b" gives the description "Table 7" and entries with index 1 and
// 2.
DTextLibraryTable* TextObjectProject::AddLibraryTable(unsigned number, std::initializer_list<const char*> texts)
{
    DTextLibrary* library = GetTextLibrary();
    if (!library)
        return nullptr;
    auto* table = new DTextLibraryTable;
    table->m_No.SetValue(int(number));
    table->m_Descr.SetText(CString("Table ") + CString(std::to_string(number)));
    uint32_t index = 1;
    for (const char* text : texts) {
        auto* entry = new DTextLibraryText;
        entry->SetIndex(index++);
        entry->m_Text.SetText(text, 1);
        table->Add(entry);
    }
    library->AddTail(table);
    return table;
}
