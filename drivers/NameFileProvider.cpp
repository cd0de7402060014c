/*
 * Provides an IZPIONProvider that reads a delimited name file into memory and answers look-ups and
 * ordered walks from there. SetSource loads the file, sorts the entries by address and builds a
 * second index by name; until it succeeds, every find comes back without a result. Each order has
 * its own current position, so a walk by address and a walk by name do not disturb each other. The
 * class factory at the end hands out instances under the provider's class ID once
 * RegisterNameFileProvider has run.
 */
#include "drivers/NameFileProvider.h"

#include "docmodel/DelimitedTextFile.h"
#include "drivers/IZPIONProvider.h"
#include "platform/base/CodePage.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Folds one UTF-16 unit at a time by the rules of the current C locale, so a character made of two
// units is not folded as a whole.
char16_t nameFileFolded(char16_t c) { return char16_t(std::towupper(wint_t(c))); }

// Case-blind order; with numbers (addresses), a run of digits compares by
// its value, so that D9 comes before D10.
int nameFileCompare(const std::u16string& a, const std::u16string& b, bool numbers)
{
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (numbers && digit(a[i]) && digit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            size_t si = i, sj = j;
            // Leading zeros are skipped, but the last digit stays, so "000" compares as "0".
            while (si + 1 < ei && a[si] == u'0')
                ++si;
            while (sj + 1 < ej && b[sj] == u'0')
                ++sj;
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit as text. D009 against D10 leaves "9" and "10", and length 1
            // is less than 2. Nothing is converted to an integer, so a long run cannot overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            const int c = a.compare(si, ei - si, b, sj, ej - sj);
            if (c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const char16_t x = nameFileFolded(a[i]), y = nameFileFolded(b[j]);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // All compared characters were equal, so the text with something left over comes second: "D1"
    // before "D1.A".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

class NameFileProvider final : public IZPIONProvider {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IZPIONProvider) {
            *object = static_cast<IZPIONProvider*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override
    {
        // The new count is kept in a local because the member is gone once the object has deleted
        // itself.
        const uint32_t left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetSource(CStringW& source) override
    {
        source = CStringW(m_source);
        return S_OK;
    }
    HRESULT SetSource(const CStringW& source) override
    {
        // The source is stored before loading. After a failed load GetSource answers the new path,
        // while the entries of the earlier file are already gone.
        m_source = source.str();
        return load() ? S_OK : E_FAIL;
    }
    HRESULT SetProtocol(const CStringW& protocol) override
    {
        m_protocol = protocol.str();
        return S_OK;
    }

    HRESULT NameToIO(const CStringW& name, CStringW& address, int32_t& found) override
    {
        // Entries are in address order, so of several with the same name the first address
        // answers. A miss returns S_OK too and leaves found untouched, so the caller must set it
        // to zero beforehand; the other look-ups and finds work the same way.
        for (const Entry& e : m_entries)
            if (nameFileCompare(e.name, name.str(), false) == 0)
                return answer(e.address, address, found);
        return S_OK;
    }
    HRESULT IOToName(const CStringW& address, CStringW& name, int32_t& found) override
    {
        const Entry* e = byAddress(address.str());
        return e ? answer(e->name, name, found) : S_OK;
    }
    HRESULT IOToComment(const CStringW& address, CStringW& comment, int32_t& found) override
    {
        const Entry* e = byAddress(address.str());
        return e ? answer(e->comment, comment, found) : S_OK;
    }

    HRESULT IOFindGE(const CStringW& key, CStringW& a, CStringW& n, int32_t& f) override
    {
        // Takes the first entry not below the key and makes it the current position, so IOFindNext
        // goes on from there. With D2, D9 and D10 in the file, the key D3 gives D9.
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (nameFileCompare(m_entries[i].address, key.str(), true) >= 0)
                return step(m_ioAt, int(i), m_entries.size(), a, n, f, false);
        return S_OK;
    }
    HRESULT IOFindFirst(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_ioAt, 0, m_entries.size(), a, n, f, false);
    }
    HRESULT IOFindNext(CStringW& a, CStringW& n, int32_t& f) override
    {
        // Before any find the position is -1, so the first Next gives entry 0, the same as
        // IOFindFirst. At the end the position stays on the last entry, and a following IOFindPrev
        // gives the one before it.
        return step(m_ioAt, m_ioAt + 1, m_entries.size(), a, n, f, false);
    }
    HRESULT IOFindPrev(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_ioAt, m_ioAt - 1, m_entries.size(), a, n, f, false);
    }
    HRESULT IOFindLast(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_ioAt, int(m_entries.size()) - 1, m_entries.size(), a, n, f, false);
    }
    HRESULT IOFindCurr(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_ioAt, m_ioAt, m_entries.size(), a, n, f, false);
    }

    HRESULT NameFindGE(const CStringW& key, CStringW& a, CStringW& n, int32_t& f) override
    {
        // The position for this order is an index into m_byName, not into m_entries, so the two
        // positions must not be exchanged.
        for (size_t i = 0; i < m_byName.size(); ++i)
            if (nameFileCompare(m_entries[size_t(m_byName[i])].name, key.str(), false) >= 0)
                return step(m_nameAt, int(i), m_byName.size(), a, n, f, true);
        return S_OK;
    }
    HRESULT NameFindFirst(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_nameAt, 0, m_byName.size(), a, n, f, true);
    }
    HRESULT NameFindNext(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_nameAt, m_nameAt + 1, m_byName.size(), a, n, f, true);
    }
    HRESULT NameFindPrev(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_nameAt, m_nameAt - 1, m_byName.size(), a, n, f, true);
    }
    HRESULT NameFindLast(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_nameAt, int(m_byName.size()) - 1, m_byName.size(), a, n, f, true);
    }
    HRESULT NameFindCurr(CStringW& a, CStringW& n, int32_t& f) override
    {
        return step(m_nameAt, m_nameAt, m_byName.size(), a, n, f, true);
    }

