// The project receive from a terminal: what a terminal answers (its version,
// its replies to the requests, then the records of its project up to the
// end of transmission) read into a project of one of the fuzzed models with
// the test driver, as the receive command reads it. The first byte picks
// the model, the second the receive: the whole project, the message library
// alone, or the verify against the terminal; checking the terminal's
// version or not. A project that was received is saved as a project file.

#include "fuzz/FuzzLink.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTerminal.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Exceptions.h"
#include "transfer/TransferOptions.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    InstallFuzzLink();
    FuzzInput in(data, size);
    const uint8_t model = in.Byte();
    const uint8_t mode = in.Byte();
    try {
        if (std::unique_ptr<DProject> project = MakeFuzzProject(model)) {
            std::unique_ptr<TransferMessage> message = project->GetTerminal()->CreateTransferMessage();
            message->SetLink(std::make_unique<FuzzTerminalLine>(in.Rest()));
            message->SetTimeout(100);
            message->SetRetries(1);
            TransferOptions options;
            options.languageOnly = mode % 3 == 1 ? 1 : 0;
            options.checkTerminalVersion = mode & 4 ? 1 : 0;
            if (mode % 3 == 2)
                project->VerifyAgainstTerminal(message.get(), options);
            else if (project->Receive(message.get(), options, 0))
                project->SaveToFile((FuzzFolder() + "/received.zpa").c_str());
        }
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
