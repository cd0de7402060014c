#pragma once
// What the K-series forms of the graphic text objects share. The K700
// forms of the digital text, multiple choice, jump and ASCII objects
// share their two colours: the background and the text colour are there
// where the model has a colour display and take what its palette takes;
// the record and the preview carry them unless the form is monochrome
// (the K300 forms derive from the K700 ones); and the tail of the record
// (colours, security level, end) is written, read and sized the same way.
// From firmware 6.10 on, these forms and the message's also align their
// text to the right.

#include "docmodel/DFColor.h"
#include "encoders/TOGrBases.h"

template <class Root>
class WithKTextColors : public Root {
public:
    using Root::Root;

    int IsBgColorSupported() override { return this->ModelHasColor(); }
    int IsTextColorSupported() override { return this->ModelHasColor(); }
    int CheckBgColor(const DFColor& color) override { return this->ModelCheckColor(color); }
    int CheckTextColor(const DFColor& color) override { return this->ModelCheckColor(color); }

protected:
    // Whether the record and the preview carry the two colours (the
    // monochrome forms answer no).
    virtual bool HasColorFields() const { return true; }
    // The tail of the K record: the colours where HasColorFields, the
    // security level and the record's end.
    template <class Object>
    int WriteKTextTail(TransferMessage* message, const Object& o)
    {
        return WriteTextTail(message, o, o.m_BgColor, o.m_TextColor, o.m_SecurityLevel, HasColorFields());
    }
    template <class Object>
    void ReadKTextTail(KeepingReader& read, Object& o)
    {
        ReadTextTail(read, o, o.m_BgColor, o.m_TextColor, o.m_SecurityLevel, HasColorFields());
    }
    // What the tail of the K record (WriteTextTail) adds to the size: the
    // two colours where the model has them, the security level at
    // levelCost, and the edges with the text cells sent.
    template <class Object>
    void CountTextTail(TextSizeByDifference& size, const Object& o, const Object& fresh, int levelCost, int cells)
    {
        size.Color(IsTextColorSupported(), o.m_TextColor, fresh.m_TextColor);
        size.Color(IsBgColorSupported(), o.m_BgColor, fresh.m_BgColor);
        size.SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel, levelCost);
        size.Edges(o, fresh, cells);
    }
};

// The firmware 6.10 form of a text encoder: right alignment is allowed
// (and, where the kind's record has it, the text width travels with it).
template <class Form>
class RightAdjusted : public Form {
public:
    using Form::Form;
    int IsRightAdjustAllowed() override { return 1; }
};
