/*
 * Holds the defaults, the checks and the record layouts of the analog numeric and the message
 * object, and looks up texts in the project's message library. Verify runs the single field checks
 * in a fixed order and stops at the first failure; only then does it compare fields with each
 * other. AddFields names the fields of a record in the order they travel and can mark one as only
 * sent or only counted in the size. The model classes change the outcome through the Supports
 * methods and GetMaxPositions.
 */
#include "encoders/TOTxAnaNumeric.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/LibraryTextChecks.h"
#include "project/DMain.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxJump.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxAnaNumeric* GetCurrentTxAnaNumericEncoder() { return GetCurrentEncoderOf<TOTxAnaNumeric>(62); }

TOTxLibText* GetCurrentTxLibTextEncoder() { return GetCurrentEncoderOf<TOTxLibText>(104); }

// ===== analog numeric

void TOTxAnaNumeric::ResetDefaults(DTxAnaNumeric* o)
{
    ClearAddress(o->m_IO);
    o->m_Man.SetValue(0);
    o->m_Positions.SetValue(5);
    o->m_Decimals.SetValue(0);
    o->m_MinValue.SetValue(-32768.0);
    o->m_MaxValue.SetValue(32767.0);
    o->m_Offset.SetValue(0.0);
    o->m_Gain.SetValue(1.0);
    o->m_SecurityLevel.SetValue(0);
    o->m_ZeroFill.SetValue(0);
}

int TOTxAnaNumeric::ValidateDecimals(const DUnsigned& decimals)
{
    return decimals.GetValue() > GetTextColumns() ? kErrValueTooLarge : 0;
}

int TOTxAnaNumeric::ValidatePositions(const DUnsigned& positions)
{
    return CheckCellCount(positions, GetTextColumns());
}

int TOTxAnaNumeric::Verify(DTxAnaNumeric* o, DDataField*& out)
{
    FirstFinding failed(out);
    // The chain stops at the first failing check, which fixes the error reported when several
    // fields are wrong: a bad address hides a bad gain. SecurityLevel is only asked about where
    // the model supports it.
    if (failed(ValidateWordIO(o->m_IO), o->m_IO) || failed(ValidateMan(o->m_Man), o->m_Man) ||
        failed(ValidatePositions(o->m_Positions), o->m_Positions) ||
        failed(ValidateDecimals(o->m_Decimals), o->m_Decimals) ||
        failed(ValidateMinValue(o->m_MinValue), o->m_MinValue) ||
        failed(ValidateMaxValue(o->m_MaxValue), o->m_MaxValue) || failed(ValidateOffset(o->m_Offset), o->m_Offset) ||
        failed(ValidateGain(o->m_Gain), o->m_Gain) ||
        (SupportsSecurityLevel() && failed(DefaultFalseQuery(o), o->m_SecurityLevel)))
        return failed.Code();
    // Both cross checks run; the second one's answer wins.
    if (o->m_MaxValue.GetValue() < o->m_MinValue.GetValue())
        failed(kErrMinNotBelowMax, o->m_MinValue);
    const int decimals = o->m_Decimals.GetValue();
    // Decimals need two more positions beside them, unless there are none. With the default 5
    // positions, 3 decimals pass (3 + 2 = 5) and 4 fail (4 + 2 = 6); with 0 decimals a single
    // position is enough.
    if (decimals != 0 && decimals + 2 > o->m_Positions.GetValue())
        failed(kErrValueTooLarge, o->m_Decimals);
    return failed.Code();
}

void TOTxAnaNumeric::AddFields(TxRecord& record, DTxAnaNumeric& o)
{
    record.Address(o.m_IO)
        .TypeCode(o.m_IO)
        .Int(o.m_Positions)
        .Int(o.m_Decimals)
        .Flag(o.m_Man)
        .Scale(o.m_MinValue, o.m_MaxValue, o.m_Offset, o.m_Gain)
        .Ignored();
}

// ===== message object

void TOTxLibText::ResetDefaults(DTxLibText* o)
{
    ClearAddress(o->m_IO);
    o->m_No.SetValue(0);
    o->m_Positions.SetValue(0);
}

// The highest index accepted is 65535, the largest 16-bit number.
int TOTxLibText::ValidateEndIndex(const DUnsigned& index) { return index.GetValue() >= 65536 ? kErrValueTooLarge : 0; }

int TOTxLibText::ValidateStartIndex(const DUnsigned& index)
{
    return index.GetValue() >= 65536 ? kErrValueTooLarge : 0;
}

int TOTxLibText::GetMaxPositions() { return LibraryTextMaxPositions(GetTerminal()); }

