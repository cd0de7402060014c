#pragma once
// The base of every object placed in a block (text-block objects and
// graphic objects). It has no fields of its own.

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"

class DMultiLangString;

// The identity of a kind edited in a property sheet, in its class: the
// kind's number, its sheet, and a new object of the same kind.
#define DECLARE_SHEET_KIND(Class, Kind, Sheet)                                                                         \
    int GetTypeId() const override { return Kind; }                                                                    \
    int EditProperties(int page) override { return EditInSheet(Sheet, page); }                                         \
    DBase* CreateSameType() const override { return new Class; }

// A kind that its encoder on the current model answers for: the sheet kind,
// and the checks every such kind gives (whether the model has the kind, the
// encoder's check of the object, the fields the model lacks set back, the
// print-out of its contents).
#define DECLARE_ENCODED_KIND(Class, Kind, Sheet)                                                                       \
    DECLARE_SHEET_KIND(Class, Kind, Sheet)                                                                             \
    int IsSupportedByTerminal() const override;                                                                        \
    int Verify(void* context) override;                                                                                \
    int RemoveUnsupported(int apply) override;                                                                         \
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

class DBlockObject : public DBase {
    DECLARE_DYNAMIC(DBlockObject)
public:
    DBlockObject() = default;

    void Serialize(CArchive& ar) override { DBase::Serialize(ar); }
    // One object's print-out is kept together: when it ran over a page
    // break it is printed again from the top of a new page.
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    // Kinds whose shown length depends on project settings recompute it.
    virtual void UpdateSize() {}
    // The type's display name, then " IO: " and every non-empty I/O
    // address in display form (own class level first, then the bases).
    virtual CString GetToolTipText();

    // Runs the kind's property sheet on this object from a page; after a
    // sheet opened at page 0 the owner takes the change of the object's
    // terminal size. 1 when the user ended it with OK.
    int EditInSheet(const char* sheet, int page);

    DBlockObject& operator=(const DBlockObject& other)
    {
        DBase::CopyFrom(&other);
        return *this;
    }
    bool operator==(const DBlockObject& other) const { return IsSameType(&other) != 0; }

    // Calls visit with each field of the kind (FieldKind), as a Field, over
    // every class level, the object's own first.
    template <class Field, class Visit>
    void ForEachFieldOfKind(int kind, Visit visit)
    {
        for (short level = 0;; ++level) {
            FieldEnumerator e = GetFieldEnumerator(level);
            if (!e)
                return;
            FieldRef ref;
            for (int i = 0; e(this, i, ref); ++i)
                if (ref.field->IsKind(kind))
                    visit(*static_cast<Field*>(ref.field));
        }
    }

    // "10+0.5*X": the offset with "+" when it is not 0, then the gain with
    // "*X" when it is not 0.
    static CString FormatOffsetGain(double offset, double gain);
    // "0[    off] 1[     on]".
    static CString FormatOnOffTexts(const char* textFor1, const char* textFor0);
    // The same of two multi-language texts as the print-out shows them
    // (CPrintFormatter::PrintedText).
    static CStringW FormatOnOffTexts(const DMultiLangString& textFor1, const DMultiLangString& textFor0);
};

// The field level of a concrete object kind: the base's part first, then
// the kind's fields; a copy recomputes the object's terminal size.
#define IMPLEMENT_OBJECT_KIND_LEVEL(cls, base)                                                                         \
    void cls::CopyFrom(const DBase* source)                                                                            \
    {                                                                                                                  \
        if (!source || source == this)                                                                                 \
            return;                                                                                                    \
        base::CopyFrom(source);                                                                                        \
        DBase::CopyFieldsWith(this, source, &cls::EnumFields);                                                         \
        ComputeSize();                                                                                                 \
    }                                                                                                                  \
    IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(cls, base)
