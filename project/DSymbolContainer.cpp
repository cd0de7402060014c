/*
 * Looks up, counts, compares, transfers and prints the bitmap symbols of a project. Names are
 * matched by the case rule of the current terminal's encoder, so the answer of a look-up can
 * change with the terminal, and the terminal's built-in symbols are asked before the library
 * wherever both can answer. Comparing and sending first run a usage count, which leaves a mark on
 * the symbols for the loops that follow to read. Receiving works frame by frame, with the transfer
 * message carrying the symbol from one call to the next.
 */
#include "project/DSymbolContainer.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOSymbol.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/Globals.h"
#include "render/BuiltinSymbol.h"
#include "strings/symbols.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>
#include <set>
#include <string>

IMPLEMENT_SERIAL(DSymbolContainer, DContainer, 1)
REGISTER_OBJECT_FACTORY(DSymbolContainer, kKindSymbolContainer);

namespace {

// The transfer step of the symbols, and the command of a symbol message.
constexpr int kSymbolsState = 15;
constexpr int kSymbolCommand = 22;

// The object kinds that show library symbols: digital symbol, multiple
// symbol, static symbol, touch key.
bool ShowsSymbols(int kind)
{
    return kind == kKindGrDigSymbol || kind == kKindGrMultiSymbol || kind == kKindGrStaticSymbol ||
           kind == kKindGrTouchKey;
}

// Property functions that pick one of the object's symbols.
bool IsSymbolProperty(DBase* function)
{
    // The test looks at the first six characters alone, so whatever follows SYMBOL in the property
    // name does not matter. A function without a PropertyName field does not count.
    DDataField* name = function->FindField("PropertyName");
    return name && name->GetText().Left(6) == "SYMBOL";
}

// Converts the name to ANSI for the upper-casing and back afterwards, so that the result can be
// compared with names and also stored as one. A null pointer gives an empty text.
CString UpperOem(const char* text)
{
    CString t = OemToAnsi(text ? text : "");
    t.MakeUpper();
    return AnsiToOem(t.view());
}

// The cast is unchecked and relies on the library holding nothing but symbols, the one kind
// AcceptsType takes.
DSymbol* AsSymbol(DBase* object) { return static_cast<DSymbol*>(object); }

} // namespace

DSymbolContainer* GetSymbolContainer()
{
    DProject* project = GetProject();
    return project ? project->GetSymbolContainer() : nullptr;
}

bool SymbolExists(const char* name)
{
    TBuiltInSymbol builtIn;
    Terminal* terminal = GetTerminal();
    // A built-in name settles the question, so the library is searched only for names the model
    // does not know.
    if (terminal && terminal->FindBuiltInSymbol(name, builtIn))
        return true;
    DSymbolContainer* library = GetSymbolContainer();
    return library && library->FindSymbol(name);
}

int GetSymbolSize(const char* name, int& width, int& height)
{
    // Set before the first check, so that every early return below leaves the caller a usable
    // size.
    width = height = 10;
    if (!name || !*name)
        return 1;
    // A built-in symbol of the model has the size of its picture (its
    // library namesake does not count); one whose picture cannot be loaded
    // keeps the size of an unknown name.
    TBuiltInSymbol builtIn;
    Terminal* terminal = GetTerminal();
    if (terminal && terminal->FindBuiltInSymbol(name, builtIn)) {
        if (BuiltinSymbol* symbol = FindBuiltinSymbol(name)) {
            const int w = symbol->GetWidth(), h = symbol->GetHeight();
            // Width and height are taken together or not at all; the answer does not mix a
            // picture's width with the default height.
            if (w > 0 && h > 0) {
                width = w;
                height = h;
            }
        }
        return 1;
    }
    DSymbolContainer* library = GetSymbolContainer();
    // The fields are handed on as they stand: a symbol that StoreBitmap left without a bitmap
    // answers 0 x 0, while a name that is not found keeps 10 x 10.
    if (DSymbol* symbol = library ? library->FindSymbol(name) : nullptr) {
        width = symbol->m_XSize.GetValue();
        height = symbol->m_YSize.GetValue();
    }
    return 1;
}

bool DSymbolContainer::SameName(const char* a, const char* b)
{
    // A null name counts as an empty one, so null and "" are the same name.
    const CString x(a ? a : ""), y(b ? b : "");
    TOSymbol* e = DSymbol::GetSymbolEncoder();
    // Without an encoder the comparison is exact, as it is on a model that does not upper-case
    // names.
    if (e && e->UpperCaseNames())
        return UpperOem(x) == UpperOem(y);
    return x == y;
}

// ----- look-up and changes

DSymbol* DSymbolContainer::CreateElement() const { return new DSymbol; }

