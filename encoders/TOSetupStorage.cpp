/*
 * Checks, sizes, defaults and transfers the data buffer, the recipe directories and the disk
 * settings. Each VerifyObject runs the checks that CheckField offers for single fields, in a fixed
 * order, and stops at the first non-zero code. The buffer opens a message of its own and waits for
 * the answer, while the recipe fields are appended to a message that the caller has begun. Records
 * carry no field names, so each read must take the fields in the order in which the matching write
 * put them.
 */
#include "encoders/TOSetupStorage.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AcknowledgedRecord.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "project/DSetupDisk.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSetupSerialServices.h"
#include "project/DSetupSystemSignals.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cctype>

// Explicit instantiation emits the template members defined at this point, so that other units can
// link against them.
template class TOSetupOf<DSetupDataBuffert>;
template class TOSetupOf<DSetupRecipeSignals>;
template class TOSetupOf<DSetupDisk>;

namespace {

// The transfer state and the message type of the data buffer record.
constexpr int kDataBufferTransferState = 14;
constexpr int kDataBufferMessageType = 21; // "DL"

// The first non-zero code of the checks, with its field.
struct FirstError {
    // Bound to the caller's own pointer, which therefore stays untouched while every check passes.
    DDataField*& offending;
    int code = 0;
    // True as long as nothing has failed, so calls chained with && stop at the first failure and a
    // later code cannot replace it.
    bool Check(int result, DDataField* field)
    {
        if (code == 0 && result != 0) {
            code = result;
            offending = field;
        }
        return code == 0;
    }
};

} // namespace

// ----- data buffer

unsigned long TOSetupDataBuffert::GetMaxSize()
{
    Terminal* terminal = GetTerminal();
    // Without a terminal the memory counts as 0, and CheckSize then accepts only a size of 0.
    const long memory = terminal ? terminal->GetMemorySize() : 0;
    // 100000 bytes count as 65535 and a negative amount as 0; the clamp comes before the cast,
    // which would turn -1 into a huge number.
    return memory >= 65535 ? 65535ul : static_cast<unsigned long>(memory < 0 ? 0 : memory);
}

unsigned long TOSetupDataBuffert_12::GetMaxSize()
{
    Terminal* terminal = GetTerminal();
    const long memory = terminal ? terminal->GetMemorySize() : 0;
    // Without the cap, 100000 bytes let CheckSize accept up to 50000, where the base class stops
    // at 32767.
    return static_cast<unsigned long>(memory < 0 ? 0 : memory);
}

int TOSetupDataBuffert::CheckSize(const DFSize& size)
{
    // Halved because GetSize counts the buffer twice: a maximum of 65535 allows 32767 and rejects
    // 32768. The cast makes a negative size huge, so it is rejected too.
    return static_cast<unsigned long>(size.GetValue()) > (GetMaxSize() >> 1) ? kErrValueTooLarge : 0;
}

int TOSetupDataBuffert::GetSize(const DBase* object)
{
    auto* buffer = dynamic_cast<const DSetupDataBuffert*>(object);
    // An unused buffer costs nothing, not even the overhead.
    if (!buffer || buffer->m_Size.GetValue() <= 0)
        return 0;
    // A size of 100 gives 205 with the base overhead of 5, and 233 with the 33 of the larger
    // models.
    return 2 * buffer->m_Size.GetValue() + GetSizeOverhead();
}

int TOSetupDataBuffert::IsFieldApplicable(const DDataField* field)
{
    // HasIORead is virtual, and VerifyObject asks it too, so one override switches the field and
    // its check together.
    return IsFieldKeyword(field, "IORead") ? HasIORead() : 1;
}

int TOSetupDataBuffert::CheckField(const DDataField* candidate)
{
    // Both registers are DIOValue fields, so their checks are told apart by keyword.
    return FieldChecks(this, candidate)
        .For("IOControl", &TOSetupDataBuffert::CheckIOControl)
        .For("IORead", &TOSetupDataBuffert::CheckIORead)
        .For(&TOSetupDataBuffert::CheckSize);
}

int TOSetupDataBuffert::VerifyObject(DSetupDataBuffert& buffer, DDataField*& offending)
{
    FirstError first{offending};
    // The chain is there for its short circuit alone; the outcome is read from first.code. A model
    // without a read register passes over that check.
    first.Check(CheckIOControl(buffer.m_IOControl), &buffer.m_IOControl) &&
        (!HasIORead() || first.Check(CheckIORead(buffer.m_IORead), &buffer.m_IORead)) &&
        first.Check(CheckSize(buffer.m_Size), &buffer.m_Size);
    return first.code;
}

