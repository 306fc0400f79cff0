/*
 * Gives every profile test a store of its own, in a temporary directory named after the process id
 * and the running test, so parallel runs do not share a file. Qel_GlobalData and the engine keep
 * their state between tests, so SetUp opens the store and then puts time scale, random seed,
 * profile fields, developer keys and log back to fixed values. TearDown restores the shared
 * settings again and removes the directory.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "profile/DeveloperKeys.h"
#include "profile/Qel_GlobalData.h"
#include "tests/platform/EngineTestUtil.h"

namespace profile_test {

// A fresh profile record, a fresh store file and an empty log for each test.
class ProfileFixture : public eng::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("redazev-profile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed skips TearDown, and a later process can get the same id; old keys
        // left here would then be loaded as this test's.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::engine().openStore(dir_ / "redazev.db");
        eng::engine().setTimeScale(1);
        eng::engine().random().seed(7);
        Qel_GlobalData::ResetToDefaults();
        DeveloperKeys::SetEnabled(false);  // as a player's build starts, whatever this build is
        eng::log().clear();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::engine().setTimeScale(1);
        Qel_GlobalData::ResetToDefaults();
        DeveloperKeys::SetEnabled(false);
        std::filesystem::remove_all(dir_);
    }
    eng::KeyValueStore& store() { return eng::engine().store(); }
    bool logged(const std::string& line) const {
        for (auto& l : eng::log().lines())
            if (l == line) return true;
        return false;
    }
    int loggedCount(const std::string& line) const {
        int n = 0;
        for (auto& l : eng::log().lines()) n += l == line;
        return n;
    }

    std::filesystem::path dir_;
};

}  // namespace profile_test