int TOTxLibText::ValidatePositions(const DUnsigned& positions)
{
    // The limit comes from the virtual GetMaxPositions, so a model can change it without replacing
    // this check.
    return CheckLibraryTextPositions(positions, GetMaxPositions());
}

int TOTxLibText::ValidateNo(const DUnsigned& number) { return CheckLibraryTableNumber(number); }

int TOTxLibText::Verify(DTxLibText* o, DDataField*& out)
{
    FirstFinding failed(out);
    if ((SupportsIO() && failed(ValidateWordIO(o->m_IO), o->m_IO)) ||
        (SupportsNo() && failed(ValidateNo(o->m_No), o->m_No)) ||
        (SupportsPositions() && failed(ValidatePositions(o->m_Positions), o->m_Positions)) ||
        (SupportsSecurityLevel() && failed(DefaultFalseQuery(o), o->m_SecurityLevel)) ||
        (SupportsStartIndex() && failed(ValidateStartIndex(o->m_StartIndex), o->m_StartIndex)) ||
        (SupportsEndIndex() && failed(ValidateEndIndex(o->m_EndIndex), o->m_EndIndex)))
        return failed.Code();
    // The range is tested whether or not its fields apply.
    const int start = o->m_StartIndex.GetValue(), end = o->m_EndIndex.GetValue();
    // Both ends belong to the range, so equal indexes mean one text and a difference of 63 means
    // 64 texts. From 10 the end may go up to 73 (73 - 10 = 63); 74 gives kErrValueOutOfRange.
    if (end < start)
        failed(kErrMinNotBelowMax, o->m_StartIndex);
    else if (end - start > 63)
        failed(kErrValueOutOfRange, o->m_StartIndex);
    return failed.Code();
}

void TOTxLibText::AddFields(TxRecord& record, DTxLibText& o)
{
    record.Address(o.m_IO).Int(o.m_No, 3).Int(o.m_Positions);
    Terminal* t = GetTerminal();
    // Sending follows the encoder and counting follows the terminal, so the two can differ. With
    // sent false and counted true the level adds to the size but stays out of the record; with
    // both false no entry is made at all.
    const bool sent = SupportsSecurityLevel(), counted = t && t->GetSecurityLevelField();
    if (sent || counted)
        record.Int(o.m_SecurityLevel, 2,
                   !sent     ? TxRecord::CountedOnly
                   : counted ? TxRecord::SentAndCounted
                             : TxRecord::SentOnly);
    if (SupportsStartIndex())
        record.UInt(o.m_StartIndex, 3);
    if (SupportsEndIndex())
        record.UInt(o.m_EndIndex, 3);
    record.NeedsPosition();
}

const CString* TOTxLibText::GetLibraryText(CString& buffer, uint32_t table, uint32_t text)
{
    buffer.Empty();
    DTextLibrary* library = GetTextLibrary();
    const int index = library ? library->IndexOfTable(table) : -1;
    DTextLibraryTable* found = index >= 0 ? library->GetTableAt(index) : nullptr;
    DTextLibraryTextBase* entry = found ? found->FindText(text) : nullptr;
    // Two entry classes hold a text, hence the two casts. A missing library, table or text arrives
    // here as a null entry, fails both casts and ends in the null return.
    if (auto* message = dynamic_cast<DTextLibraryText*>(entry))
        buffer = message->m_Text.GetText();
    else if (auto* language = dynamic_cast<DTextLibraryTextLang*>(entry))
        buffer = language->m_Text.GetText();
    else
        return nullptr;
    return &buffer;
}

int TOTxLibText::GetLibraryTextCount(uint32_t table)
{
    DTextLibrary* library = GetTextLibrary();
    const int index = library ? library->IndexOfTable(table) : -1;
    DTextLibraryTable* found = index >= 0 ? library->GetTableAt(index) : nullptr;
    return found ? found->GetCount() : 0;
}

int TOTxLibText_K200::GetMaxPositions() { return GetTextColumns(); }

// ===== analog numeric of the later models

void TOTxAnaNumeric_K700::AddFields(TxRecord& record, DTxAnaNumeric& o)
{
    record.CountedWhereSized()
        .NeedsPosition()
        .Address(o.m_IO)
        .Int(o.m_Positions)
        .Int(o.m_Decimals)
        .Flag(o.m_Man)
        .Scale(o.m_MinValue, o.m_MaxValue, o.m_Offset, o.m_Gain)
        .SecurityLevel(o.m_SecurityLevel, SupportsSecurityLevel());
    // ZeroFill comes last, so models without it have the same record up to this point.
    if (SupportsZeroFill())
        record.Flag(o.m_ZeroFill);
}