private:
    struct Entry {
        std::u16string address, name, comment;
    };

    static HRESULT answer(const std::u16string& text, CStringW& out, int32_t& found)
    {
        out = CStringW(text);
        found = 1;
        return S_OK;
    }
    const Entry* byAddress(const std::u16string& address) const
    {
        // Digits are compared as text here, unlike in the sort: D9 and D09 sort as equal, but a
        // look-up for D9 does not find D09. Case is still ignored.
        for (const Entry& e : m_entries)
            if (nameFileCompare(e.address, address, false) == 0)
                return &e;
        return nullptr;
    }
    // Moves the order's position to at when an entry is there.
    HRESULT step(int& position, int at, size_t count, CStringW& address, CStringW& name, int32_t& found, bool nameOrder)
    {
        // The one range check for all finds. It covers Prev on the first entry, Next on the last,
        // Last in an empty file (index -1) and Curr before any find; none of them moves the
        // position.
        if (at < 0 || size_t(at) >= count)
            return S_OK;
        position = at;
        const Entry& e = m_entries[nameOrder ? size_t(m_byName[size_t(at)]) : size_t(at)];
        address = CStringW(e.address);
        name = CStringW(e.name);
        found = 1;
        return S_OK;
    }

    bool load()
    {
        m_entries.clear();
        m_byName.clear();
        // The old positions are indexes into the entries just cleared, so they must go with them.
        m_ioAt = m_nameAt = -1;
        const std::string path = Utf16ToUtf8(m_source);
        // Taking the error code keeps is_regular_file from throwing on a path it cannot examine;
        // the load then simply fails.
        std::error_code error;
        if (path.empty() || !std::filesystem::is_regular_file(path, error))
            return false;
        // The separator is found in a first pass, the names read in a second.
        char separator = 0;
        {
            DelimitedTextFile scan;
            if (!scan.OpenRead(path.c_str()))
                return false;
            scan.DetectSeparator(separator);
            scan.Close();
        }
        DelimitedTextFile file;
        if (!file.OpenRead(path.c_str()))
            return false;
        // When no separator was detected the value is still 0, and the file object keeps its own
        // default.
        if (separator)
            file.SetSeparator(separator);
        const int ansi = GetAnsiCodePage();
        auto wide = [ansi](const CString& text) { return MultiByteToWide(ansi, text.view()).str(); };
        CString line;
        while (file.ReadLine(line)) {
            if (DelimitedTextFile::IsPassedOver(line))
                continue;
            // The file's columns are name, address, comment, while Entry starts with the address,
            // hence the order 2, 1, 3. Only the address is trimmed.
            Entry e{wide(file.GetColumn(line, 2).Trim()), wide(file.GetColumn(line, 1)), wide(file.GetColumn(line, 3))};
            // A row needs both an address and a name, so no stored entry lacks either; the comment
            // may be empty.
            if (e.address.empty() || e.name.empty())
                continue;
            m_entries.push_back(std::move(e));
        }
        file.Close();
        // The sort is stable, so entries whose addresses compare equal, such as D9 and D09, stay
        // in file order.
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
            return nameFileCompare(x.address, y.address, true) < 0;
        });
        m_byName.resize(m_entries.size());
        // The name index is built only now, because sorting m_entries moves them and would make
        // earlier indexes wrong. It starts in address order, and the stable sort below keeps equal
        // names in that order.
        for (size_t i = 0; i < m_byName.size(); ++i)
            m_byName[i] = int(i);
        std::stable_sort(m_byName.begin(), m_byName.end(), [this](int x, int y) {
            return nameFileCompare(m_entries[size_t(x)].name, m_entries[size_t(y)].name, false) < 0;
        });
        return true;
    }

    std::atomic<uint32_t> m_refs{1};
    std::u16string m_source;
    std::u16string m_protocol;
    std::vector<Entry> m_entries; // in address order
    std::vector<int> m_byName;    // entry indexes in name order
    int m_ioAt = -1;
    int m_nameAt = -1;
};

class NameFileProviderFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            // No AddRef is needed before handing the pointer out, because this object does not
            // count its references.
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory lives as long as the process.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (outer) {
            *object = nullptr;
            return CLASS_E_NOAGGREGATION;
        }
        IZPIONProvider* provider = CreateNameFileProvider();
        // The new provider starts with one reference, which belongs to this function.
        // QueryInterface adds the caller's, and the Release below gives up the first; if the
        // interface is refused, that Release destroys the provider.
        const HRESULT hr = provider->QueryInterface(iid, object);
        provider->Release();
        return hr;
    }
};

} // namespace

// The caller owns the first reference and has to release it.
IZPIONProvider* CreateNameFileProvider() { return new NameFileProvider; }

void RegisterNameFileProvider()
{
    // A function-local static is made on the first call and stays until the process ends, so the
    // registered pointer remains valid and a second call registers the same object.
    static NameFileProviderFactory factory;
    CoRegisterClassObject(CLSID_ZPIONProvider, &factory);
}
