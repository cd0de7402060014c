#pragma once
// The terminal's own settings (clock, country, alarms, ports, cards ...) are
// setup objects: document objects that hold values only. Whether the current
// model has a setting, its default and the values it takes are answered by
// the model's setup encoder for the object's kind.
//
// A setup class derives from DSetupObject, declares its fields as a field
// level, builds them with the hooks they need, and takes the current
// model's defaults once it is complete:
//
//   class DSetupClock : public DSetupObject {
//       DECLARE_SERIAL(DSetupClock)
//       DECLARE_FIELD_LEVEL(DSetupClock, DSetupObject)
//   public:
//       static constexpr int KIND = kKindSetupClock;
//       struct IntervalField : DSetupField<IntervalField, DUnsigned, KIND, SETUP_SUPPORT | SETUP_VALUE> {
//           const char* GetKeyword() const override { return "Interval"; }
//       };
//       DSetupClock() { ApplyDefaultsOfKind(KIND); }
//       int GetTypeId() const override { return KIND; }
//       IntervalField m_Interval;
//   };
//
// DSetupObject gives every setup class the rest of its standard behaviour:
// reset to the model's defaults, support by the encoder, the encoder's check
// logged for a project check, adaptation to another model, and a print-out
// kept on one page.

#include "docmodel/DBase.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TOSetupObject.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// The current terminal's setup encoder of a kind; null without a terminal,
// when the model lacks the setting, or when its encoder is no setup encoder.
// The disk (77) and no-protocol (95) encoders come from accessors of their
// own.
TOSetupObject* GetSetupEncoderOfKind(int kind);
// Whether the current model names an encoder class of the kind that no
// factory makes (none of the program's models does; the tests' stand-in
// models do, to keep every setting as read). Nothing can judge those
// settings then: their fields count as supported, so what a file held is
// written back as read, and no adaptation resets them.
bool IsSetupKindUnjudged(int kind);

// Which questions a field of a setup class asks its encoder.
enum SetupFieldHooks : unsigned {
    // Does the model have the setting? A field without it is not written,
    // compared or printed, and is reset after a change of model. A model
    // whose encoder class of the kind no factory makes keeps the field.
    SETUP_SUPPORT = 0x1,
    // Is a value accepted? The candidate, in a temporary field of the same
    // class, goes to the encoder's check; the code goes through
    // SetErrorCode. Without an encoder no value is accepted.
    SETUP_VALUE = 0x2,
    // The longest text (text fields, DSetupTextField).
    SETUP_LENGTH = 0x4,
};

// A field of a setup class of the given kind: Self is the field class
// itself (the candidate of a value check is one of it), Base its field type.
template <class Self, class Base, int Kind, unsigned Hooks = SETUP_SUPPORT>
struct DSetupField : Base {
    int IsSupportedByTerminal() const override
    {
        if constexpr ((Hooks & SETUP_SUPPORT) != 0) {
            if (TOSetupObject* encoder = GetSetupEncoderOfKind(Kind))
                return encoder->IsFieldApplicable(this) ? 1 : 0;
            return IsSetupKindUnjudged(Kind) ? 1 : 0;
        } else {
            return Base::IsSupportedByTerminal();
        }
    }
    int IsValidText(const char* text) const override
    {
        if (!Base::IsValidText(text))
            return 0;
        if constexpr ((Hooks & SETUP_VALUE) != 0) {
            Self candidate;
            candidate.FromString(text);
            return checked(candidate);
        } else {
            return 1;
        }
    }
    int IsValid() const override
    {
        if (!Base::IsValid())
            return 0;
        if constexpr ((Hooks & SETUP_VALUE) != 0)
            return checked(*this);
        else
            return 1;
    }

private:
    static int checked(const DDataField& candidate)
    {
        if (TOSetupObject* encoder = GetSetupEncoderOfKind(Kind))
            return SetErrorCode(encoder->CheckField(&candidate));
        return IsSetupKindUnjudged(Kind) ? 1 : 0;
    }
};

// A text field of a setup class whose longest text the encoder may give.
template <class Self, class Base, int Kind, unsigned Hooks = SETUP_SUPPORT | SETUP_LENGTH>
struct DSetupTextField : DSetupField<Self, Base, Kind, Hooks> {
    int GetMaxLength() const override
    {
        if constexpr ((Hooks & SETUP_LENGTH) != 0) {
            TOSetupObject* encoder = GetSetupEncoderOfKind(Kind);
            return encoder ? encoder->GetMaxLength(this) : Base::GetMaxLength();
        } else {
            return Base::GetMaxLength();
        }
    }
};

class DSetupObject : public DBase {
    DECLARE_DYNAMIC(DSetupObject)
public:
    // The current terminal's encoder of this object's kind, asked at every
    // use and never kept.
    TOSetupObject* GetSetupEncoder() const { return GetSetupEncoderOfKind(GetTypeId()); }
    // The model's defaults, through the encoder; nothing without one.
    void ApplyTerminalDefaults() { ApplyDefaultsOfKind(GetTypeId()); }

    // The base part, then the model's defaults.
    void Reset() override;
    // The model has the setting: its encoder exists (or its class is one
    // no factory makes).
    int IsSupportedByTerminal() const override { return GetSetupEncoder() || IsSetupKindUnjudged(GetTypeId()) ? 1 : 0; }
    // The encoder's check of the whole object, through SetErrorCode, then
    // LogCheckResult (a finding during a project check). Invalid without
    // an encoder; valid when the encoder's class is one no factory makes.
    int Verify(void* context) override;
    // After a change of model, every own field the new model lacks is set
    // back to a new object's value; nothing changes while the model's
    // encoder class of the kind is one no factory makes. Answers 0.
    int RemoveUnsupported(int remove) override;
    // The project file: the key lines of the section that no field of the
    // current model writes (a setting the model lacks, a key this program
    // does not know, a line without a key) are kept as read and written
    // back after the fields (KeptLines), so that loading and saving loses
    // none of them.
    int ReadText(TextArchive& ar) override;
    int WriteText(TextArchive& ar) override;
    // A setup section is not split across pages.
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    // The field the last Verify found at fault; null when none.
    DDataField* GetOffendingField() const { return m_offending; }

protected:
    DSetupObject() = default;
    // For the constructors: the defaults of the encoder of that kind, with
    // no virtual call.
    void ApplyDefaultsOfKind(int kind);

    DDataField* m_offending = nullptr;

private:
    // The keys the fields of the current model write.
    std::set<std::string> WrittenKeys();
};
