#pragma once
// The designer's numbers for stunts, from content/stunts.json:
//
//   {"minAirTime": 0.3, "cleanUprightDegrees": 30, "cleanWheelsWindow": 0.25, "crashTiltDegrees": 75,
//    "pointsPerAirSecond": 100, "flipPoints": 500, "rollPoints": 400, "spinPoints": 300,
//    "comboStep": 0.5, "chainStep": 0.5, "chainWindow": 2, "maxMultiplier": 5,
//    "roughLandingFactor": 0.5, "pointsPerCoin": 50}
//
// Seconds are seconds of stepped physics time. Every field is optional (the defaults below); a
// value of the wrong type or out of its range is a problem and keeps the default.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

struct StuntRules {
    float minAirTime = 0.3f;  // all wheels off this long before a jump is a stunt
    float cleanUprightDegrees = 30;  // a clean landing touches down at most this far from upright
    float cleanWheelsWindow = 0.25f;  // ... and has all its wheels down within this after touchdown
    float crashTiltDegrees = 75;  // touching down further from upright is on the roof or side
    int pointsPerAirSecond = 100;
    int flipPoints = 500;  // each whole front or back flip
    int rollPoints = 400;  // each whole barrel roll
    int spinPoints = 300;  // each whole flat spin
    float comboStep = 0.5f;  // multiplier gained per rotation or kind beyond the first
    float chainStep = 0.5f;  // multiplier gained per clean landing chained before it
    float chainWindow = 2;  // seconds from one clean landing to the next one it chains with
    float maxMultiplier = 5;
    float roughLandingFactor = 0.5f;  // a rough landing banks this share of the points
    int pointsPerCoin = 50;  // the coin rate: stunt points per coin

    // The rules of a stunts object; problems name the file and the key.
    static StuntRules FromJson(const nlohmann::json& object, std::vector<std::string>& problems);
    // content/stunts.json; problems are error lines of the log, a missing file the defaults.
    static StuntRules FromContentFile();
    static constexpr const char* kFile = "stunts.json";
};

}  // namespace vorn
