#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace eng::test {

// Loads a scene document into the engine and steps frames of 1/60 s, as a headless run does.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override { engine().reset(); }
    void TearDown() override { engine().reset(); }

    Scene& load(const nlohmann::json& doc, const std::string& name = "Test") {
        return engine().loadSceneDocument(name, doc);
    }
    Scene& emptyScene(const std::string& name = "Test") {
        return load(nlohmann::json{{"objects", nlohmann::json::array()}}, name);
    }
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine().runFrame(dt);
    }
    Scene& scene() { return *engine().scene(); }
};

}  // namespace eng::test