void TOSetupDataBuffert::SetObjectDefaults(DSetupDataBuffert& buffer)
{
    CString ignored;
    buffer.m_IOControl.AssignText(ignored, "");
    buffer.m_IORead.AssignText(ignored, "");
    buffer.m_Size.SetValue(0);
}

int TOSetupDataBuffert::Write(TransferMessage* message, DBase* object)
{
    auto* buffer = dynamic_cast<DSetupDataBuffert*>(object);
    // Leaves before the message is touched, so this 0 comes without a new transfer state.
    if (!message || !buffer)
        return 0;
    // The hook runs before the record is begun, and its return value does not stop the send.
    BeforeWrite(message, object);
    message->m_state = kDataBufferTransferState;
    message->BeginMessage(kDataBufferMessageType);
    // A record that did not go out whole, or that the terminal refused,
    // ends the send: the walk goes by the message's state.
    auto setupStorageFailed = [message] {
        message->m_state = message->m_stopRequested ? TS_ABORTED : TS_ERROR;
        return 0;
    };
    CString control;
    buffer->m_IOControl.GetText(control);
    // The register text goes first, then the size, as Read expects; if the text does not fit, the
    // size is not tried.
    if (!message->WriteString(control.c_str()) || !message->WriteUInt(uint32_t(buffer->m_Size.GetValue())))
        return setupStorageFailed();
    return SendAcknowledged(message);
}

int TOSetupDataBuffert::Read(TransferMessage* message, DBase* object)
{
    auto* buffer = dynamic_cast<DSetupDataBuffert*>(object);
    if (!message || !buffer)
        return 1;
    // The hook runs before any field is taken from the message.
    BeforeRead(message, object);
    message->m_state = kDataBufferTransferState;
    CString text;
    if (message->ReadString(text)) {
        CString ignored;
        buffer->m_IOControl.AssignText(ignored, text.c_str());
    }
    uint32_t size = 0;
    if (message->ReadUInt(size))
        buffer->m_Size.SetValue(int(size));
    // Counts the terminal memory the buffer takes, not the length of the record, and so must
    // follow the update of m_Size: a received size of 100 adds 205 with the base overhead.
    message->m_bytesSent += uint32_t(GetSize(buffer));
    return 1;
}

// ----- recipe directories

int TOSetupRecipeSignals::IsFieldApplicable(const DDataField* field)
{
    return AnswerForField(field, {{"EnableDirectories", [this] { return HasEnableDirectories(); }},
                                  {"Directory", [this] { return HasDirectories(); }}});
}

