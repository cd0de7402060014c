// Writes the generated part of the seed corpora from what the program itself
// writes: the text and binary form of a default object of every kind (and
// of a container with children, shared references and dynamics), frames as
// the message builds them, settings files as the store writes them, packed
// bitmaps, the records a project send writes (what a terminal sends back),
// clipboard payloads, the language text export and the string table. Run
// once after a change of the formats:
//   build/release/fuzz/fuzz_make_seeds fuzz/corpus

#include "docmodel/DBase.h"
#include "docmodel/DContainer.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/LzoBuffer.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTerminal.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Registry.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DUnicodeCharacters.h"
#include "project/LanguageDialogs.h"
#include "terminals/TerminalRegistry.h"
#include "transfer/TCPTransfer.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"
#include "ui/editors/ClipboardPayload.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path g_root;

void put(const std::string& target, const std::string& name, const std::string& bytes)
{
    std::filesystem::path dir = g_root / target;
    std::string file = "seed-" + name;
    for (char& c : file)
        if (c == ' ')
            c = '_';
    std::filesystem::create_directories(dir);
    std::ofstream(dir / file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string binaryOf(const CObject* object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
    }
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength()));
}

std::string textOf(DBase* object)
{
    TextArchive ar;
    ar.OpenMemory();
    object->WriteText(ar);
    ar.Close();
    return ar.GetWrittenText();
}

void objects()
{
    int count = 0;
    const ObjectTypeRow* rows = GetObjectTypeRows(&count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<DBase> object(CreateObjectByTypeId(rows[i].kind));
        if (!object || !object->GetKeyword())
            continue;
        const std::string name = rows[i].keyword;
        put("text_archive", name, textOf(object.get()));
        if (object->GetRuntimeClass()->IsSerializable())
            put("binary_archive", name, binaryOf(object.get()));
    }

    // A container with children and a child with dynamics.
    auto events = std::make_unique<DFuncContainer>();
    for (int i = 0; i < 2; ++i)
        events->AddTail(CreateObjectByTypeId(136).release());
    std::unique_ptr<DBase> first = CreateObjectByTypeId(136);
    auto container = std::make_unique<DFuncContainer>();
    first->SetDynamics(events.release());
    container->AddTail(first.release());
    container->AddTail(CreateObjectByTypeId(136).release());
    put("text_archive", "nested", textOf(container.get()));
    put("binary_archive", "nested", binaryOf(container.get()));
}

std::string frameBytes(const TransferMessage& msg)
{
    const uint8_t* b = msg.SendFrame().buffer;
    return std::string(reinterpret_cast<const char*>(b), size_t(msg.FrameLength(b)));
}

void frames()
{
    const std::string script("\x00\x00\x01\x02\x06\x09\x00\x01", 8);
    std::vector<std::unique_ptr<TransferMessage>> variants;
    variants.push_back(std::make_unique<TransferMessage>());
    variants.push_back(std::make_unique<VOX90_TransferMessage>());
    variants.push_back(std::make_unique<K50_TransferMessage>());
    for (size_t v = 0; v < variants.size(); ++v) {
        TransferMessage& msg = *variants[v];
        std::string s = script;
        s[0] = char(v == 0 ? 0 : v == 1 ? 1 : 4);
        msg.BeginMessage(TC_SU);
        msg.WriteString("12");
        msg.WriteULong(4000000000u);
        msg.WriteInt(-17);
        msg.WriteDouble(2.5);
        msg.WriteEscapedByte(0x02);
        msg.WriteRecordEnd();
        msg.BuildFrame();
        const std::string data = frameBytes(msg);
        msg.BeginMessage(TC_ACK);
        const std::string ack = frameBytes(msg);
        msg.BeginMessage(TC_NAK);
        const std::string nak = frameBytes(msg);
        put("transfer_frames", "variant" + std::to_string(v), s + data + ack + nak + "\x06" + ack);
    }
    std::string records;
    for (int command : {CTCPFrame::CmdChallenge, CTCPFrame::CmdAccept, CTCPFrame::CmdReject}) {
        CTCPFrame f;
        f.Build(CTCPFrame::TypeCommand, nullptr, 0, command);
        records.append(reinterpret_cast<const char*>(f.GetData()), size_t(f.GetLength()));
        const uint8_t challenge[] = {1, 2, 3, 4, 5, 6, 7, 8};
        f.Build(CTCPFrame::TypeRaw, challenge, sizeof challenge);
        records.append(reinterpret_cast<const char*>(f.GetData()), size_t(f.GetLength()));
        f.Build(CTCPFrame::TypeText, reinterpret_cast<const uint8_t*>("PASSWORD"), 8);
        records.append(reinterpret_cast<const char*>(f.GetData()), size_t(f.GetLength()));
    }
    put("transfer_frames", "control", std::string(8, '\0') + records);
}

