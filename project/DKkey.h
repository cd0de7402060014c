#pragma once
// The external key panels of a terminal: each panel is a station of the
// panel network with its own function keys, LEDs and text strips, and the
// setup holds the list of them. The model's key-panel encoder answers the
// defaults and checks and writes the "KE" records.

#include "docmodel/DContainer.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/KeptSections.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DKeyContainer;
class DLEDContainer;
class DTextStripContainer;
class TOKkey;
class TerminalPainter;

class DKkey : public DSetupObject {
    DECLARE_SERIAL(DKkey)
    DECLARE_FIELD_LEVEL(DKkey, DSetupObject)
public:
    static constexpr int KIND = kKindKkey;

    // None of the panel's fields asks whether the model has it: a panel
    // writes them all.
    struct StationField : DFStation {};
    struct LEDAckField : DBoolean {
        const char* GetKeyword() const override { return "LEDAck"; }
    };
    struct IOEnableField : DSetupField<IOEnableField, DIOValue, KIND, SETUP_VALUE> {
        const char* GetKeyword() const override { return "IOEnable"; }
    };
    struct IODimField : DSetupField<IODimField, DIOValue, KIND, SETUP_VALUE> {
        const char* GetKeyword() const override { return "IODim"; }
    };
    struct NumFKeysField : DUnsigned {
        const char* GetKeyword() const override { return "NumFKeys"; }
    };
    struct NumLEDsField : DUnsigned {
        const char* GetKeyword() const override { return "NumLEDs"; }
    };

    DKkey();
    DKkey(const DKkey& other);
    DKkey& operator=(const DKkey&) = delete;
    ~DKkey() override;

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DKkey; }
    // The base part, three new empty lists, then the model's defaults.
    void Reset() override;
    // A panel is on every model that has a key-panel list.
    int IsSupportedByTerminal() const override { return 1; }
    // Valid without a key-panel encoder; otherwise the encoder's check.
    int Verify(void* context) override;
    // The own fields only; answers 0.
    int RemoveUnsupported(int remove) override;
    // The panel's section, then its key, LED and text-strip lists one level
    // deeper; a sub-section of another kind is kept and written back.
    int WriteText(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    // The edition's key-panel name and the station: "<name> <station>".
    void GetTypeName(CString& text) const override;
    using DBase::GetTypeName;
    int ValidateIOFields() override;
    int AddIOReferences(IORefRange* range) override;

    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter*, const DocPrintOptions*) override { return 0; }
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }
    // "PrintSetup".
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    TOKkey* GetKkeyEncoder() const;
    // The model's key-panel painter; null without one.
    TerminalPainter* GetPainter() const;

    DKeyContainer* GetKeys() const { return m_keys; }
    DLEDContainer* GetLEDs() const { return m_leds; }
    DTextStripContainer* GetTextStrips() const { return m_strips; }

    StationField m_Station;
    LEDAckField m_LEDAck;
    IOEnableField m_IOEnable;
    IODimField m_IODim;
    NumFKeysField m_NumFKeys;
    NumLEDsField m_NumLEDs;

private:
    // Three new empty lists in place of the old ones.
    void ReplaceLists();

    DKeyContainer* m_keys = nullptr;
    DLEDContainer* m_leds = nullptr;
    DTextStripContainer* m_strips = nullptr;
    KeptSections m_kept;
};

class DKkeyContainer : public DContainer {
    DECLARE_SERIAL(DKkeyContainer)
public:
    static constexpr int KIND = kKindKkeyContainer;

    DKkeyContainer() = default;

    int GetTypeId() const override { return KIND; }
    int AcceptsType(int kind) const override { return kind == kKindKkey; }
    DBase* CreateSameType() const override { return new DKkeyContainer; }
    int IsEqual(const DBase* other) override;
    // Every panel in one "KE" message, each after a start mark; nothing
    // for an empty list. 0 without a key-panel encoder.
    int Download(TransferMessage* message) override;
    // A received record: frame 0 is a new panel, frames 1 and 2 the keys
    // and LEDs of the panel received last. Keys or LEDs before any panel
    // have nowhere to go and are passed over.
    int Upload(TransferMessage* message) override;
    // A double separator and the key-panel network's name, each panel, then
    // each panel's text strips.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    // The first panel of the station; null when there is none.
    DKkey* FindByStation(int station) const;
    // Appends a copy of the panel; null (and no copy kept) when refused.
    DKkey* AddCopy(const DKkey& panel);
    // The panel of the station copies the given one; null when none.
    DKkey* UpdateFromCopy(int station, const DKkey& panel);
    // A copy of the panel before the panel of the station, or at the end;
    // null when refused.
    DKkey* InsertCopy(int station, const DKkey& panel);
    // Deletes the panel of the station; 0 when there is none.
    int DeleteByStation(int station);

private:
    // The panel an upload appended last.
    DKkey* m_uploading = nullptr;
};
