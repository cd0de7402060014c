#pragma once
// The terminal model registry: model names to ids and back, and the Terminal
// object of a model id. Ten enable flags hide some models: a hidden model is
// neither found by name nor created. The application sets the flags once at
// start-up; they are all 0 before that.

#include "platform/base/CString.h"

#include <memory>

class Terminal;

using TerminalCreateFn = std::unique_ptr<Terminal> (*)();

class TerminalRegistry {
public:
    enum { FLAG_COUNT = 10, DEFAULT_ID = 16 };

    // The id of the first entry named so (any letter case) whose id is not
    // hidden; 0 when there is none.
    static int FindIdByName(const char* name);
    // The name of the first entry with that id; a hidden or unknown id is
    // answered with the name of id 16.
    static CString GetNameById(int id);
    // A new Terminal of the model class of the id; null for a hidden id, an
    // id that names no class, or a class the program does not have.
    static std::unique_ptr<Terminal> CreateTerminal(int id);
    static std::unique_ptr<Terminal> CreateTerminalByName(const char* name);

    // The model class that CreateTerminal makes for an id; null when the id
    // names none.
    static const char* GetClassNameById(int id);

    // Flags 1 to 10; other numbers are ignored (and read as 0).
    static void SetEnableFlag(int flag, int value);
    static int GetEnableFlag(int flag);
    // Sets the flags from the hidden-model switches of the settings (section
    // "General": "K700_120z", "K150_400", "K150ET_410", "K600T", "ZRB12E",
    // "K910WEMO", "TALVEN30_420", "TALVEN71", "RW-90/4", "RW-12" for flags 1
    // to 10; a flag is set when its entry reads exactly "Yes").
    static void LoadEnableFlags();

    // Whether an id is hidden by its flag for finding by name / for creating
    // (id 74 is hidden only for creating).
    static bool IsHiddenForFind(int id);
    static bool IsHiddenForCreate(int id);

    // Puts a factory in place of the built-in one of a model class (named
    // as the class, for example "VOXK700_100"); registering a name again
    // replaces its factory, a null factory makes the class create nothing.
    static void RegisterModelClass(const char* className, TerminalCreateFn create);
};

// The text of a hidden-model switch: the entry of the application profile's
// section "General" ("" when absent).
CString ReadHiddenModelSwitch(const char* entry);
