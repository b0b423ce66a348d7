/*
 * Reads the player vehicles' handling from JSON, checks it and hands it to the vehicles.
 * FromContentFile loads the file and logs what FromContent found wrong; a bad value costs only
 * itself, and its field keeps the default. Part of the result stays in the design, and ApplyTo
 * sets the rest on a controller.
 */
#include "game/scenes/VehicleHandling.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scenes/Content.h"

namespace vorn {

std::vector<VehicleHandling> VehicleHandling::FromContent(const nlohmann::json& object,
                                                          std::vector<std::string>& problems) {
    std::vector<VehicleHandling> out;
    if (!object.is_object() || !object.contains("vehicles") || !object["vehicles"].is_array()) {
        static const std::string kMissing = "vehicles.json needs a \"vehicles\" array";
        problems.push_back(kMissing);
        return out;
    }
    int index = 0;
    for (const auto& v : object["vehicles"]) {
        // Messages count vehicles from 0 but names count from 1, so the first entry is reported as
        // vehicle 0 and named PlayerVehicle1. The increment below must stay after this line.
        std::string where = "vehicles.json: vehicle " + std::to_string(index);
        VehicleHandling h;
        h.design.name = "PlayerVehicle" + std::to_string(++index);
        h.design.tag = "Player";
        // Colour is optional and unreported: without exactly four entries the default stays, and
        // an entry that is not a number leaves just its own channel alone.
        if (v.is_object() && v.contains("color") && v["color"].is_array() && v["color"].size() == 4) {
            for (int i = 0; i < 4; ++i)
                if (v["color"][static_cast<std::size_t>(i)].is_number())
                    h.color[i] = v["color"][static_cast<std::size_t>(i)].get<float>();
        }
        // value() throws on anything but an object, hence the test. A missing "handling" becomes
        // an empty object, so every field keeps its default without a message.
        const nlohmann::json handling =
            v.is_object() ? v.value("handling", nlohmann::json::object()) : nlohmann::json::object();
        if (!handling.is_object()) problems.push_back(where + " \"handling\" must be an object");
        // An absent key is fine; a wrong type or range is reported and the field left as it was. A
        // mass of 299 is refused, for example, and 300 is taken.
        auto number = [&](const char* key, float& field, float lo, float hi) {
            if (!handling.is_object() || !handling.contains(key)) return;
            const auto& n = handling[key];
            if (!n.is_number() || n.get<double>() < lo || n.get<double>() > hi) {
                problems.push_back(where + " handling \"" + key + "\" must be a number from " +
                                   std::to_string(static_cast<int>(lo)) + " to " +
                                   std::to_string(static_cast<int>(hi)));
                return;
            }
            field = n.get<float>();
        };
        number("mass", h.design.mass, 300, 10000);
        number("maxspeed", h.design.maxspeed, 60, 400);
        number("engineTorque", h.engineTorque, 50, 3000);
        number("brakeTorque", h.brakeTorque, 200, 10000);
        number("steerAngle", h.steerAngle, 10, 60);
        number("wheelRadius", h.design.wheelRadius, 0.2f, 1.2f);
        number("suspensionDistance", h.design.suspensionDistance, 0.05f, 1.0f);
        number("bodyClearance", h.design.bodyClearance, 0.1f, 1.5f);
        if (handling.is_object() && handling.contains("bodySize")) {
            const auto& s = handling["bodySize"];
            // All or nothing: one bad number rejects the whole size. The loop checks ok first, so
            // it never indexes something that is not an array of three.
            bool ok = s.is_array() && s.size() == 3;
            for (std::size_t i = 0; ok && i < 3; ++i)
                ok = s[i].is_number() && s[i].get<double>() >= 0.3 && s[i].get<double>() <= 8;
            if (ok)
                h.design.bodySize = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
            else
                problems.push_back(where + " handling \"bodySize\" must be three numbers from 0.3 to 8");
        }
        // The wheels sit at the body's corners.
        h.design.track = std::max(1.0f, h.design.bodySize.x - 0.2f);
        // Derived after bodySize is settled, with floors for small bodies: a length of 4.5 gives
        // 2.79, while 2 would give 1.24 and is raised to 1.5.
        h.design.wheelBase = std::max(1.5f, h.design.bodySize.z * 0.62f);
        out.push_back(h);
    }
    return out;
}

std::vector<VehicleHandling> VehicleHandling::FromContentFile() {
    auto json = Content::ReadJson("vehicles.json");
    // An unreadable file gives an empty list, which callers must expect.
    if (!json) return {};
    std::vector<std::string> problems;
    auto out = FromContent(*json, problems);
    for (const auto& p : problems) Log::error("content: " + p);
    return out;
}

// Sets torques and steering only; mass, top speed and dimensions stay in the design and are not
// changed here.
void VehicleHandling::ApplyTo(VehicleController& vehicle) const {
    vehicle.engineTorque = engineTorque;
    vehicle.brakeTorque = brakeTorque;
    vehicle.steerAngle = steerAngle;
}

}  // namespace vorn
