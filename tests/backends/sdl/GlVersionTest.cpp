/*
 * Runs a table of version strings through GlVersion::Parse and checks the numbers read, the ES
 * flag and the verdict of Suffices for both builds. In the table a desktop version serves only the
 * desktop build, where 3.1 is too old and 3.3 is enough, and an ES version serves only the web
 * build, from 3.0 on.
 */
#include <gtest/gtest.h>

#include "backends/sdl/GlVersion.h"

namespace sleigh {
namespace {

TEST(GlVersionTest, ReadsDesktopAndEsVersionStringsAndJudgesThemPerBuild) {
    struct Case {
        const char* text;
        bool parses;
        bool es;
        int major, minor;
        bool desktopBuildRuns, webBuildRuns;
    };
    const Case cases[] = {
        {"3.3 (Core Profile) Mesa 22.3.6", true, false, 3, 3, true, false},
        {"4.6.0 NVIDIA 535.54.03", true, false, 4, 6, true, false},
        {"3.1 Mesa 22.3.6", true, false, 3, 1, false, false},
        {"2.1 Mesa", true, false, 2, 1, false, false},
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", true, true, 3, 0, false, true},
        {"OpenGL ES 3.2 Mesa 22.3.6", true, true, 3, 2, false, true},
        {"OpenGL ES 2.0 (WebGL 1.0 (OpenGL ES 2.0 Chromium))", true, true, 2, 0, false, false},
        {"", false, false, 0, 0, false, false},
        {"OpenGL ES ", false, false, 0, 0, false, false},
        {"three.three", false, false, 0, 0, false, false},
        {"3.", false, false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = GlVersion::Parse(c.text);
        ASSERT_EQ(version.has_value(), c.parses);
        // Rows that must not parse stop here, so the zeros and flags in their other columns are
        // fillers that are not compared.
        if (!version) continue;
        EXPECT_EQ(version->es, c.es);
        EXPECT_EQ(version->major, c.major);
        EXPECT_EQ(version->minor, c.minor);
        EXPECT_EQ(version->Suffices(false), c.desktopBuildRuns);
        EXPECT_EQ(version->Suffices(true), c.webBuildRuns);
    }
}

}  // namespace
}  // namespace sleigh