DSymbol* DSymbolContainer::FindSymbol(const char* name) const
{
    POSITION p;
    // A linear search in list order; the first match wins when several symbols share a name under
    // the current case rule.
    for (DBase* s = GetFirst(p); s; s = GetNext(p))
        if (SameName(AsSymbol(s)->m_Name.GetString(), name))
            return AsSymbol(s);
    return nullptr;
}

DSymbol* DSymbolContainer::FindSymbolByLongName(const char* text) const
{
    POSITION p;
    DBase* first = GetFirst(p);
    // Support for long names depends on the terminal and not on the symbol, so the first symbol
    // can be asked for the whole library.
    if (!first || !AsSymbol(first)->m_LongName.IsSupportedByTerminal())
        return nullptr;
    for (DBase* s = first; s; s = GetNext(p))
        if (SameName(AsSymbol(s)->m_LongName.GetString(), text))
            return AsSymbol(s);
    return nullptr;
}

DSymbol* DSymbolContainer::GetAtIndex(int index) const
{
    POSITION p;
    return static_cast<DSymbol*>(DContainer::GetAtIndex(index, p));
}

DSymbol* DSymbolContainer::AddSymbol(const DSymbol* symbol)
{
    if (!symbol || FindSymbol(symbol->m_Name.GetString()))
        return nullptr;
    // The copy belongs to this pointer until AddTail has accepted it; a refused copy is deleted on
    // return. After that release() hands it out without deleting it, because the list holds it.
    // CreateElement is virtual, so a derived library decides what is made.
    std::unique_ptr<DSymbol> copy(CreateElement());
    copy->CopyFrom(symbol);
    if (!AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

int DSymbolContainer::DeleteSymbol(DSymbol* symbol)
{
    // Finding the position first makes a symbol of another library harmless: it is not in this
    // list, and the answer is 0 with nothing deleted.
    POSITION p = Find(symbol);
    return p ? DeleteAt(p) : 0;
}

CString DSymbolContainer::GetSymbolDisplayText(const char* name) const
{
    TBuiltInSymbol builtIn;
    Terminal* terminal = GetTerminal();
    if (terminal && terminal->FindBuiltInSymbol(name, builtIn))
        return builtIn.name;
    DSymbol* symbol = FindSymbol(name);
    return symbol ? symbol->GetDisplayName() : CString();
}

CString DSymbolContainer::GetSymbolName(const char* displayText) const
{
    TBuiltInSymbol builtIn;
    Terminal* terminal = GetTerminal();
    if (terminal && terminal->FindBuiltInSymbol(displayText, builtIn))
        return builtIn.name;
    POSITION p;
    for (DBase* s = GetFirst(p); s; s = GetNext(p)) {
        DSymbol* symbol = AsSymbol(s);
        const bool longNames = symbol->m_LongName.IsSupportedByTerminal() != 0;
        // The comparison is with the text shown to the user, but the answer is the name, because
        // the name is what objects store.
        if (SameName(longNames ? symbol->m_LongName.GetString() : symbol->m_Name.GetString(), displayText))
            return symbol->m_Name.GetString();
    }
    return CString();
}

// ----- usage

int DSymbolContainer::CountUsedSymbols()
{
    // Reset on each count, or an analog property met in an earlier count would keep the whole
    // library marked as used.
    m_allUsed = 0;
    std::set<std::string> names;
    // Takes null as well, since FindField may find no such field. The set drops repeats: ten
    // objects showing one symbol add one name.
    auto take = [&](DDataField* field) {
        if (field)
            names.insert(field->GetText().c_str());
    };
    // The objects of the project that owns the library (a received project
    // counts its own), else of the current project.
    DProject* project = dynamic_cast<DProject*>(GetParent());
    if (!project)
        project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    std::vector<DBase*> blockList;
    if (blocks)
        blocks->CollectChildren(blockList);
    for (DBase* block : blockList) {
        auto* container = dynamic_cast<DContainer*>(block);
        if (!container)
            continue;
        std::vector<DBase*> objects;
        container->CollectChildren(objects);
        for (DBase* object : objects) {
            if (!ShowsSymbols(object->GetTypeId()))
                continue;
            // Every symbol-name field of every class level.
            for (short level = 0; FieldEnumerator e = object->GetFieldEnumerator(level); ++level) {
                FieldRef ref;
                // The inner loop ends when the enumerator finds no field at that index, the outer
                // one when a level has no enumerator.
                for (int i = 0; e(object, i, ref); ++i)
                    if (ref.field->IsKind(FieldKind::Symbol))
                        take(ref.field);
            }
            DFuncContainer* dynamics = object->GetDynamics();
            if (!dynamics)
                continue;
            std::vector<DBase*> functions;
            dynamics->CollectChildren(functions);
            for (DBase* function : functions) {
                if (!IsSymbolProperty(function))
                    continue;
                // A digital property names its two symbols in its fields, so both are collected,
                // whichever of them is on show.
                if (function->GetTypeId() == kKindDigitalProperty) {
                    take(function->FindField("OffValue"));
                    take(function->FindField("OnValue"));
                } else if (function->GetTypeId() == kKindAnalogProperty) {
                    // Nothing here tells which symbol an analog property will pick. From now on
                    // the collected names no longer decide anything.
                    m_allUsed = 1;
                }
            }
        }
    }
    int count = 0;
    POSITION p;
    for (DBase* s = GetFirst(p); s; s = GetNext(p)) {
        DSymbol* symbol = AsSymbol(s);
        // The conditional covers the whole or-expression, so used is exactly 0 or 1 and can be
        // added to the count as it is.
        const int used = m_allUsed || names.count(symbol->m_Name.GetString().c_str()) ? 1 : 0;
        symbol->SetUsed(used);
        count += used;
    }
    return count;
}

// ----- copy, check, compare

void DSymbolContainer::CopyFrom(const DBase* source) { DContainer::CopyFrom(source); }

int DSymbolContainer::Verify(void* context) { return LogCheckResult(DContainer::Verify(context)); }

int DSymbolContainer::IsEqual(const DBase* other)
{
    // The const is cast away because counting the usage writes marks into the other library's
    // symbols too.
    auto* o = dynamic_cast<DSymbolContainer*>(const_cast<DBase*>(other));
    if (!o || !IsSameType(other))
        return ReportVerifyFailure(0);
    // With the difference report on, the loop goes on after a difference so that all of them are
    // listed; otherwise the first one ends the comparison.
    const bool report = IsVerifyDiffReport() != 0;
    int result = 1;
    // Both counts must run before the loop, which reads the marks that the count leaves on this
    // library's symbols.
    if (CountUsedSymbols() != o->CountUsedSymbols()) {
        result = ReportVerifyFailure(0, "Symbol count differs");
        if (!report)
            return 0;
    }
    POSITION p;
    for (DBase* s = GetFirst(p); s; s = GetNext(p)) {
        DSymbol* mine = AsSymbol(s);
        if (!mine->IsUsed())
            continue;
        DSymbol* theirs = o->FindSymbol(mine->m_Name.GetString());
        if (!theirs) {
            // A used symbol the other library lacks is a difference.
            result = mine->ReportVerifyFailure(0, "Symbol not found");
            if (!report)
                return 0;
            continue;
        }
        if (!mine->IsEqual(theirs)) {
            result = 0;
            if (!report)
                break;
        }
    }
    return ReportVerifyFailure(result);
}

// ----- terminal change

int DSymbolContainer::RemoveUnsupported(int remove)
{
    const int result = DContainer::RemoveUnsupported(remove);
    TOSymbol* e = DSymbol::GetSymbolEncoder();
    if (!remove || !e || !e->UpperCaseNames())
        return result;
    // From here on the names are made upper-case and unique. The symbols are gathered once; only
    // their names change below, so the indexes i, j and k stay valid.
    const int limit = e->GetMaxNameLength(0);
    std::vector<DBase*> symbols;
    CollectChildren(symbols);
    // Looks at the names as they are at this moment, so names given out earlier in this run count
    // as taken.
    auto anyNamed = [&](const CString& name) {
        for (DBase* s : symbols)
            if (UpperOem(AsSymbol(s)->m_Name.GetString()) == UpperOem(name))
                return true;
        return false;
    };
    for (size_t i = 0; i < symbols.size(); ++i) {
        DSymbol* s = AsSymbol(symbols[i]);
        const CString name = s->m_Name.GetString();
        // Kept unchanged as the key for finding namesakes, while u grows into the new name.
        const CString upperName = UpperOem(name);
        CString u = upperName;
        unsigned counter = 1;
        // Appends the next number and shortens the name where the limit requires it: with a limit
        // of 8, ABC becomes ABC1, but ABCDEFGH becomes ABCDEFG1.
        auto appendCounter = [&] {
            const CString digits = FormatString("%u", counter++);
            if (u.GetLength() + digits.GetLength() > limit)
                u = u.Left(std::max(0, limit - digits.GetLength()));
            u += digits;
        };
        for (size_t j = i + 1; j < symbols.size(); ++j) {
            if (UpperOem(AsSymbol(symbols[j])->m_Name.GetString()) != upperName)
                continue;
            appendCounter();
            // Tries on until the name is free. The old digit is cut off only at full length: with
            // a limit of 8, a taken ABCDEFG1 leads to ABCDEFG2, a taken ABC1 to ABC12.
            while (anyNamed(u)) {
                const CString digits = FormatString("%u", counter);
                u = u.Left(std::max(0, limit - digits.GetLength()));
                appendCounter();
            }
            // Later namesakes take the same new name for now and are parted when i reaches them.
            // With abc, ABC and Abc the first round gives ABC, ABC1, ABC1, and the next one turns
            // the last into ABC11.
            for (size_t k = j; k < symbols.size(); ++k) {
                DSymbol* later = AsSymbol(symbols[k]);
                if (k == j || UpperOem(later->m_Name.GetString()) == upperName) {
                    later->m_Name.SetText(u);
                    later->SetModified(1);
                }
            }
        }
        // Only a name that changes marks the symbol (and the project)
        // modified: loading a project must not.
        if (name != upperName) {
            s->m_Name.SetText(upperName);
            s->SetModified(1);
        }
    }
    // On this path the answer says whether the library still holds symbols, not whether a name was
    // changed.
    return GetCount() > 0 ? 1 : 0;
}

// ----- transfer

int DSymbolContainer::Download(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kSymbolsState;
    CountUsedSymbols();
    int package = 1;
    POSITION p;
    for (DBase* s = GetLast(p); s; s = GetPrev(p)) {
        DSymbol* symbol = AsSymbol(s);
        if (!symbol->IsUsed())
            continue;
        // Remembered because the progress is counted in symbol sizes. With 1000 before and a
        // symbol of size 812 the count ends at 1812, however many frames were needed.
        const uint32_t sentBefore = message->m_bytesSent;
        message->BeginMessage(kSymbolCommand);
        message->m_itemText = symbol->m_Name.GetString();
        // The symbol answers 0 as long as it has more to send than the frame took. The full frame
        // then goes out, a new one is begun, and the symbol is called again to carry on.
        while (!symbol->Download(message)) {
            message->BuildFrame();
            // Both must hold: the frame arrived, and the terminal answered it with an
            // acknowledgement of its own.
            if (message->SendAndWait() != TR_ACK || message->ReceivedFrame().command != TC_ACK) {
                message->m_state = TS_ERROR;
                return 0;
            }
            message->BeginMessage(kSymbolCommand);
            message->SetFrameNumber(++package);
            message->m_itemText = symbol->m_Name.GetString() + " package " + FormatString("%d", package);
            // This leaves the inner loop only. The message is still closed with its end mark
            // below, and the later check then ends the download with 1.
            if (!message->KeepGoing())
                break;
        }
        // While the end mark is not taken, the frame is flushed and the mark tried again; a failed
        // flush ends the download.
        while (!message->WriteEndMark())
            if (!message->Flush(0, true))
                return 0;
        if (!message->Flush(0, false))
            return 0;
        message->m_bytesSent = sentBefore + uint32_t(symbol->GetSize());
        if (!message->KeepGoing())
            return 1;
    }
    message->m_itemText = "";
    return 1;
}

int DSymbolContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kSymbolsState;
    // Frame number 0 starts a new symbol; any other number continues the one that the message
    // remembers.
    if (message->GetFrameNumber() != 0) {
        DBase* current = message->m_currentObject;
        // The remembered pointer comes from an earlier call and the symbol may have been deleted
        // since. It is checked for life before the cast looks into it, and then for belonging to
        // this library.
        auto* symbol = IsLiveObject(current) ? dynamic_cast<DSymbol*>(current) : nullptr;
        if (!symbol || !Find(symbol))
            return 0;
        message->m_itemText = symbol->m_Name.GetString() + " package " + FormatString("%d", message->GetFrameNumber());
        return symbol->Upload(message);
    }
    // A symbol whose first package the model refuses does not enter the
    // library, and its further packages find no symbol to read on.
    DSymbol received;
    if (!received.Upload(message)) {
        message->m_currentObject = nullptr;
        return 0;
    }
    message->m_itemText = received.m_Name.GetString();
    DSymbol* added = AddSymbol(&received);
    if (!added) {
        message->m_currentObject = nullptr;
        message->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    // The library holds a copy, and that copy becomes the current object: further frames must
    // reach a symbol that outlives this call, which the local one does not.
    message->m_currentObject = added;
    return 1;
}

// ----- documentation

int DSymbolContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact();
}

int DSymbolContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact();
}

int DSymbolContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // Without print options the library is printed.
    return options ? options->PrintSymbol : 1;
}

int DSymbolContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    static const int kTabs[] = {9, 26, 13, 2, 2, 1, 2, 5, 5, 5, 10};
    CColumnSpec columns(kTabs, int(sizeof kTabs / sizeof kTabs[0]));
    // The formatter is given a local object, so the former columns must be back before the return.
    // A failing step therefore only ends the chain, and the result is returned after the restore.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    const int result = formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_GRAPHIC_SYMBOLS) &&
                       DContainer::PrintContents(formatter, page, options);
    formatter->SetColumns(previous);
    return result;
}
