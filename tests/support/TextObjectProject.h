#pragma once
// A project for the tests of the text-block dynamic objects: the test
// driver in slot 1 (its "D" registers are word addresses, its "M" bits bit
// addresses) and the project tests' model (a text display of 40 × 8 cells
// and the base encoders of the text objects) with a few choices. The
// options are read when the project makes its terminal.

#include "tests/support/TestProject.h"

#include <memory>

class DBase;
class DProject;
class DTextLibraryTable;

struct TextObjectTerminalOptions {
    // A touch-key encoder: "Man" does not apply.
    bool touchKeys = false;
    // A multi-language setup encoder: message objects up to 150 cells.
    bool multiLanguage = false;
    // The multiple choice's security level applies (the choice is
    // selected by one value).
    bool valueChoice = false;
    // Clock settings in the project's setup with these formats (none when
    // null).
    const char* dateFormat = nullptr;
    const char* timeFormat = nullptr;
    // System signals in the project's setup: whether "IOLibraryIndex"
    // applies, and its address.
    bool systemSignals = false;
    bool libraryIndexApplies = true;
    const char* libraryIndex = "";
    // An alarm encoder with texts of this many characters (none when 0)
    // that takes analog numerics and digital texts in them, uses every
    // field but mail, and with conditions the comparison of an analog
    // signal.
    int alarmTextLength = 0;
    bool alarmConditions = false;
    // The class name of the multi-language encoder (a test encoder when
    // null).
    const char* multiLanguageEncoder = nullptr;
    // The class name of the country-settings encoder (none when null).
    const char* countryEncoder = nullptr;
};

class TextObjectTerminal : public ProjectTestTerminal {
public:
    using Options = TextObjectTerminalOptions;
    static inline Options options;

    TextObjectTerminal();

    // The older I/O application codes reach the model.
    void SetIOType(DIOValue& io, int code) override;
    static inline int lastIOType = -1;
};

// A stand-in of the setup's clock settings with the two format texts that
// date and time objects read (kind 74).
DBase* MakeClockSettingsStandIn(const char* dateFormat, const char* timeFormat);

// The project, current for the lifetime of this object.
class TextObjectProject {
public:
    explicit TextObjectProject(TextObjectTerminal::Options options = {});
    ~TextObjectProject();
    TextObjectProject(const TextObjectProject&) = delete;
    TextObjectProject& operator=(const TextObjectProject&) = delete;

    DProject* Get() const { return m_project.get(); }
    // The clock settings' format texts, as the clock dialog changes them.
    void SetDateFormat(const char* format);
    // A message-library table of that number holding the texts (numbered
    // from 1).
    DTextLibraryTable* AddLibraryTable(unsigned number, std::initializer_list<const char*> texts);

private:
    TestProjectEnvironment m_env;
    std::unique_ptr<DProject> m_project;
};
