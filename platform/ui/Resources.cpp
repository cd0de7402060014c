/*
 * Parses a line-based text of menus, accelerators, dialogs, toolbars and strings into a
 * ResourceSet and looks templates up by id or name. ParseResourceText feeds lines to a Parser,
 * whose mode decides how each is read until END closes the block. One shared Store holds the
 * built-in set, the sets added at run time and a stack of modules in scope. Template lookups ask
 * the modules first, innermost first, then the added sets, newest first, and the built-in set
 * last, so a later definition hides an earlier one.
 */
#include "platform/ui/Resources.h"

#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"

#include <cctype>
#include <cstdlib>
#include <optional>

extern const char* const kBuiltinUiResources;

namespace {

// The quoted mark outlives the quotes themselves, so the parser can tell the text "12" from the
// number 12.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words and quoted texts of one line; false on an unterminated text.
bool tokenize(std::string_view line, std::vector<Token>& out)
{
    // A closing quote ends its token even with no blank after it, while a quote inside an unquoted
    // word is an ordinary character. An empty quoted text still yields a token, but an unquoted
    // token has at least one character.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // \t and \n become tab and newline, and any other escaped character stands for
                // itself, which is how a text holds a quote or a backslash.
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    d = e == 't' ? '\t' : e == 'n' ? '\n' : e;
                }
                t.text += d;
            }
            if (!closed)
                return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Accepts 0 to 65535 and nothing after the digits. Base 0 lets the prefix choose the notation:
// 0x10 is 16, 010 is 8 and 10 is ten. A value too large for long comes back from strtol as its
// maximum and fails the range check too.
std::optional<int> number(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    if (*end || v < 0 || v > 0xFFFF)
        return std::nullopt;
    return int(v);
}

// "a,b,..." of n numbers; empty when a part is not a number.
std::vector<int> numberList(const std::string& s)
{
    std::vector<int> v;
    size_t start = 0;
    // The <= lets an empty last part be seen: "1,2," reaches start == size, finds no number there
    // and fails the whole list instead of passing as two numbers.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        auto n = number(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!n)
            return {};
        v.push_back(*n);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return v;
}

// "x,y,width,height" in pixels of the dialog.
bool parsePosition(const std::string& s, ControlTemplate& c)
{
    std::vector<int> v = numberList(s);
    // A failed numberList is empty, so the size check catches bad numbers as well as a wrong
    // count.
    if (v.size() != 4 || v[2] <= 0 || v[3] <= 0)
        return false;
    c.placed = true;
    // The rectangle takes edges, not sizes: "10,20,50,14" becomes left 10, top 20, right 60,
    // bottom 34.
    c.position = CRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
    return true;
}

// "row,col[,rows,cols]"
bool parsePlace(const std::string& s, ControlTemplate& c)
{
    std::vector<int> v = numberList(s);
    if (v.size() != 2 && v.size() != 4)
        return false;
    c.row = v[0];
    c.column = v[1];
    // With two numbers the spans keep the defaults of the template.
    if (v.size() == 4) {
        c.rowSpan = v[2];
        c.columnSpan = v[3];
    }
    return true;
}

// A dialog line must begin with one of these words exactly as spelled here; dialog() stores the
// word as the control's kind.
const char* const kControlKinds[] = {"LTEXT",    "RTEXT",       "CTEXT",      "EDITTEXT", "PUSHBUTTON", "DEFPUSHBUTTON",
                                     "CHECKBOX", "RADIOBUTTON", "GROUPBOX",   "COMBOBOX", "LISTBOX",    "ICON",
                                     "PROGRESS", "LISTCTRL",    "TABCONTROL", "SPIN",     "TREECONTROL"};

bool isControlKind(const std::string& s)
{
    for (const char* k : kControlKinds)
        if (s == k)
            return true;
    return false;
}

// A resource name: a letter or '_', then letters, digits and '_'.
bool isName(const std::string& s)
{
    // The cast matters: the character tests are undefined for negative values, which a plain char
    // may hold. As a name cannot start with a digit, it is never mistaken for a number.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
            return false;
    return true;
}

// Keeps its place between lines in mode_, and in stack_ for nested menus. A line that fails is
// reported and skipped without a change of mode, so parsing goes on. After a bad header the mode
// stays Top, and the lines of that block are then reported one by one.
class Parser {
public:
    Parser(ResourceSet& out, std::vector<CString>* errors) : out_(out), errors_(errors) {}

