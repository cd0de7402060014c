#pragma once
// The root of every terminal-object and setup encoder: a stateless service
// object that holds only its terminal model. The model creates one encoder
// per family on first request, keeps it and deletes it when it is destroyed.

class DBase;
class DDataField;
class Terminal;
class TransferMessage;

class TObject {
public:
    explicit TObject(Terminal* terminal) : m_pTerminal(terminal) {}
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // Appends the object's fields to the current message: 1 when every field
    // was appended, 0 when one did not fit.
    virtual int Write(TransferMessage* message, DBase* object) = 0;
    // Reads the object's fields back from a received record.
    virtual int Read(TransferMessage* message, DBase* object) = 0;
    virtual int DefaultFalseQuery(const DBase* /*object*/) { return 0; }
    // Whether the model uses a document field; 1 unless a family says otherwise.
    virtual int IsFieldApplicable(const DDataField* /*field*/) { return 1; }
    // The object's size in the terminal's project memory.
    virtual int GetSize(const DBase* /*object*/) { return 0; }
    // The record code of an object; families with two codes for one kind
    // override it.
    virtual const char* GetRecordCodeOf(const DBase* /*object*/) { return GetRecordCode(); }
    virtual const char* GetRecordCode() { return "??"; }

    Terminal* GetTerminal() const { return m_pTerminal; }

private:
    Terminal* m_pTerminal;
};

// A field checker that a terminal model hands out (the security-level check).
class TField {
public:
    explicit TField(Terminal* terminal) : m_pTerminal(terminal) {}
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    virtual int DefaultFalseQuery(const DDataField* /*field*/) { return 0; }

    Terminal* GetTerminal() const { return m_pTerminal; }

private:
    Terminal* m_pTerminal;
};