int TOSetupRecipeSignals::CheckDirectoryName(const DString& name)
{
    // An empty name passes. "RECIPE_1" has exactly 8 characters and passes, "RECIPE-1" fails on
    // the dash, and a name of 9 fails on length before its characters are looked at.
    const CString& text = name.GetString();
    if (text.GetLength() > 8)
        return kErrStringTooLong;
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    for (const char* p = text.c_str(); *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_')
            return kErrInvalidCharacter;
    return 0;
}

int TOSetupRecipeSignals::CheckField(const DDataField* candidate)
{
    // The flag's check takes no argument, so a lambda adapts it to the field.
    return FieldChecks(this, candidate)
        .For("Directory", &TOSetupRecipeSignals::CheckDirectoryName)
        .For("EnableDirectories", [this](const DDataField&) { return CheckEnableDirectories(); });
}

int TOSetupRecipeSignals::VerifyObject(DSetupRecipeSignals& recipes, DDataField*& offending)
{
    FirstError first{offending};
    // These registers belong to the system signals, so the offending field can lie outside the
    // recipes object. Without that object they are passed over.
    if (DSetupSystemSignals* signals = GetSetupSystemSignals())
        for (DIOValue* io :
             {static_cast<DIOValue*>(&signals->m_IORecipeCtrl), static_cast<DIOValue*>(&signals->m_IOCurrentRecipe),
              static_cast<DIOValue*>(&signals->m_IOCurrentRecipeDiretory)})
            if (!first.Check(ValidateIO(*io), io))
                return first.code;
    if (HasEnableDirectories() && !first.Check(CheckEnableDirectories(), &recipes.m_EnableDirectories))
        return first.code;
    if (HasDirectories())
        first.Check(CheckDirectoryName(recipes.m_Directory[0]), &recipes.m_Directory[0]);
    return first.code;
}

void TOSetupRecipeSignals::SetObjectDefaults(DSetupRecipeSignals& recipes)
{
    recipes.m_EnableDirectories.SetValue(0);
    recipes.m_Directory[0].SetText("DEFAULT");
    for (int d = 1; d < DSetupRecipeSignals::kDirectories; ++d)
        recipes.m_Directory[d].SetText("");
}

int TOSetupRecipeSignals::GetSize(const DBase* object)
{
    int count = 1;
    if (auto* recipes = dynamic_cast<const DSetupRecipeSignals*>(object)) {
        // The flag replaces the starting 1 by 3. With it set and two names given, the count is 3 +
        // 20 = 23, and the result 24 plus the terminal's overheads.
        if (recipes->m_EnableDirectories.GetValue() != 0)
            count = 3;
        // The smaller number keeps the index inside m_Directory, whatever the model reports.
        const int directories = std::min(GetMaxDirectories(), int(DSetupRecipeSignals::kDirectories));
        for (int d = 0; d < directories; ++d)
            if (!recipes->m_Directory[d].GetString().IsEmpty())
                count += 10;
    }
    Terminal* terminal = GetTerminal();
    const int overhead = terminal ? terminal->GetObjectOverheadA() + terminal->GetObjectOverheadB() : 0;
    return count + overhead + 1;
}

int TOSetupRecipeSignals::EncodeFields(TransferMessage* message, DBase* object)
{
    auto* recipes = dynamic_cast<DSetupRecipeSignals*>(object);
    if (!message || !recipes)
        return 0;
    if (!message->WriteInt(recipes->m_EnableDirectories.GetValue() ? 1 : 0))
        return 0;
    // Must be worked out as in DecodeFields, or the two would disagree on how many names follow
    // the flag. Empty names are written too, since a name's position tells its directory.
    const int directories = std::min(recipes->GetMaxDirectories(), int(DSetupRecipeSignals::kDirectories));
    for (int d = 0; d < directories; ++d)
        if (!message->WriteString(recipes->m_Directory[d].GetString().c_str()))
            return 0;
    return 1;
}

int TOSetupRecipeSignals::DecodeFields(TransferMessage* message, DBase* object)
{
    auto* recipes = dynamic_cast<DSetupRecipeSignals*>(object);
    if (!message || !recipes)
        return 1;
    uint32_t flag = 0;
    // Any non-zero flag is stored as 1.
    if (message->ReadUInt(flag))
        recipes->m_EnableDirectories.SetValue(flag != 0 ? 1 : 0);
    const int directories = std::min(recipes->GetMaxDirectories(), int(DSetupRecipeSignals::kDirectories));
    CString name;
    for (int d = 0; d < directories; ++d)
        if (message->ReadString(name))
            recipes->m_Directory[d].SetText(name.c_str());
    return 1;
}

// ----- disk

int TOSetupDisk::CheckField(const DDataField* candidate)
{
    // The three checks take different field types, so no keywords are needed.
    return FieldChecks(this, candidate)
        .For(&TOSetupDisk::CheckSize)
        .For(&TOSetupDisk::CheckExtension)
        .For(&TOSetupDisk::CheckSeparator);
}

int TOSetupDisk::VerifyObject(DSetupDisk& disk, DDataField*& offending)
{
    FirstError first{offending};
    // CheckSize is virtual, so a model's own range applies here as well.
    first.Check(CheckSize(disk.m_Size), &disk.m_Size) &&
        first.Check(CheckExtension(disk.m_Extension), &disk.m_Extension) &&
        first.Check(CheckSeparator(disk.m_Separator), &disk.m_Separator);
    return first.code;
}

void TOSetupDisk::SetObjectDefaults(DSetupDisk& disk)
{
    // 128 is also the smallest size that the narrower TOSetupDisk_K300 check accepts.
    disk.m_Size.SetValue(128);
    disk.m_Extension.SetText("SKV");
    disk.m_Separator.SetValue(';');
}

int TOSetupDisk_K300::CheckSize(const DFSize& size)
{
    // 127 is too small, 128 and 2048 pass, 2049 is too large. As unsigned, a negative size is
    // reported as too large, not too small.
    const unsigned value = unsigned(size.GetValue());
    return value < 128 ? kErrValueTooSmall : value > 2048 ? kErrValueTooLarge : 0;
}