    void Line(int number, std::string_view line)
    {
        lineNo_ = number;
        std::vector<Token> t;
        if (!tokenize(line, t))
            return fail("unterminated text");
        // Reading the first character needs no length check, since an unquoted token is not empty.
        // A # opens a comment only as the first thing on a line.
        if (t.empty() || (!t[0].quoted && t[0].text[0] == '#'))
            return;
        const std::string& word = t[0].text;
        if (t[0].quoted)
            return fail("statement expected");
        switch (mode_) {
        case Mode::Top:
            return top(t);
        case Mode::Menu:
            return menu(t);
        case Mode::Accel:
            return accel(t);
        case Mode::Dialog:
            return dialog(t, word);
        case Mode::ToolBar:
            return toolbar(t);
        case Mode::Strings:
            return strings(t);
        }
    }

    void Finish()
    {
        // An unclosed block is reported with the number of the last line, and what was read of it
        // stays in the result.
        if (mode_ != Mode::Top)
            fail("END missing at the end of the file");
    }

private:
    enum class Mode { Top, Menu, Accel, Dialog, ToolBar, Strings };

    void fail(const char* what)
    {
        // The list may be null, and errors are then dropped.
        if (errors_)
            errors_->push_back(FormatString("line %d: %s", lineNo_, what));
    }

    void top(const std::vector<Token>& t)
    {
        const std::string& word = t[0].text;
        if (word == "STRINGTABLE") {
            if (t.size() != 1)
                return fail("STRINGTABLE takes no id");
            mode_ = Mode::Strings;
            return;
        }
        // A quoted number does not count as an id.
        std::optional<int> id = t.size() > 1 && !t[1].quoted ? number(t[1].text) : std::nullopt;
        // A dialog may be named instead of numbered.
        CString name;
        if (!id && word == "DIALOG" && t.size() > 1 && !t[1].quoted && isName(t[1].text)) {
            name = t[1].text.c_str();
            // Named dialogs share id 0, which the lookup by id refuses, so they are reached by
            // name alone.
            id = 0;
        }
        if (!id)
            return fail("resource id expected");
        if (word == "MENU") {
            out_.menus.push_back({UINT(*id), {}});
            stack_.clear();
            // The pointer leads into the last menu, and it holds because no other menu is appended
            // until the closing END returns to Top.
            stack_.push_back(&out_.menus.back().items);
            mode_ = Mode::Menu;
        } else if (word == "ACCELERATORS") {
            out_.accelerators.push_back({UINT(*id), {}});
            mode_ = Mode::Accel;
        } else if (word == "DIALOG") {
            DialogTemplate d;
            d.id = UINT(*id);
            d.name = name;
            size_t i = 2;
            if (i < t.size() && t[i].quoted)
                d.caption = t[i++].text.c_str();
            for (; i < t.size(); ++i) {
                const std::string& f = t[i].text;
                if (f.rfind("size=", 0) == 0) {
                    size_t comma = f.find(',');
                    // For "size=200,100" the comma is at 8, so the width is the 3 characters from
                    // 5 and the height the rest from 9. Without a comma the width part is empty
                    // and fails as well.
                    auto w = number(f.substr(5, comma == std::string::npos ? 0 : comma - 5));
                    auto h = comma == std::string::npos ? std::nullopt : number(f.substr(comma + 1));
                    if (!w || !h)
                        return fail("size=W,H expected");
                    d.width = *w;
                    d.height = *h;
                } else {
                    // Kept unchecked, so a misspelled flag raises no error here.
                    d.flags.push_back(f.c_str());
                }
            }
            // Appended only once the whole header has passed, so a bad size leaves no half-read
            // dialog behind.
            out_.dialogs.push_back(std::move(d));
            // Automatic rows start afresh for each dialog.
            nextRow_ = 0;
            mode_ = Mode::Dialog;
        } else if (word == "TOOLBAR") {
            ToolBarTemplate b;
            b.id = UINT(*id);
            auto w = t.size() > 2 ? number(t[2].text) : std::nullopt;
            auto h = t.size() > 3 ? number(t[3].text) : std::nullopt;
            if (t.size() != 4 || !w || !h || *w <= 0 || *h <= 0)
                return fail("TOOLBAR id width height expected");
            b.imageWidth = *w;
            b.imageHeight = *h;
            out_.toolbars.push_back(std::move(b));
            mode_ = Mode::ToolBar;
        } else {
            fail("MENU, ACCELERATORS, DIALOG or TOOLBAR expected");
        }
    }

    void toolbar(const std::vector<Token>& t)
    {
        const std::string& word = t[0].text;
        if (word == "END" && t.size() == 1) {
            mode_ = Mode::Top;
        } else if (word == "SEPARATOR" && t.size() == 1) {
            // Id 0 stands for a separator in the button list, which is why BUTTON demands an id
            // above 0.
            out_.toolbars.back().buttons.push_back(0);
        } else if (word == "BUTTON" && t.size() == 2 && number(t[1].text) && *number(t[1].text) > 0) {
            out_.toolbars.back().buttons.push_back(UINT(*number(t[1].text)));
        } else {
            fail("BUTTON id, SEPARATOR or END expected");
        }
    }

