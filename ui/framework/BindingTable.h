#pragma once
// A binding list as a table. A dialog lists its bindings as rows, in
// binding order: how the field is reached from the object the dialog
// edits, which member of the dialog moves to and from the control, the
// control and what goes with it. FillBinding answers GetBinding from the
// rows, so that every dialog fills a binding the same way.
//
// A block of rows may repeat, once per element of the arrays it binds:
// for element k the rows reach element k of their arrays, and their
// control and dependent ids count up by k (or the control comes from a
// table of ids, one per element). A row's steps are plain functions; the
// templates below make the usual ones from member pointers.

#include "platform/ui/Window.h"
#include "ui/framework/DiaCtrlBinding.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFFont.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>

template <class Dialog, class Holder = Dialog>
struct BindingRow {
    // Sets the field of element k of the holder (the object the dialog
    // edits); false when the object that holds the field is absent, and
    // the list then has no binding at this index.
    bool (*fieldStep)(Holder*, int, DiaCtrlBinding&) = nullptr;
    // Sets the member of element k.
    void (*memberStep)(Dialog&, int, DiaCtrlBinding&) = nullptr;
    // The control's id (plus k), unless the control comes from a table of
    // ids or is a window the dialog holds.
    int controlId = 0;
    const int* controlIds = nullptr;
    CWnd* (*controlStep)(Dialog&, int) = nullptr;
    // Windows (by id) and item ids enabled with the control, each plus k;
    // four of each at most.
    std::array<int, 4> windowIds{};
    std::array<int, 4> itemIds{};
    int textLimit = 0;
    CharacterCheck charFilter = nullptr;
    BindingValueMap indexToValue = nullptr;
    BindingValueMap valueToIndex = nullptr;

    constexpr BindingRow windows(std::initializer_list<int> ids) const
    {
        BindingRow row = *this;
        std::size_t i = 0;
        for (int id : ids)
            row.windowIds[i++] = id;
        return row;
    }
    constexpr BindingRow items(std::initializer_list<int> ids) const
    {
        BindingRow row = *this;
        std::size_t i = 0;
        for (int id : ids)
            row.itemIds[i++] = id;
        return row;
    }
    constexpr BindingRow limit(int length) const
    {
        BindingRow row = *this;
        row.textLimit = length;
        return row;
    }
    constexpr BindingRow filter(CharacterCheck check) const
    {
        BindingRow row = *this;
        row.charFilter = check;
        return row;
    }
    constexpr BindingRow maps(BindingValueMap toValue, BindingValueMap toIndex) const
    {
        BindingRow row = *this;
        row.indexToValue = toValue;
        row.valueToIndex = toIndex;
        return row;
    }
    // The control of element k is ids[k].
    constexpr BindingRow controls(const int* ids) const
    {
        BindingRow row = *this;
        row.controlIds = ids;
        return row;
    }
    constexpr BindingRow control(CWnd* (*step)(Dialog&, int)) const
    {
        BindingRow row = *this;
        row.controlStep = step;
        return row;
    }
};

// Rows repeated count times (once for a plain list of rows).
template <class Dialog, class Holder = Dialog>
struct BindingBlock {
    std::span<const BindingRow<Dialog, Holder>> rows;
    int count = 1;
};

namespace binding_table {

template <class T>
constexpr bool isUniquePtr = false;
template <class T, class D>
constexpr bool isUniquePtr<std::unique_ptr<T, D>> = true;

// One step along a path to a field: an object, a pointer to one, an owning
// pointer, or an array (whose element k is taken; null past its end).
template <class T>
auto* follow(T& object, int k)
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_array_v<U>) {
        using Element = decltype(follow(object[0], k));
        return k >= 0 && std::size_t(k) < std::extent_v<U> ? follow(object[k], k) : Element(nullptr);
    } else if constexpr (std::is_pointer_v<U>) {
        return object;
    } else if constexpr (isUniquePtr<U>) {
        return object.get();
    } else {
        return &object;
    }
}

