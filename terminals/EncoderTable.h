#pragma once
// Which encoder class a terminal model hands out for each encoder family,
// kept as data. A model class's table starts from its base class's table and
// names only the families in which the class differs: the encoder class it
// creates there, none, or a chooser that picks the class when the family is
// first asked for. The Terminal accessors create the named class on first
// request and keep it (see Terminal::ProvideEncoder).

#include "terminals/Terminal.h"

#include <array>
#include <initializer_list>
#include <span>

// Picks the encoder class of a family at its first request (a program
// setting may decide); null gives no encoder.
using EncoderClassChooser = const char* (*)(const Terminal& terminal);

// The row value of a family the model does not support.
struct NoEncoder {};
inline constexpr NoEncoder kNoEncoder{};

class EncoderTable {
public:
    // The slots of a table: the encoder families (Terminal::EncoderSlot) and
    // the field checker of the security level.
    enum { SECURITY_LEVEL_FIELD = Terminal::ENC_COUNT, SLOT_COUNT };

    struct Row {
        Row(int s, const char* name) : slot(s), className(name) {}
        Row(int s, NoEncoder) : slot(s) {}
        Row(int s, EncoderClassChooser chooser) : slot(s), choose(chooser) {}

        int slot;
        const char* className = nullptr; // text of static lifetime
        EncoderClassChooser choose = nullptr;
    };

    // A table that names nothing.
    EncoderTable() = default;
    // The base table with the rows applied in order (a later row of a slot
    // wins).
    EncoderTable(const EncoderTable& base, std::initializer_list<Row> rows);
    EncoderTable(const EncoderTable& base, std::span<const Row> rows);

    // Applies one row; a slot outside the table is ignored.
    void Apply(const Row& row);

    // The encoder class of a slot for a terminal; null when the table names
    // none (or the chooser picks none).
    const char* ClassOf(int slot, const Terminal& terminal) const;
    // The slot names no class and has no chooser: it never gives an encoder.
    bool NamesNone(int slot) const;

private:
    struct Entry {
        const char* className = nullptr;
        EncoderClassChooser choose = nullptr;
    };
    std::array<Entry, SLOT_COUNT> m_entries{};
};