    void strings(const std::vector<Token>& t)
    {
        if (t[0].text == "END" && t.size() == 1) {
            mode_ = Mode::Top;
            return;
        }
        auto id = number(t[0].text);
        if (!id || t.size() != 2 || !t[1].quoted)
            return fail("string id and \"text\" expected");
        out_.strings.emplace_back(UINT(*id), CString(t[1].text.c_str()));
    }

    void menu(const std::vector<Token>& t)
    {
        const std::string& word = t[0].text;
        // stack_ is not empty in this mode: the END that removes its last entry also leaves the
        // mode.
        auto& items = *stack_.back();
        if (word == "END") {
            // END closes the innermost popup, and the menu itself when no popup is open.
            stack_.pop_back();
            if (stack_.empty())
                mode_ = Mode::Top;
        } else if (word == "SEPARATOR") {
            MenuItemTemplate m;
            m.separator = true;
            items.push_back(std::move(m));
        } else if (word == "POPUP" && t.size() == 2 && t[1].quoted) {
            MenuItemTemplate m;
            m.popup = true;
            m.text = t[1].text.c_str();
            items.push_back(std::move(m));
            // The address is taken after the push, which may move the items. It stays good while
            // the popup is open, since lines then go to the innermost list and the lists around it
            // do not grow.
            stack_.push_back(&items.back().items);
        } else if (word == "ITEM" && t.size() == 3 && !t[1].quoted && t[2].quoted && number(t[1].text)) {
            MenuItemTemplate m;
            m.id = UINT(*number(t[1].text));
            m.text = t[2].text.c_str();
            items.push_back(std::move(m));
        } else {
            fail("ITEM id \"text\", POPUP \"text\", SEPARATOR or END expected");
        }
    }

    void accel(const std::vector<Token>& t)
    {
        if (t[0].text == "END") {
            mode_ = Mode::Top;
            return;
        }
        auto id = number(t[0].text);
        if (!id || t.size() != 2 || !t[1].quoted)
            return fail("command id and \"key\" expected");
        // The line gives the id first, but the pair holds the key text first.
        out_.accelerators.back().keys.emplace_back(CString(t[1].text.c_str()), UINT(*id));
    }

    void dialog(const std::vector<Token>& t, const std::string& word)
    {
        if (word == "END") {
            mode_ = Mode::Top;
            return;
        }
        if (!isControlKind(word))
            return fail("control kind expected");
        auto id = t.size() > 1 && !t[1].quoted ? number(t[1].text) : std::nullopt;
        if (!id || t.size() < 3 || !t[2].quoted)
            return fail("control id and \"text\" expected");
        ControlTemplate c;
        c.kind = word.c_str();
        c.id = *id;
        c.text = t[2].text.c_str();
        for (size_t i = 3; i < t.size(); ++i) {
            const std::string& f = t[i].text;
            if (f.rfind("at=", 0) == 0) {
                // A bad place or position drops the whole control, as it joins the dialog only at
                // the end.
                if (!parsePlace(f.substr(3), c))
                    return fail("at=row,col[,rows,cols] expected");
            } else if (f.rfind("pos=", 0) == 0) {
                if (!parsePosition(f.substr(4), c))
                    return fail("pos=x,y,width,height expected");
            } else {
                c.flags.push_back(f.c_str());
            }
        }
        // Controls with id 1 or 2, the usual OK and Cancel, keep a negative row when the line
        // gives neither at= nor pos=. They take no automatic row and do not move nextRow_.
        bool buttonRow = (c.id == 1 || c.id == 2) && c.row < 0 && !c.placed;
        if (c.row < 0 && !buttonRow && !c.placed)
            c.row = nextRow_;
        if (c.row >= 0)
            nextRow_ = std::max(nextRow_, c.row + c.rowSpan);
        out_.dialogs.back().controls.push_back(std::move(c));
    }

    ResourceSet& out_;
    std::vector<CString>* errors_;
    Mode mode_ = Mode::Top;
    // The open item lists, outermost first; the pointers lead into out_ and own nothing.
    std::vector<std::vector<MenuItemTemplate>*> stack_;
    int nextRow_ = 0;
    int lineNo_ = 0;
};

// The modules are borrowed pointers, while the other sets are owned here.
struct Store {
    ResourceSet set;
    std::vector<CString> errors;
    std::vector<ResourceSet> added;
    // The resource modules in scope, innermost last.
    std::vector<const ResourceSet*> modules;
};

Store& store()
{
    // Built on first use, so the built-in text is parsed once and its errors are kept for
    // BuiltinResourceErrors.
    static Store s = [] {
        Store st;
        st.set = ParseResourceText(kBuiltinUiResources, &st.errors);
        return st;
    }();
    return s;
}

