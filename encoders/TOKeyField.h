#pragma once
// The key-field encoder: the labels a block shows beside the keys of the
// model's key-field set, one or two rows of them. The block header carries
// the field's record; a model without a key-field set sends no fields.

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class DKeyField;
class DMultiLangString;

class TOKeyField : public TObject {
public:
    static constexpr int kKind = kKindKeyField;
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // 2, the cost of each label that is not empty and 2 more on models
    // with object functions; 0 without a field.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "KF"; }

    // ----- fields the model has
    virtual int SupportsLower() { return 1; }
    virtual int SupportsUpper() { return 1; }
    virtual int SupportsSize() { return 1; }
    virtual int SupportsShowEmpty() { return 1; }

    // ----- checks: the size, then the upper labels, then the lower ones;
    // the first failure with its field.
    virtual int Verify(DKeyField* field, DDataField*& out);
    virtual int ValidateLower(const DDataField&) { return 0; }
    virtual int ValidateUpper(const DDataField&) { return 0; }
    virtual int ValidateSize(const DDataField&) { return 0; }

    // One row, empty labels not shown.
    virtual void ResetDefaults(DKeyField* field);
    // The number of rows, then per key of the set its lower and its upper
    // label; an empty label goes out as " " where empty labels are shown.
    virtual int WriteFields(TransferMessage* message, DKeyField* field);
    // The fields in that order; an empty field keeps the value, " " is an
    // empty label.
    virtual int ReadFields(TransferMessage* message, DKeyField* field);
    // What a label costs in the terminal's memory, and its longest text.
    virtual int GetTextCost() { return 6; }
    // The labels of the keys: the lower ones in the first row, with two
    // rows the upper ones in the second; an empty label only where empty
    // labels are shown.
    virtual void DrawKeyTexts(DKeyField* field);

protected:
    // The keys of the model's key-field set that have labels: at most the
    // field's ten; 0 without a set.
    int GetLabelledKeyCount() const;
};

// The key field of the small text terminals: empty labels are never shown.
class TOKeyField_K200 : public TOKeyField {
public:
    using TOKeyField::TOKeyField;
    int SupportsShowEmpty() override { return 0; }
};

class TOKeyField_K100 : public TOKeyField_K200 {
public:
    using TOKeyField_K200::TOKeyField_K200;
    int GetTextCost() override { return 5; }
};

// The key-field encoder of the current terminal; null without one.
TOKeyField* GetCurrentKeyFieldEncoder();
