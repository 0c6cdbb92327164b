#include "fuzz/FuzzTarget.h"
#include "replay/InputRecording.h"

namespace sleigh {

// A recording the game takes is one it can write again and read back the same.
std::string FuzzReplay(std::string_view input) {
    std::string error;
    const std::optional<InputRecording> recording = InputRecording::Parse(input, error);
    if (!recording) {
        if (error.empty()) FuzzFault("a recording was refused without a reason");
        return error;
    }
    const std::string text = recording->ToText();
    std::string again;
    const std::optional<InputRecording> reread = InputRecording::Parse(text, again);
    if (!reread) FuzzFault("a recording the game wrote does not read back: " + again);
    if (reread->ToText() != text) FuzzFault("a recording changed on its way through a file");
    return {};
}

}  // namespace sleigh