// The object at the end of a path of members from the holder; null where
// the path meets a null pointer.
template <auto Step, auto... Rest, class T>
auto* reach(T* object, int k)
{
    using Next = decltype(follow(std::invoke(Step, *object), k));
    if constexpr (sizeof...(Rest) == 0) {
        return object ? follow(std::invoke(Step, *object), k) : Next(nullptr);
    } else {
        using End = decltype(reach<Rest...>(Next(nullptr), k));
        return object ? reach<Rest...>(follow(std::invoke(Step, *object), k), k) : End(nullptr);
    }
}

// The field kind follows the field's type.
inline void setField(DiaCtrlBinding& b, DIOValue* f) { b.SetIOField(f); }
inline void setField(DiaCtrlBinding& b, DEnumerated* f) { b.SetEnumField(f); }
inline void setField(DiaCtrlBinding& b, DInteger* f) { b.SetFieldKind2(f); }
inline void setField(DiaCtrlBinding& b, DUnsigned* f) { b.SetUnsignedField(f); }
inline void setField(DiaCtrlBinding& b, DBoolean* f) { b.SetFieldKind4(f); }
inline void setField(DiaCtrlBinding& b, DUnsignedLong* f) { b.SetUnsignedLongField(f); }
inline void setField(DiaCtrlBinding& b, DString* f) { b.SetStringField(f); }
inline void setField(DiaCtrlBinding& b, DFFont* f) { b.SetFieldKind7(f); }
inline void setField(DiaCtrlBinding& b, DDouble* f) { b.SetDoubleField(f); }
inline void setField(DiaCtrlBinding& b, DFColor* f) { b.SetColorField(f); }
inline void setField(DiaCtrlBinding& b, DWString* f) { b.SetWideTextField(f); }
inline void setField(DiaCtrlBinding& b, DMultiLangString* f) { b.SetMultiLangField(f); }

// The member kind follows the member's type where the type tells it.
inline void setMember(DiaCtrlBinding& b, CString* m) { b.SetMemberString(m); }
inline void setMember(DiaCtrlBinding& b, CStringW* m) { b.SetMemberWideString(m); }
inline void setMember(DiaCtrlBinding& b, float* m) { b.SetMemberFloat(m); }
inline void setMember(DiaCtrlBinding& b, double* m) { b.SetMemberDouble(m); }
inline void setMember(DiaCtrlBinding& b, DFColor* m) { b.SetMemberColor(m); }

} // namespace binding_table

// ---- field steps: a path of members from the holder (the last an array
// for a repeated block)

// The field at the end of the path; no binding while the path is broken.
template <auto... Path, class Holder>
bool field(Holder* holder, int k, DiaCtrlBinding& binding)
{
    auto* f = binding_table::reach<Path...>(holder, k);
    if (!f)
        return false;
    binding_table::setField(binding, f);
    return true;
}

// The same, with the edit limited to the field's text length.
template <auto... Path, class Holder>
bool limitedField(Holder* holder, int k, DiaCtrlBinding& binding)
{
    auto* f = binding_table::reach<Path...>(holder, k);
    if (!f)
        return false;
    binding_table::setField(binding, f);
    binding.SetTextLimit(f->GetMaxLength());
    return true;
}

// The field where the path reaches one; a binding without a field where
// it does not.
template <auto... Path, class Holder>
bool fieldIfAny(Holder* holder, int k, DiaCtrlBinding& binding)
{
    if (auto* f = binding_table::reach<Path...>(holder, k))
        binding_table::setField(binding, f);
    return true;
}

// ---- member steps: a member of the dialog (an array for a repeated block)

