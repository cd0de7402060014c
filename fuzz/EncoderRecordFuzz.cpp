// The encoders' record readers: records as a terminal sends them, read by
// the encoder of an object's kind on one of the fuzzed models into a
// default object of that kind in a project of the model. The first byte
// picks the model, the second the kind among those the model encodes; the
// rest arrives on the line, a frame for each read. An object that read its
// records is sized and sent back, every frame acknowledged.

#include "docmodel/DBase.h"
#include "docmodel/ObjectTypeTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTerminal.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Exceptions.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Answers every frame the program sends with an acknowledgement.
class EncoderRecordAckLine : public FuzzTerminalLine {
public:
    explicit EncoderRecordAckLine(std::string ack) : FuzzTerminalLine(std::string()), ack_(std::move(ack)) {}
    bool Write(const uint8_t* bytes, int count) override
    {
        if (count > 0 && bytes[count - 1] == 0x03)
            Answer(ack_);
        return true;
    }

private:
    std::string ack_;
};

std::string encoderRecordAck(TransferMessage& message)
{
    message.BeginMessage(TC_ACK);
    const uint8_t* b = message.SendFrame().buffer;
    return std::string(reinterpret_cast<const char*>(b), size_t(message.FrameLength(b)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    FuzzInput in(data, size);
    const uint8_t model = in.Byte();
    const uint8_t choice = in.Byte();
    try {
        std::unique_ptr<DProject> project = MakeFuzzProject(model);
        Terminal* terminal = project ? project->GetTerminal() : nullptr;
        if (terminal) {
            std::vector<int> kinds;
            int count = 0;
            const ObjectTypeRow* rows = GetObjectTypeRows(&count);
            for (int i = 0; i < count; ++i)
                if (terminal->GetObjectEncoder(rows[i].kind))
                    kinds.push_back(rows[i].kind);
            std::unique_ptr<DBase> object =
                kinds.empty() ? nullptr : CreateObjectByTypeId(kinds[choice % kinds.size()]);
            if (object) {
                std::unique_ptr<TransferMessage> message = terminal->CreateTransferMessage();
                message->SetLink(std::make_unique<FuzzTerminalLine>(in.Rest()));
                message->SetTimeout(100);
                message->SetRetries(0);
                message->m_project = project.get();
                message->m_direction = 2;
                bool read = false;
                for (int frame = 0; frame < 16 && message->GetLink()->InQueueCount() > 0; ++frame) {
                    if (message->ReceiveFrame() != TR_ACK)
                        break;
                    read = object->Upload(message.get()) != 0;
                    if (!read)
                        break;
                }
                if (read) {
                    object->ComputeSize();
                    message->m_direction = 1;
                    message->SetLink(std::make_unique<EncoderRecordAckLine>(encoderRecordAck(*message)));
                    object->Download(message.get());
                }
            }
        }
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
