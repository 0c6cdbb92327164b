/*
 * Records social SDK calls as JSON lines and holds the two callbacks given to Init. Init only
 * marks a start as pending; the next DeliverPending settles the outcome and then runs the
 * callback, which can therefore already ask IsInitialized. NotifyGameShown calls its callback at
 * once.
 */
#include "platform/sdk/SocialSdk.h"

#include <nlohmann/json.hpp>

namespace sleigh {

SocialSdk::SocialSdk(std::filesystem::path file) : _log(std::move(file), "social events") {}

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    _onInit = std::move(onInitComplete);
    _onHide = std::move(onHideUnity);
    _initPending = true;
    Append(nlohmann::json{{"call", "init"}}.dump());
}

void SocialSdk::DeliverPending() {
    if (!_initPending) return;
    _initPending = false;
    // Decided at delivery, so SetFailInitialization still counts when called after Init.
    _initialized = !_failInit;
    if (_onInit) _onInit();
}

void SocialSdk::ActivateApp() { Append(nlohmann::json{{"call", "activateApp"}}.dump()); }

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    Append(nlohmann::json{{"call", "setAdvertiserTrackingEnabled"}, {"enabled", enabled}}.dump());
}

void SocialSdk::LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                            const Parameters& parameters) {
    // Starts as an object so that an empty parameter list is written as {} and not null.
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : parameters)
        std::visit([&, k = key](const auto& v) { params[k] = v; }, value);
    nlohmann::json line{{"call", "logAppEvent"}, {"event", std::string(eventName)}, {"parameters", params}};
    line["valueToSum"] = valueToSum ? nlohmann::json(*valueToSum) : nlohmann::json(nullptr);
    Append(line.dump());
}

void SocialSdk::NotifyGameShown(bool shown) {
    Append(nlohmann::json{{"call", "onHideUnity"}, {"isGameShown", shown}}.dump());
    if (_onHide) _onHide(shown);
}

}  // namespace sleigh
