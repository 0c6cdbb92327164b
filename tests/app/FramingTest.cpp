// The game as the player meets it while the bot plays three levels: the whole herd formed and on screen,
// the ball in sight past the herd, nothing of a level left in the next, and the coins stored as reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/HeadlessPlay.h"
#include "herd/PlayerSanta.h"
#include "platform/core/Preferences.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace sleigh {
namespace {

struct BotRun {
    std::vector<LevelRecord> levels;
    int storedCoins = -1;
};

/// Plays `levels` levels headless with the bot on a fresh data folder, calling `inGame` after every
/// in-game frame.
BotRun Play(int levels, uint64_t seed, const std::function<void()>& inGame) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("framing-" + std::to_string(seed) + "-" + std::to_string(::getpid()));
    sleigh::testing::RemoveTree(dir);
    std::string error;
    auto play = HeadlessPlay::Open(CommandLine::HeadlessAutoplay(levels, seed, dir.string()), error);
    EXPECT_TRUE(play) << error;
    if (!play) return {};
    play->Start();
    play->Play(60L * 60 * 5, [&] {
        if (play->InGame()) inGame();
    });
    play->Driver().Finish();
    BotRun run{play->Driver().Levels(), play->GetEngine().Prefs().GetInt("COINS")};
    sleigh::testing::RemoveTree(dir);
    return run;
}

/// Whether the segment from `from` to `to` passes through the mesh a part draws: a look at the box
/// around the mesh first, then at its triangles.
bool Crosses(const MeshRenderer& part, const MeshData& mesh, Vec3 from, Vec3 to) {
    Mat4 toLocal;
    if (!part.Node().LocalToWorld().InverseAffine(toLocal) || mesh.positions.empty()) return false;
    const Vec3 a = toLocal.TransformPoint(from), b = toLocal.TransformPoint(to);
    Vec3 low = mesh.positions[0], high = mesh.positions[0];
    for (const Vec3 p : mesh.positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const float start[3] = {a.x, a.y, a.z}, end[3] = {b.x, b.y, b.z};
    const float lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = end[i] - start[i];
        if (std::abs(d) < 1e-9f) {
            if (start[i] < lows[i] || start[i] > highs[i]) return false;
            continue;
        }
        const float t0 = (lows[i] - start[i]) / d, t1 = (highs[i] - start[i]) / d;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        if (enter > leave) return false;
    }
    const Vec3 dir = b - a;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 p0 = mesh.positions[mesh.indices[i]], p1 = mesh.positions[mesh.indices[i + 1]];
        const Vec3 p2 = mesh.positions[mesh.indices[i + 2]];
        const Vec3 e1 = p1 - p0, e2 = p2 - p0, q = dir.Cross(e2);
        const float det = e1.Dot(q);
        if (std::abs(det) < 1e-12f) continue;
        const Vec3 s0 = a - p0;
        const float u = s0.Dot(q) / det;
        if (u < 0.0f || u > 1.0f) continue;
        const Vec3 r = s0.Cross(e1);
        const float v = dir.Dot(r) / det;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = e2.Dot(r) / det;
        if (t >= 0.0f && t <= 1.0f) return true;
    }
    return false;
}

/// How much of the ball the main camera sees past the sleigh and the deer: rays from the camera to
/// points spread over the ball's near face, its centre among them.
struct BallView {
    float share = 1.0f;
    bool centreSeen = true;
};

BallView ViewOfBall(const PlayerSanta& santa, std::vector<MeshRenderer*>& parts) {
    const Camera* camera = Camera::Main();
    const SphereCollider* sphere = santa.GetComponent<SphereCollider>();
    if (!camera || !sphere) return {};
    parts.clear();
    for (const Ref<SceneNode>& member : santa.instantiatedList)
        if (const SceneNode* node = member.Get()) node->Owner().GetComponentsInChildren(parts, false);
    const Vec3 eye = camera->Node().Position();
    const Vec3 centre = santa.Node().Position();
    const Vec3 toBall = (centre - eye).Normalized();
    const Vec3 right = toBall.Cross(Vec3::Up()).Normalized(), up = right.Cross(toBall).Normalized();
    const auto hidden = [&](Vec3 point) {
        return std::any_of(parts.begin(), parts.end(), [&](const MeshRenderer* part) {
            return Crosses(*part, Engine::Current().Meshes().Data(part->Mesh()), eye, point);
        });
    };
    BallView view;
    int seen = 0, points = 0;
    for (const float r : {0.0f, 0.45f, 0.85f}) {
        for (int k = 0; k < (r == 0.0f ? 1 : 8); ++k) {
            const float a = 0.7853982f * static_cast<float>(k);
            const Vec3 onFace = centre + (right * std::cos(a) + up * std::sin(a)) * (r * sphere->radius) -
                                toBall * (std::sqrt(1.0f - r * r) * sphere->radius);
            const bool behind = hidden(onFace);
            ++points;
            seen += behind ? 0 : 1;
            if (r == 0.0f) view.centreSeen = !behind;
        }
    }
    view.share = static_cast<float>(seen) / static_cast<float>(points);
    return view;
}

TEST(FramingTest, ThreeLevelsOfTheBotShowTheWholeHerdFormedAndTheBallPastIt) {
    std::vector<MeshRenderer*> parts;
    long frames = 0, centreHidden = 0;
    double seenSum = 0.0;
    const BotRun run = Play(3, 1, [&] {
        const PlayerSanta* santa = PlayerSanta::Instance().Get();
        if (!santa) return;
        const BallView view = ViewOfBall(*santa, parts);
        ++frames;
        centreHidden += view.centreSeen ? 0 : 1;
        seenSum += view.share;
    });
    ASSERT_EQ(run.levels.size(), 3u);
    for (const LevelRecord& level : run.levels) {
        SCOPED_TRACE("level " + std::to_string(level.level + 1));
        EXPECT_EQ(level.result, "victory");
        EXPECT_GT(level.formation.frames, 1000);
        EXPECT_GE(level.formation.complete, level.formation.frames * 99 / 100);
        EXPECT_LE(level.formation.maxSleighLag, 20.0f);
        EXPECT_GE(level.formation.deerInView, 0.85);
        EXPECT_EQ(level.leftoverDeer, 0);
    }
    EXPECT_EQ(run.levels.back().coins, run.storedCoins);
    // The herd trails along the ball's path, so only in a steep dive toward the camera's line of sight does
    // a deer or the sleigh pass in front of the ball, and then briefly.
    ASSERT_GT(frames, 0);
    EXPECT_LE(centreHidden, frames / 100) << "the ball's centre is in sight in 99 % of the frames";
    EXPECT_GE(seenSum / static_cast<double>(frames), 0.95) << "and nearly all of the ball on average";
}

}  // namespace
}  // namespace sleigh
