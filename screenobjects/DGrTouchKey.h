#pragma once
// The touch key of graphic blocks: a button on a touch-screen terminal that
// does what a function key does (switch a controller bit or word, jump to a
// block, log in, run a macro ...). It shows a background, an optional
// symbol and up to five text lines. Its actions carry the keywords of the
// function keys' actions but a numbering of their own. On a terminal with
// key boxes and without touch keys it turns into a one-position key box.
// Defaults, the fields the model has and the checks come from the current
// terminal's touch-key encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/AskedChoice.h"
#include "screenobjects/DGrBases.h"
#include "strings/keysandsymbols.h"

// The actions of a touch key (its Type).
struct TouchKeyAction {
    enum : int {
        IO = 1,
        Return = 2,
        PageUp = 3,
        PageDown = 4,
        AlarmAck = 5,
        AlarmList = 6,
        Info = 7,
        Main = 8,
        Increment = 9,
        Decrement = 10,
        BlockJump = 11,
        Login = 12,
        Logout = 13,
        LogSet = 14,
        RecRead = 15,
        RecWrite = 16,
        RecDelete = 17,
        ZoomUp = 18,
        ZoomDown = 19,
        Enter = 20,
        Diag = 21,
        AlarmInfo = 22,
        RecToCard = 23,
        RecFromCard = 24,
        RecDeleteCard = 25,
        ProjToCard = 26,
        ProjFromCard = 27,
        ProjDeleteCard = 28,
        Connect = 29,
        Disconnect = 30,
        RecAppend = 31,
        Macro = 32,
        RecCD = 33,
        RecMD = 34,
        RecDD = 35,
    };
    // The 35 actions in the order of every choice list, with the keywords
    // and display texts of the function keys' actions.
    static const EnumArray& GetArray();
};

// How an I/O touch key acts on its address (its IOEvent). "On" and "Off"
// are read as Set and Reset; Set and Reset are written.
struct TouchKeyType {
    enum : int { Momentary = 1, Toggle, Set, Reset, Grouped, SetAnalog, IncAnalog, DecAnalog, InpAnalog };
    static const EnumArray& GetArray();
    // Grouped and the three analog steps carry an EventValue.
    static bool TakesEventValue(int type) { return type >= Grouped && type <= DecAnalog; }
};

class DGrTouchKey : public DGrDynFreeSize {
    DECLARE_SERIAL(DGrTouchKey)
    DECLARE_FIELD_LEVEL(DGrTouchKey, DGrDynFreeSize)
public:
    static constexpr int kTextLines = 5;
    enum ButtonType : int { Circular = 1, Rectangular = 2, Invisible = 3 };

    // The fields that ask the model's encoder; their rows are in DGrTouchKey.cpp.

    // A line of the label.
    ASKED_TYPE(Text, DFMultiLangText);
    // The action, of the key's own choices.
    ASKED_CHOICE(Type, DFType, "", TouchKeyAction::GetArray, TouchKeyAction::IO);
    ASKED_TYPE(BgColor, DFBgColor);
    // The key's shapes, ready for display.
    static const EnumArray& ButtonTypes();
    ASKED_CHOICE(ButtonType, DEnumerated, "ButtonType", ButtonTypes, Rectangular);
    ASKED_CHOICE(IOEventType, DEnumerated, "IOEvent", TouchKeyType::GetArray, TouchKeyType::Momentary);
    ASKED_MEMBER(Symbol, DFSymbol);
    ASKED_MEMBER(SymbolPosition, DFPlacement, "SymbolPosition");
    ASKED_MEMBER(TextPosition, DFPlacement, "TextPosition");
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    ASKED_MEMBER(Font, DFFont);
    // Only one of the three by Type: IO for I/O, BlockNo for a block jump,
    // Value for a macro.
    ASKED_MEMBER(IO, DIOValue);
    ASKED_MEMBER(BlockNo, DFBlockNo);
    // The macro number of the Macro action.
    ASKED_MEMBER(Value, DUnsigned, "Value");
    ASKED_MEMBER(EventValue, DString, "EventValue");
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);

    DGrTouchKey();

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check and the check result.
    // PrintContents: the kind's name, then a line per field that has a value.
    DECLARE_ENCODED_KIND(DGrTouchKey, kKindGrTouchKey, "DiaGrTouchKey")
    // On a terminal with key boxes and without touch keys a touch key in a
    // block or group leaves a one-position key box as its replacement.
    // A touch key the terminal lacks stays as it is when the terminal
    // names a key box encoder class that no factory makes.
    int IsUnjudgedByTerminal() const override;
    // From the holding block: a block jump, the alarm list and the main
    // block (kind 4), the block jumps of its macro (kind 2), the blocks
    // that display its address (kind 5).
    int CollectBlockRefs(BlockDiagram* diagram) override;

    // ----- graphic object operations
    // Room for the texts and the symbol (the encoder's rule).
    void SetRect(const DRect& r) override;
    void Draw() override;
    int IsStatic() const override { return 1; }
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    int GetNameId() const override { return IDS_TOUCH_KEY; }

    // The number (1 to 5) of the last text line that is not empty; 0 when
    // all are.
    int GetTextLineCount() const;
    // The longest of the five texts and of the texts that properties named
    // "TEXT0" to "TEXT4" put in them, at most the encoder's limit.
    int GetMaxTextLength() const;
    // The graphic object's own rectangle rule, for the encoder's fit.
    void StoreRect(const DRect& r) { DGrDynFreeSize::SetRect(r); }

    TextField m_Text[kTextLines];
    TypeField m_Type;
    DFSecurityLevel m_SecurityLevel;
    BgColorField m_BgColor;
    ButtonTypeField m_ButtonType;
    IOEventTypeField m_IOEvent;
};
