// sleighride-author: runs one authoring command on an object of a scene file and writes the scene back.
//
//   sleighride-author [--content-dir DIR] SCENE_FILE OBJECT_PATH COMMAND
//
// SCENE_FILE is relative to the content folder (default: the build tree's content/) or absolute.
// COMMAND is Setup, PlaceTemplates, DeleteAll or any public operation of a component on that object.
// On any failure the file is left untouched and the tool exits 2 with one line naming what was wrong.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "levelgen/SceneAuthor.h"

namespace {

constexpr int kFailure = 2;

void PrintLine(std::FILE* out, std::string line) {
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string contentDir = SLEIGH_CONTENT_DIR;
    if (args.size() >= 2 && args[0] == "--content-dir") {
        contentDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 3) {
        PrintLine(stderr, "usage: sleighride-author [--content-dir DIR] SCENE_FILE OBJECT_PATH COMMAND");
        return kFailure;
    }
    const sleigh::AuthorResult result = sleigh::SceneAuthor::Run(contentDir, args[0], args[1], args[2]);
    PrintLine(result.exitCode == 0 ? stdout : stderr,
              result.exitCode == 0 ? result.message : "sleighride-author: " + result.message);
    return result.exitCode;
}
