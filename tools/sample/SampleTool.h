#pragma once
// What a tool that writes a project file with the program's own classes
// does around the project it builds: settings of its own in a temporary
// folder, the widget layer offscreen, the questions answered as it says,
// the drivers from the folder it is given; at the end the project written
// and the settings folder removed.

#include "drivers/DriverManager.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Registry.h"
#include "platform/ui/MessageLoop.h"
#include "project/DProject.h"
#include "project/Globals.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class SampleTool {
public:
    SampleTool(const char* name, const char* driverFolder, MessageBoxHandler answers) : name_(name)
    {
        namespace fs = std::filesystem;
        settings_ = (fs::temp_directory_path() / ("pnf-" + name_ + "-XXXXXX")).string();
        if (!mkdtemp(settings_.data())) {
            settings_.clear();
            return;
        }
        setenv("PNF_CONFIG_HOME", settings_.c_str(), 1);
        setenv("PNF_SYSTEM_CONFIG_DIR", settings_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        InitWidgetLayer();
        SetMessageBoxHandler(std::move(answers));
        CRegKey key;
        key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath());
        key.SetStringValue("Dir", fs::absolute(driverFolder).c_str());
        InvalidateDriverCache();
    }
    ~SampleTool()
    {
        std::error_code ec;
        if (!settings_.empty())
            std::filesystem::remove_all(settings_, ec);
    }
    SampleTool(const SampleTool&) = delete;
    SampleTool& operator=(const SampleTool&) = delete;

    bool Ready() const { return !settings_.empty(); }

    // The project written to the path: the tool's exit status.
    int Save(DProject& project, const char* path) const
    {
        const int saved = project.SaveToFile(path);
        SetCurrentProject(nullptr);
        if (saved != PROJECT_SAVED) {
            std::fprintf(stderr, "%s: %s was not written\n", name_.c_str(), path);
            return 1;
        }
        return 0;
    }

private:
    std::string name_;
    std::string settings_;
};
