#pragma once
// A project for the tests of alarm groups, alarm lists and alarm banners:
// the graphic test terminal (320 x 240, the test driver's "M" bits are
// digital, its "D" registers analog) with an alarm encoder that uses group
// names, an alarm group encoder of a chosen capacity, an alarm banner
// encoder of the base form or of the form with group, frame and background,
// and alarm settings with a list length. The encoders send nothing; the
// group encoder reads a received group's name from the record's first
// field. The options are read when the project makes its terminal.

#include "tests/support/GraphicTerminal.h"

#include <memory>

struct AlarmTerminalOptions {
    // The most groups of the alarm group encoder; 0: the model has no
    // alarm groups.
    int groups = 16;
    bool color = true;
    // 0 no banner, 1 the base banner, 2 the banner with a group, a frame
    // and a background.
    int banner = 1;
    // The alarm settings' "ListLength"; negative: no alarm settings.
    int listLength = 5;
};

class AlarmTerminal : public GraphicTerminal {
public:
    using Options = AlarmTerminalOptions;
    static inline Options options;

    AlarmTerminal();
    // A model object with other options, for a terminal change.
    static std::unique_ptr<AlarmTerminal> Make(const Options& options);
};

// The project, current for the lifetime of this object.
class AlarmProject {
public:
    explicit AlarmProject(AlarmTerminal::Options options = {});
    ~AlarmProject();
    AlarmProject(const AlarmProject&) = delete;
    AlarmProject& operator=(const AlarmProject&) = delete;

    DProject* Get() const { return m_project.get(); }

private:
    TestProjectEnvironment m_env;
    std::unique_ptr<DProject> m_project;
};
