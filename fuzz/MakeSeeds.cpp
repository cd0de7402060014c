// Writes the generated part of the seed corpora from what the program itself
// writes: the text and binary form of a default object of every kind (and
// of a container with children, shared references and dynamics), frames as
// the message builds them, settings files as the store writes them, packed
// bitmaps. Run once after a change of the formats:
//   build/release/fuzz/fuzz_make_seeds fuzz/corpus

#include "docmodel/DBase.h"
#include "docmodel/DContainer.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/LzoBuffer.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Registry.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "transfer/TCPTransfer.h"
#include "transfer/TransferMessage.h"

#include <cstdio>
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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    objects();
    frames();
    bitmaps();
    settings();
    projects();
    return 0;
}
