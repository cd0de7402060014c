#pragma once
// Objects for the tests of text blocks: a dynamic object of any length
// whose length can change, short makers of static text, and the layout of
// a block as one short text per object.

#include "project/DTextBlock.h"
#include "screenobjects/DTxStatic.h"

#include <string>
#include <vector>

namespace textblocktest {

// A dynamic object of a given length whose length can change.
struct Field : DTxDynamic {
    Field(unsigned n = 1, unsigned row = 0, unsigned col = 0) : DTxDynamic(row, col), length(n) {}
    int GetTypeId() const override { return 62; }
    int IsSupportedByTerminal() const override { return 1; }
    DBase* CreateSameType() const override { return new Field; }
    void CopyFrom(const DBase* source) override
    {
        DTxDynamic::CopyFrom(source);
        if (auto* f = dynamic_cast<const Field*>(source))
            length = f->length;
    }
    int IsEqual(const DBase* other) override
    {
        auto* f = dynamic_cast<const Field*>(other);
        return ReportVerifyFailure(f && f->length == length && f->GetRow() == GetRow() && f->GetCol() == GetCol());
    }
    unsigned GetLength() const override { return length; }
    void UpdateSize() override { length = next ? next : length; }
    unsigned length;
    unsigned next = 0;
};

inline DTxObject* S(const char* text, unsigned row, unsigned col) { return new DTxStaticString(text, row, col); }
inline DTxObject* C(char c, unsigned row, unsigned col) { return new DTxStaticChar(c, row, col); }
inline DTxObject* D(unsigned length, unsigned row, unsigned col) { return new Field(length, row, col); }

// "AB@0,0" for a string, "'X'@0,5" for a character, "#4@1,0" for a
// dynamic object; a line break shows as "\r".
inline std::vector<std::string> layout(DTextBlock& block)
{
    std::vector<std::string> out;
    for (DBase* b = block.First(); b; b = block.Next()) {
        auto* o = dynamic_cast<DTxObject*>(b);
        std::string text;
        if (auto* s = dynamic_cast<DTxStaticString*>(o))
            text = s->GetText().c_str();
        else if (auto* c = dynamic_cast<DTxStaticChar*>(o))
            text = std::string("'") + c->GetChar() + "'";
        else
            text = "#" + std::to_string(o->GetLength());
        for (size_t at; (at = text.find('\x0D')) != std::string::npos;)
            text.replace(at, 1, "\\r");
        out.push_back(text + "@" + std::to_string(o->GetRow()) + "," + std::to_string(o->GetCol()));
    }
    return out;
}

} // namespace textblocktest