void bitmaps()
{
    std::string bitmap(512, '\0');
    for (size_t i = 0; i < bitmap.size(); ++i)
        bitmap[i] = char(i % 7 == 0 ? 0xFF : i / 64);
    LzoBuffer buffer(uint32_t(bitmap.size()));
    std::copy(bitmap.begin(), bitmap.end(), buffer.GetInput());
    uint32_t packed = 0;
    buffer.Compress(uint32_t(bitmap.size()), packed);
    std::string seed;
    seed += char(bitmap.size() & 0xFF);
    seed += char(bitmap.size() >> 8);
    seed.append(reinterpret_cast<const char*>(buffer.GetOutput()), packed);
    put("lzo", "bitmap", seed);
}

// The settings file as the store writes it, behind the key and value that
// the settings target writes.
void settings()
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pnf-make-seeds";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("PNF_CONFIG_HOME", dir.c_str(), 1);
    ResetProcessState();
    CRegKey key;
    key.Create(HKEY_CURRENT_USER, "Software\\Ostrels\\Shared Files\\HMI Drivers");
    key.SetStringValue("Dir", "/opt/pnf/drivers");
    key.SetStringValue("Extra", "/opt/pnf/extra/buslink.so");
    key.SetDWORDValue("Count", 5);
    const unsigned char blob[] = {1, 2, 0xFF};
    key.SetBinaryValue("Blob", blob, sizeof blob);
    CRegKey general;
    general.Create(HKEY_CURRENT_USER, "Software\\pnf\\General");
    general.SetStringValue("DefaultPLCDriverName", "testdrv");
    general.SetStringValue("Text", "dword:not a number, with a comma");
    ResetProcessState();
    std::ifstream in(dir / "registry.ini", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    put("settings", "store", std::string("Dir\0/opt/drivers\0", 17) + file);
    std::filesystem::remove_all(dir);
}

} // namespace

// The binary form of the block fixture's project, read with the test
// driver in place.
void projects()
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    if (project->LoadFromFile(PNF_FIXTURE_DIR "/project/blocks.zpa") == 1)
        put("project_binary", "blocks", binaryOf(project.get()));
    SetCurrentProject(nullptr);
}

namespace {

// ----- what a terminal answers, the clipboard, languages and glyphs

// The terminal's end of a send: keeps the frames the program sends and
// answers a version query with the model's version, every other frame with
// an acknowledgement.
class SeedTerminalLine : public FuzzTerminalLine {
public:
    SeedTerminalLine(int width, std::string version, std::string ack)
        : FuzzTerminalLine(std::string()), width_(width), version_(std::move(version)), ack_(std::move(ack))
    {
    }
    bool Write(const uint8_t* bytes, int count) override
    {
        const std::string frame(reinterpret_cast<const char*>(bytes), size_t(count));
        frames.push_back(frame);
        if (count > 0 && (bytes[0] == 0x02 || bytes[0] == TransferMessage::GetEotChar()))
            Answer(letters(frame) == "VQ" ? version_ : ack_);
        return true;
    }

