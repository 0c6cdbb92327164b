/*
 * Runs a game session frame by frame in process, with the driver supplying input and observing
 * each finished frame.
 */
#include "app/HeadlessPlay.h"

#include <utility>

namespace sleigh {

std::unique_ptr<HeadlessPlay> HeadlessPlay::Open(const CommandLine& options, std::string& error) {
    std::unique_ptr<GameSession> session = GameSession::Create(options, error);
    if (!session) return nullptr;
    return std::unique_ptr<HeadlessPlay>(new HeadlessPlay(std::move(session)));
}

HeadlessPlay::HeadlessPlay(std::unique_ptr<GameSession> session)
    : _session(std::move(session)), _driver(std::make_unique<RunDriver>(*_session, nullptr)) {
    PollFrom(nullptr);
}

HeadlessPlay::~HeadlessPlay() {
    // The engine could otherwise keep pointing at input that the driver holds, which goes in the
    // next step.
    GetEngine().SetInputSource(nullptr);
    _driver.reset();  // before the session it watches
}

void HeadlessPlay::PollFrom(InputSource* input) {
    GetEngine().SetInputSource(input ? input : &_driver->Input());
}

void HeadlessPlay::Frame() {
    GetEngine().RunFrame(_clock);
    _driver->AfterFrame();
}

void HeadlessPlay::Play(long frameLimit, const std::function<void()>& afterFrame) {
    // The count is the engine's running total, so Play(100) after 100 frames runs nothing.
    while (!_driver->Finished() && GetEngine().time.frameCount < frameLimit) {
        Frame();
        if (afterFrame) afterFrame();
    }
}

bool HeadlessPlay::InGame() {
    // The manager is kept once found; the search repeats while the reference is empty.
    if (!_game) _game = GetEngine().FindFirstActive<GameManager>();
    return _game && _game->currentGameState == GameManager::GameState::INGAME;
}

}  // namespace sleigh