// Drops the added sets alone. Template pointers found in them are invalid afterwards, while the
// built-in set and the module stack stay.
REGISTER_STATE_RESET("platform.ui.Resources", [] { store().added.clear(); });

template <class T>
const T* findIn(const std::vector<T>& v, UINT id)
{
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->id == id)
            return &*it;
    return nullptr;
}

// pick chooses the list to search and must return a reference: with a copy, the pointer found
// would lead into a temporary already gone.
template <class Pick>
auto find(UINT id, Pick pick) -> decltype(findIn(pick(store().set), id))
{
    for (auto it = store().modules.rbegin(); it != store().modules.rend(); ++it)
        if (auto* r = findIn(pick(**it), id))
            return r;
    for (auto it = store().added.rbegin(); it != store().added.rend(); ++it)
        if (auto* r = findIn(pick(*it), id))
            return r;
    return findIn(pick(store().set), id);
}

} // namespace

// Matches a whole flag word; at= and pos= words are not among the flags, as the parser consumes
// them.
bool ControlTemplate::HasFlag(const char* flag) const
{
    for (const CString& f : flags)
        if (f == flag)
            return true;
    return false;
}

bool DialogTemplate::HasFlag(const char* flag) const
{
    for (const CString& f : flags)
        if (f == flag)
            return true;
    return false;
}

ResourceSet ParseResourceText(std::string_view text, std::vector<CString>* errors)
{
    ResourceSet out;
    Parser p(out, errors);
    int n = 0;
    size_t start = 0;
    // Lines count from 1, blank ones included. A last line without a newline is still read, and a
    // closing newline adds no empty line. The \r of a Windows line end is left to tokenize, which
    // skips it as a blank.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        p.Line(++n, text.substr(start, end - start));
        start = end + 1;
    }
    p.Finish();
    return out;
}

const MenuTemplate* FindMenuTemplate(UINT id)
{
    return find(
        id, [](const ResourceSet& s) -> const auto& { return s.menus; });
}

const AcceleratorTemplate* FindAcceleratorTemplate(UINT id)
{
    return find(
        id, [](const ResourceSet& s) -> const auto& { return s.accelerators; });
}

const ToolBarTemplate* FindToolBarTemplate(UINT id)
{
    return find(id, [](const ResourceSet& r) -> const std::vector<ToolBarTemplate>& { return r.toolbars; });
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    // Id 0 is that of the named templates.
    if (id == 0)
        return nullptr;
    return find(
        id, [](const ResourceSet& s) -> const auto& { return s.dialogs; });
}

const DialogTemplate* FindDialogTemplate(const char* name)
{
    // Numbered dialogs carry no name, so an empty one is refused here instead of matching one of
    // them.
    if (!name || !*name)
        return nullptr;
    auto named = [name](const ResourceSet& r) -> const DialogTemplate* {
        for (auto it = r.dialogs.rbegin(); it != r.dialogs.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    };
    // Must keep the same search order as find, or a dialog would resolve differently by name than
    // by id.
    for (auto it = store().modules.rbegin(); it != store().modules.rend(); ++it)
        if (auto* d = named(**it))
            return d;
    for (auto it = store().added.rbegin(); it != store().added.rend(); ++it)
        if (auto* d = named(*it))
            return d;
    return named(store().set);
}

void AddResourceText(std::string_view text) { store().added.push_back(ParseResourceText(text)); }

const std::vector<CString>& BuiltinResourceErrors() { return store().errors; }

// The built-in set alone, without modules or added texts.
const std::vector<DialogTemplate>& BuiltinDialogTemplates() { return store().set.dialogs; }

CString ResolveResourceText(const CString& text)
{
    // "@120" becomes string 120. A lone "@" or one followed by more than a decimal number, such as
    // "@12x", comes back unchanged.
    if (text.GetLength() > 1 && text[0] == '@') {
        char* end = nullptr;
        unsigned long id = std::strtoul(text.c_str() + 1, &end, 10);
        if (!*end)
            return LoadUiString(UINT(id));
    }
    return text;
}

// Only the address is kept, so the set must outlive the scope.
ResourceModuleScope::ResourceModuleScope(const ResourceSet& module) { store().modules.push_back(&module); }

// Removes the top entry whichever it is, so scopes must end in the reverse order of their start.
ResourceModuleScope::~ResourceModuleScope() { store().modules.pop_back(); }

CString LoadUiString(UINT id)
{
    const auto& modules = store().modules;
    // Within one module the first string of an id wins, unlike templates, where the last does. An
    // id found in no module goes on to LoadResString.
    for (auto it = modules.rbegin(); it != modules.rend(); ++it)
        for (const auto& [number, text] : (*it)->strings)
            if (number == id)
                return text;
    return LoadResString(id);
}