    // The command letters of a data frame; empty for a short one.
    std::string letters(const std::string& frame) const
    {
        const size_t at = size_t(3 + width_);
        return frame.size() > at + 2 && frame[0] == 0x02 ? frame.substr(at, 2) : std::string();
    }
    std::vector<std::string> frames;

private:
    int width_;
    std::string version_;
    std::string ack_;
};

std::string shortFrame(TransferMessage& msg, int type)
{
    msg.BeginMessage(type);
    return frameBytes(msg);
}

// The terminal's answer to the version query: the model's version text
// ("name version") as its two fields.
std::string versionFrame(TransferMessage& msg, const CString& version)
{
    const std::string text = version.c_str();
    const size_t space = text.find(' ');
    msg.BeginMessage(TC_VQ);
    msg.WriteString(space == std::string::npos ? "" : text.substr(space + 1).c_str());
    msg.WriteString(text.substr(0, space).c_str());
    msg.BuildFrame();
    return frameBytes(msg);
}

// A line for a send of the project's model, and the message on it.
struct SeedSend {
    std::unique_ptr<TransferMessage> message;
    SeedTerminalLine* line = nullptr;
    std::string version, ack, eot;

    explicit SeedSend(DProject& project)
    {
        Terminal* terminal = project.GetTerminal();
        std::unique_ptr<TransferMessage> answers = terminal->CreateTransferMessage();
        version = versionFrame(*answers, terminal->GetVersionText());
        ack = shortFrame(*answers, TC_ACK);
        eot = shortFrame(*answers, TC_EOT);
        message = terminal->CreateTransferMessage();
        auto made = std::make_unique<SeedTerminalLine>(message->GetFrameNumberWidth(), version, ack);
        line = made.get();
        message->SetLink(std::move(made));
        message->SetTimeout(100);
        message->SetRetries(0);
    }
    // The data frames sent so far, less the requests a terminal never sends.
    std::string records() const
    {
        static const char* const kRequests[] = {"VQ", "VS", "PM", "MP", "ML", "ET", "ER", "AD",
                                                "SD", "TF", "RU", "BS", "SC", "DD", "DR"};
        std::string out;
        for (const std::string& frame : line->frames) {
            const std::string letters = line->letters(frame);
            if (letters.empty() ||
                std::find(std::begin(kRequests), std::end(kRequests), letters) != std::end(kRequests))
                continue;
            out += frame;
        }
        return out;
    }
};

size_t modelIndex(const char* name)
{
    for (size_t i = 0; i < kFuzzTerminalModelCount; ++i)
        if (std::strcmp(kFuzzTerminalModels[i], name) == 0)
            return i;
    return 0;
}

std::unique_ptr<DProject> fixtureProject(const char* file)
{
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    if (project->LoadFromFile((std::string(PNF_FIXTURE_DIR "/project/") + file).c_str()) != 1)
        return nullptr;
    SetCurrentProject(project.get());
    return project;
}

std::string byteOf(size_t value) { return std::string(1, char(value)); }

// The project as a terminal sends it back: its version, the replies to the
// program's identity and to the request, the records a complete send writes
// and the end of transmission; read whole, as the message library alone and
// in a verify.
void receiveSeed(DProject& project, const std::string& name)
{
    SeedSend send(project);
    TransferOptions options;
    options.completeProject = 1;
    project.Send(send.message.get(), options);
    const std::string stream = send.version + send.ack + send.ack + send.records() + send.eot;
    const size_t model = modelIndex(TerminalRegistry::GetNameById(project.GetTerminal()->GetModelId()).c_str());
    for (int mode = 0; mode < 3; ++mode)
        put("project_receive", name + "-" + std::to_string(mode), byteOf(model) + byteOf(size_t(mode)) + stream);
}

void terminalAnswers()
{
    for (const char* file : {"all_kinds.zpa", "blocks.zpa"}) {
        if (std::unique_ptr<DProject> project = fixtureProject(file)) {
            const std::string name = std::string(file).substr(0, std::string(file).find('.'));
            receiveSeed(*project, name);
            // The block list on the clipboard, pasted into the same model
            // and into another.
            const std::vector<uint8_t> payload = MakeClipboardPayload(project->GetBlockContainer());
            const std::string bytes(payload.begin(), payload.end());
            const size_t model =
                modelIndex(TerminalRegistry::GetNameById(project->GetTerminal()->GetModelId()).c_str());
            put("clipboard", name, byteOf(model) + bytes);
            put("clipboard", name + "-other-model", byteOf(model + 1) + bytes);
        }
        SetCurrentProject(nullptr);
    }
    // A default project and the records of every object its model encodes,
    // on one model of each family.
    for (const char* name : {"VOXK50_100", "VOXK300_100", "VOXK700_100", "VOXK900_400"}) {
        const size_t model = modelIndex(name);
        std::unique_ptr<DProject> project = MakeFuzzProject(model);
        if (!project)
            continue;
        receiveSeed(*project, name);
        Terminal* terminal = project->GetTerminal();
        int count = 0;
        const ObjectTypeRow* rows = GetObjectTypeRows(&count);
        size_t choice = 0;
        for (int i = 0; i < count; ++i) {
            if (!terminal->GetObjectEncoder(rows[i].kind))
                continue;
            const size_t picked = choice++;
            std::unique_ptr<DBase> object = CreateObjectByTypeId(rows[i].kind);
            if (!object)
                continue;
            SeedSend send(*project);
            send.message->m_project = project.get();
            send.message->m_direction = 1;
            object->Download(send.message.get());
            const std::string records = send.records();
            if (!records.empty())
                put("encoder_records", std::string(name) + "-" + rows[i].keyword,
                    byteOf(model) + byteOf(picked) + records);
        }
        SetCurrentProject(nullptr);
    }
}

// The language texts of the fixture with every kind, as the export writes
// them in each encoding, imported as user texts with each separator's file.
class SeedLanguageDialogs : public LanguageDialogs {
public:
    SeedLanguageDialogs(std::string path, int encoding) : path_(std::move(path)), encoding_(encoding) {}
    bool ChooseTextGroup(bool, bool, int& userTexts) override
    {
        userTexts = 1;
        return true;
    }
    bool ChooseFileAndEncoding(bool, const CString&, const char*, const CString&, CString& path, int& encoding) override
    {
        path = path_.c_str();
        encoding = encoding_;
        return true;
    }
    bool ChooseSeparator(char& separator) override
    {
        separator = '\t';
        return true;
    }

private:
    std::string path_;
    int encoding_;
};

void languageTexts()
{
    std::unique_ptr<DProject> project = fixtureProject("all_kinds.zpa");
    if (!project || !project->GetLangTool())
        return;
    const std::string path = FuzzFolder() + "/exported.txt";
    for (int encoding = 0; encoding < 3; ++encoding) {
        SeedLanguageDialogs dialogs(path, encoding);
        LanguageDialogs* previous = SetLanguageDialogs(&dialogs);
        project->GetLangTool()->ExportTexts();
        SetLanguageDialogs(previous);
        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The model, user texts in the export's encoding with tabs, Yes to all.
        const size_t choices = size_t(encoding << 1);
        put("language_texts", "export-" + std::to_string(encoding),
            byteOf(modelIndex(TerminalRegistry::GetNameById(project->GetTerminal()->GetModelId()).c_str())) +
                byteOf(choices) + byteOf(0xAA) + file);
    }
    SetCurrentProject(nullptr);
}

// The program's own string table as a language pack: the version line and
// the first texts of the table, each line as the table form writes it.
void languagePack()
{
    std::string table = "#version 1.0.0.0\n";
    int lines = 0;
    for (unsigned id = 0; id < 70000 && lines < 400; ++id) {
        if (!HasResString(id))
            continue;
        std::string text;
        for (char c : std::string(LoadResString(id).c_str()))
            text += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : c == '\\' ? "\\\\" : std::string(1, c);
        table += std::to_string(id) + "\t" + text + "\n";
        ++lines;
    }
    put("language_pack", "own-table", byteOf(0) + table);
}

// Glyph records as the glyph file holds them: a code twice (the later one
// wins), and a file cut inside a record.
void glyphs()
{
    std::string file;
    for (uint16_t code : {uint16_t(0x41), uint16_t(0x20AC), uint16_t(0x41)}) {
        file += char(code & 0xFF);
        file += char(code >> 8);
        for (int i = 0; i < DUnicodeCharacters::kGlyphBytes; ++i)
            file += char((code + i) * 37);
    }
    put("glyph_file", "records", file);
    put("glyph_file", "cut", file.substr(0, file.size() - 5));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    // The seeds are the same whatever the machine's locale.
    setenv("PNF_CODE_PAGES", "1252,850", 1);
    objects();
    frames();
    bitmaps();
    settings();
    projects();
    terminalAnswers();
    languageTexts();
    languagePack();
    glyphs();
    return 0;
}