template <auto Member, class Dialog>
void member(Dialog& dialog, int k, DiaCtrlBinding& binding)
{
    binding_table::setMember(binding, binding_table::follow(std::invoke(Member, dialog), k));
}
// Integer members: the type does not tell the kind.
template <auto Member, class Dialog>
void longMember(Dialog& dialog, int k, DiaCtrlBinding& binding)
{
    binding.SetMemberLong(binding_table::follow(std::invoke(Member, dialog), k));
}
template <auto Member, class Dialog>
void shortMember(Dialog& dialog, int k, DiaCtrlBinding& binding)
{
    binding.SetMemberShort(binding_table::follow(std::invoke(Member, dialog), k));
}
template <auto Member, class Dialog>
void ulongMember(Dialog& dialog, int k, DiaCtrlBinding& binding)
{
    binding.SetMemberULong(binding_table::follow(std::invoke(Member, dialog), k));
}
template <auto Member, class Dialog>
void ushortMember(Dialog& dialog, int k, DiaCtrlBinding& binding)
{
    binding.SetMemberUShort(binding_table::follow(std::invoke(Member, dialog), k));
}
// A text member, 16-bit while the dialog's flag (a member or a function)
// says the project uses Unicode texts.
template <auto Narrow, auto Wide, auto IsUnicode, class Dialog>
void textMember(Dialog& dialog, int k, DiaCtrlBinding& binding)
{
    if (std::invoke(IsUnicode, dialog))
        binding.SetMemberWideString(binding_table::follow(std::invoke(Wide, dialog), k));
    else
        binding.SetMemberString(binding_table::follow(std::invoke(Narrow, dialog), k));
}

// ---- control steps

// A window the dialog holds (element k of an array of them).
template <auto Control, class Dialog>
CWnd* heldControl(Dialog& dialog, int k)
{
    return binding_table::follow(std::invoke(Control, dialog), k);
}

// Fills binding number index from the blocks: page (unless null) and the
// row's field, member, control and the rest. 0 past the last row, or when
// the row's field is absent.
template <class Dialog, class Holder>
int FillBinding(std::span<const BindingBlock<Dialog, Holder>> blocks, int index, Dialog& dialog, Holder* holder,
                DiaCtrlBinding& binding, CWnd* page)
{
    binding.Init();
    if (page)
        binding.SetPage(page);
    if (index < 0)
        return 0;
    for (const BindingBlock<Dialog, Holder>& block : blocks) {
        const int size = int(block.rows.size()) * block.count;
        if (index >= size) {
            index -= size;
            continue;
        }
        const int k = index / int(block.rows.size());
        const BindingRow<Dialog, Holder>& row = block.rows[std::size_t(index) % block.rows.size()];
        if (row.fieldStep && !row.fieldStep(holder, k, binding))
            return 0;
        if (row.memberStep)
            row.memberStep(dialog, k, binding);
        if (row.controlStep)
            binding.SetControl(row.controlStep(dialog, k));
        else if (row.controlIds)
            binding.SetControl(dialog.GetDlgItem(row.controlIds[k]));
        else if (row.controlId)
            binding.SetControl(dialog.GetDlgItem(row.controlId + k));
        for (int id : row.windowIds)
            if (id)
                binding.AddDependentWindow(dialog.GetDlgItem(id + k));
        for (int id : row.itemIds)
            if (id)
                binding.AddDependentId(id + k);
        if (row.textLimit)
            binding.SetTextLimit(row.textLimit);
        if (row.charFilter)
            binding.SetCharFilter(row.charFilter);
        if (row.indexToValue)
            binding.SetIndexToValue(row.indexToValue);
        if (row.valueToIndex)
            binding.SetValueToIndex(row.valueToIndex);
        return 1;
    }
    return 0;
}

// A plain list of rows.
template <class Dialog, class Holder, std::size_t N>
int FillBinding(const BindingRow<Dialog, Holder> (&rows)[N], int index, Dialog& dialog, Holder* holder,
                DiaCtrlBinding& binding, CWnd* page)
{
    const BindingBlock<Dialog, Holder> block{rows, 1};
    return FillBinding(std::span<const BindingBlock<Dialog, Holder>>(&block, 1), index, dialog, holder, binding, page);
}

template <class Dialog, class Holder, std::size_t N>
int FillBinding(const BindingBlock<Dialog, Holder> (&blocks)[N], int index, Dialog& dialog, Holder* holder,
                DiaCtrlBinding& binding, CWnd* page)
{
    return FillBinding(std::span<const BindingBlock<Dialog, Holder>>(blocks), index, dialog, holder, binding, page);
}
