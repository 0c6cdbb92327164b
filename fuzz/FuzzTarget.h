#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sleigh {

/// One reader of input from outside the program, as the fuzzers and the regression tests drive it:
/// the bytes go through the game's own code, the way the game meets them.
struct FuzzTarget {
    /// The fuzzer is <name>_fuzz; its seeds are in fuzz/corpus/<name>, its kept crash inputs in
    /// fuzz/regressions/<name>.
    const char* name;
    /// Runs one input. Returns the clear error the game gave for it, or an empty text when it took the
    /// input. Anything else (a signal, an exception that escapes, a broken promise, which aborts) is a
    /// fault.
    std::string (*run)(std::string_view input);
};

/// Every target, in a fixed order.
const std::vector<FuzzTarget>& FuzzTargets();
/// The target of that name, or null.
const FuzzTarget* FindFuzzTarget(std::string_view name);
/// Ends the process with `what` on standard error: a fuzzer reports it as a crash, a test as a failure.
[[noreturn]] void FuzzFault(const std::string& what);

/// Scene, template and build-list files: the input is a content file, fuzz.json, in a content folder whose
/// scenes, templates and sounds are the game's own; it is loaded as a scene and played for a few frames,
/// then read as a template and as a build list. The errors come one a line, each naming fuzz.json.
std::string FuzzContent(std::string_view input);
/// The preferences file, prefs.json in the data folder.
std::string FuzzPreferences(std::string_view input);
/// The command line: one argument per line.
std::string FuzzCommandLine(std::string_view input);
/// A gate's label as authored, passed by the player's herd.
std::string FuzzGateLabel(std::string_view input);
/// The sound recipes, audio/audio.json.
std::string FuzzSoundRecipes(std::string_view input);
/// A recording of a run's input, as --replay reads it.
std::string FuzzReplay(std::string_view input);

}  // namespace sleigh
