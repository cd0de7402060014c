#pragma once
// A test encoder that knows the class name it was created under, answers a
// record code, and counts live instances, so that tests see which encoder
// class a model asked for and that the model deletes each one exactly once.

#include "encoders/TObject.h"

#include <string>

class TestEncoder : public TObject {
public:
    TestEncoder(Terminal* terminal, std::string className, std::string recordCode);
    ~TestEncoder() override;

    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    const char* GetRecordCode() override { return m_recordCode.c_str(); }

    const std::string& GetClassName() const { return m_className; }

    static int LiveCount();
    static int CreatedCount();

private:
    std::string m_className;
    std::string m_recordCode;
};

// Registers a TestEncoder factory under each class name; the encoder
// answers the given record code (the class name's first two letters after
// "TO" when none is given).
void RegisterTestEncoder(const char* className, const char* recordCode = nullptr);
// Every encoder class that no factory makes is made as a test encoder of
// that name, so a test sees which class a model names (until the next
// process-state reset).
void MakeUnknownEncodersAsTestEncoders();
