#pragma once
// A context of its own for each test, with a fresh data folder (removed afterwards), a pinned clock
// and its build flavour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_clock.h"

namespace dashlight::testing {

class ServicesTest : public ::testing::Test {
protected:
    // The application's context for the test: its services start clean.
    engine::Context context;
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dashlight-services-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(dir_);
        context.dataFolder().set(dir_);
        context.clock().pin(engine::LocalDateTime{2025, 3, 14, 9, 26, 53, 0});
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dataDir() const { return dir_; }

    // Every line of a JSON-lines file, parsed (keeps key order).
    static std::vector<nlohmann::ordered_json> readLines(const std::filesystem::path& file) {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace dashlight::testing
