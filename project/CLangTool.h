#pragma once
// The language state of an open project that lives in memory only, not in
// the project file. Every project owns one. So far it answers whether the
// project's texts are Unicode texts; the language commands, the character
// sets and the export and import of language texts join it with the user
// languages of the message library.

class DProject;

class CLangTool {
public:
    explicit CLangTool(DProject* project) : m_project(project) {}
    virtual ~CLangTool() = default;
    CLangTool(const CLangTool&) = delete;
    CLangTool& operator=(const CLangTool&) = delete;

    // Whether a user language of the project is a Unicode language (text
    // blocks and alarm mail then are not possible). Found out on the first
    // question and kept.
    int IsUnicodeInUse();
    // 0: the texts use Unicode; 1: they do not; 2: not found out yet.
    void SetUnicodeInUse(int state) { m_unicodeState = state; }

    DProject* GetProject() const { return m_project; }

private:
    DProject* m_project;
    int m_unicodeState = 2;
};
