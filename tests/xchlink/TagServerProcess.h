#pragma once
// A PostgreSQL server of the process's own for the tag store: started at
// first use (initdb and pg_ctl of the newest /usr/lib/postgresql/<version>
// into a temporary folder, password authentication, 127.0.0.1 on a free
// port, as the "postgres" system user when run as root) with the roles
// tagteam, designer1 and designer2, and stopped when the process ends.
// The link's tests and the tag store's benchmark run on it.

#include <string>

class TagServerProcess {
public:
    static TagServerProcess& Get();
    ~TagServerProcess();
    TagServerProcess(const TagServerProcess&) = delete;
    TagServerProcess& operator=(const TagServerProcess&) = delete;

    // Empty when the server runs; else what is missing.
    const std::string& Error() const { return m_error; }
    int Port() const { return m_port; }

    // Runs SQL as the administrator on a database; the error or empty.
    std::string Admin(const std::string& database, const std::string& sql);

private:
    TagServerProcess();

    std::string m_bin;
    std::string m_dir;
    std::string m_as;
    std::string m_error;
    int m_port = 0;
    bool m_started = false;
};

// A port on 127.0.0.1 where nothing listens.
int UnusedTagServerPort();
