#pragma once
// The encoder base of the text-block objects. A record of a text object
// carries the object's row and column where the model sends them; the
// family's record writer and reader get them as arguments.

#include "docmodel/ErrorRecord.h"
#include "encoders/TObject.h"

class DMultiLangString;

class TOTxObject : public TObject {
public:
    using TObject::TObject;

    // The record through WriteAt with the object's row and column.
    int Write(TransferMessage* message, DBase* object) override;
    // The record through ReadAt; when it succeeds the object takes the row
    // and column it gave (a record without them keeps the object's own).
    int Read(TransferMessage* message, DBase* object) override;

    virtual int WriteAt(TransferMessage* message, DBase* object, unsigned row, unsigned col)
    {
        return WriteFields(message, object, row, col);
    }
    virtual int ReadAt(TransferMessage* message, DBase* object, unsigned& row, unsigned& col)
    {
        return ReadFields(message, object, row, col);
    }

    // The record's fields (the record code and the record end are the
    // caller's); 0 when one did not fit.
    virtual int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) = 0;
    virtual int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) = 0;

protected:
    // The model has touch keys (a touch-key encoder): "Man" does not apply
    // there.
    int HasTouchKeys() const;
    // The text grid of the model's display; 0 without a display.
    int GetTextColumns() const;
    int GetTextRows() const;
    // A shown text: 1015 when longer than maxLength (in text-library mode
    // the entry's longest language), else 1043 when a character is below
    // 32, else 0.
    static int CheckShownText(const DMultiLangString& text, int maxLength);
};

// The encoder of an object kind on the current terminal when it is of the
// family E; null otherwise.
TObject* GetCurrentEncoder(int kind);
template <class E>
E* GetCurrentEncoderOf(int kind)
{
    return dynamic_cast<E*>(GetCurrentEncoder(kind));
}

// A check's answer as the validity of a value: 0 and 1001 pass and the
// code goes to the error record. Without the encoder nothing is valid.
template <class E, class Check>
int AcceptedBy(E* encoder, Check check)
{
    return encoder ? SetErrorCode(check(encoder)) : 0;
}
