/*
 * Splits the input into arguments at newlines, runs the command-line parser on them and faults
 * when it refuses them without a reason.
 */
#include "app/CommandLine.h"
#include "fuzz/FuzzTarget.h"

namespace sleigh {

std::string FuzzCommandLine(std::string_view input) {
    std::vector<std::string> args;
    size_t start = 0;
    // With <=, "a\n" gives "a" and "".
    while (start <= input.size()) {
        const size_t end = std::min(input.find('\n', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    if (!CommandLine::Parse(args, error)) {
        if (error.empty()) FuzzFault("a command line was refused without a reason");
        return error;
    }
    return {};
}

}  // namespace sleigh
