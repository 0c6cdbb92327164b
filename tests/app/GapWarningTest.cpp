// Before every gap of a shipped level stands a warning that the skilled bot passes at least two seconds
// before it reaches the gap's lip: time enough to see the gap and gather speed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

constexpr double kLeastWarningSeconds = 2.0;
// Two minutes of game time at 60 frames a second: 7200 frames.
constexpr long kFrameBudget = 60L * 60 * 2;

// The two lists run in step: entry i of both belongs to gap i + 1.
struct Marks {
    std::vector<float> warnings;  ///< z of each warning, in order
    std::vector<float> lips;      ///< z of each take-off check at a gap's lip
};

// Looks the marks up by name, counting from 1: for level 3 Level3/GapWarning1 and
// Level3/TakeOffCheck1, then 2 and so on until neither exists. Gives empty lists while the level's
// objects are not there yet, so the caller can ask again each frame.
Marks FindMarks(Engine& engine, int level) {
    Marks marks;
    const std::string root = "Level" + std::to_string(level) + "/";
    for (int i = 1;; ++i) {
        const SceneObject* warning = engine.FindObject(root + "GapWarning" + std::to_string(i));
        const SceneObject* lip = engine.FindObject(root + "TakeOffCheck" + std::to_string(i));
        if (!warning && !lip) break;
        // Half a pair is a failure, and stopping here keeps the two lists equally long.
        if (!warning || !lip) {
            ADD_FAILURE() << root << ": gap " << i << " lacks its warning or its take-off check";
            break;
        }
        marks.warnings.push_back(warning->Node().Position().z);
        marks.lips.push_back(lip->Node().Position().z);
    }
    return marks;
}

TEST(GapWarningTest, TheSkilledBotPassesEachGapsWarningTwoSecondsOrMoreBeforeItsLip) {
    LogCapture quiet;
    const fs::path dataDir = fs::temp_directory_path() / ("sleigh-gap-warning-" + std::to_string(::getpid()));
    int gaps = 0;
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The previous level's session ended with its pass of the loop, so its folder can go; each
        // level then starts without saved progress.
        fs::remove_all(dataDir);
        CommandLine options = CommandLine::HeadlessAutoplay(1, 1, dataDir.string());
        options.startLevel = level;
        std::string error;
        auto session = GameSession::Create(options, error);
        ASSERT_TRUE(session) << error;
        Engine& engine = session->GetEngine();
        RunDriver driver(*session, nullptr);
        engine.SetInputSource(&driver.Input());
        // A fixed step makes the measured seconds game time, whatever the speed of the machine.
        ManualClock clock(1.0 / 60.0);
        session->Start();
        Marks marks;
        std::vector<double> passedWarning, passedLip;
        while (!driver.Finished() && engine.time.frameCount < kFrameBudget) {
            engine.RunFrame(clock);
            driver.AfterFrame();
            // Asked until the level's objects exist, then kept: the marks are plain numbers, so
            // they do not depend on the objects staying alive.
            if (marks.lips.empty()) marks = FindMarks(engine, level);
            const PlayerController* controller = PlayerController::instance.Get();
            const Player* player = controller ? controller->currentPlayer.Get() : nullptr;
            if (!player || marks.lips.empty()) continue;
            const float z = player->Node().Position().z;
            // The count of marks passed is also the index of the next one: with one time stored, z
            // is held against warnings[1]. The marks therefore have to lie in rising z, and one
            // frame stores at most one time per list.
            if (passedWarning.size() < marks.warnings.size() && z >= marks.warnings[passedWarning.size()])
                passedWarning.push_back(engine.time.time);
            if (passedLip.size() < marks.lips.size() && z >= marks.lips[passedLip.size()])
                passedLip.push_back(engine.time.time);
        }
        ASSERT_FALSE(marks.lips.empty()) << "no gap";
        // Both sizes must match before the loop below indexes the two lists of times by gap.
        ASSERT_EQ(passedLip.size(), marks.lips.size()) << "the bot did not reach every lip";
        ASSERT_EQ(passedWarning.size(), marks.warnings.size());
        for (size_t i = 0; i < passedLip.size(); ++i) {
            EXPECT_LT(marks.warnings[i], marks.lips[i]);
            EXPECT_GE(passedLip[i] - passedWarning[i], kLeastWarningSeconds) << "gap " << i + 1;
        }
        gaps += static_cast<int>(marks.lips.size());
    }
    fs::remove_all(dataDir);
    EXPECT_GE(gaps, 12) << "every level has at least one gap";
}

}  // namespace
}  // namespace sleigh
