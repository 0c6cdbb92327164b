#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/sdk/EventLogFile.h"

namespace sleigh {

/// The social network SDK front (app events). The file-backed implementation appends one JSON line per
/// call to social.jsonl in the data folder, e.g. {"call": "logAppEvent", "event":
/// "fb_mobile_level_achieved", "parameters": {"fb_level": 0}}. Callbacks are delivered on the main thread
/// from the frame loop (DeliverPending), like the real SDK's.
class SocialSdk {
public:
    using Value = std::variant<int, float, std::string>;
    using Parameters = std::map<std::string, Value>;

    explicit SocialSdk(std::filesystem::path file);

    bool IsInitialized() const { return _initialized; }
    /// Starts initialisation; `onInitComplete` runs once it has ended (successfully or not, see
    /// SetFailInitialization), `onHideUnity(isGameShown)` whenever the game is hidden or shown.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    void ActivateApp();
    void SetAdvertiserTrackingEnabled(bool enabled);
    void LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                     const Parameters& parameters);

    /// Runs callbacks that are due (called by the engine once per frame).
    void DeliverPending();
    /// Test and platform hooks: make the next initialisation fail; the game was hidden or shown
    /// (window focus or minimise in play).
    void SetFailInitialization(bool fail) { _failInit = fail; }
    void NotifyGameShown(bool shown);

    const std::filesystem::path& File() const { return _log.Path(); }

private:
    void Append(const std::string& line) { _log.Append(line); }

    EventLogFile _log;
    bool _initialized = false;
    bool _failInit = false;
    bool _initPending = false;
    std::function<void()> _onInit;
    std::function<void(bool)> _onHide;
};

}  // namespace sleigh
