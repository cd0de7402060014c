#pragma once
// The check of one field by an encoder's table of checks: each row names
// the fields it is for (their class, and their keyword where the class
// alone does not tell them apart) and the encoder's check of such a field.
// The first row the field matches answers; a field no row matches (or no
// field) gives 0, as a field the encoder does not check.
//
//     int TOSetupDataBuffert::CheckField(const DDataField* candidate)
//     {
//         return FieldChecks(this, candidate)
//             .For("IOControl", &TOSetupDataBuffert::CheckIOControl) // a DIOValue
//             .For("IORead", &TOSetupDataBuffert::CheckIORead)
//             .For(&TOSetupDataBuffert::CheckSize);                  // any DFSize
//     }
//
// A check is a member of the encoder, or anything callable, that takes the
// field; the row's class is the class the check takes unless the row names
// a narrower one.

#include "docmodel/DDataField.h"
#include "encoders/TObject.h"

#include <type_traits>

// The class of field a check takes.
template <class Check>
struct FieldCheckTakes : FieldCheckTakes<decltype(&Check::operator())> {
};
template <class Owner, class Field>
struct FieldCheckTakes<int (Owner::*)(const Field&)> {
    using type = Field;
};
template <class Owner, class Field>
struct FieldCheckTakes<int (Owner::*)(const Field&) const> {
    using type = Field;
};

// The class of a row: the one it names, else the one its check takes.
template <class Field, class Check>
struct FieldCheckRow {
    using type = Field;
};
template <class Check>
struct FieldCheckRow<void, Check> : FieldCheckTakes<Check> {
};

template <class Encoder>
class FieldChecks {
public:
    FieldChecks(Encoder* encoder, const DDataField* field) : m_encoder(encoder), m_field(field) {}

    // A row for the fields of the keyword.
    template <class Field = void, class Check>
    FieldChecks& For(const char* keyword, Check check)
    {
        return m_answered || !IsFieldKeyword(m_field, keyword) ? *this : Run<Field>(check);
    }
    // A row for every field of its class.
    template <class Field = void, class Check>
    FieldChecks& For(Check check)
    {
        return m_answered ? *this : Run<Field>(check);
    }

    // The code of the matching row's check; 0 when none matched.
    operator int() const { return m_code; }

private:
    template <class Field, class Check>
    FieldChecks& Run(Check check)
    {
        const auto* field = dynamic_cast<const typename FieldCheckRow<Field, Check>::type*>(m_field);
        if (!field)
            return *this;
        m_answered = true;
        if constexpr (std::is_member_function_pointer_v<Check>)
            m_code = (m_encoder->*check)(*field);
        else
            m_code = check(*field);
        return *this;
    }

    Encoder* m_encoder;
    const DDataField* m_field;
    bool m_answered = false;
    int m_code = 0;
};
