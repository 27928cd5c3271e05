/*
 * Ties a temp folder to an object's lifetime and resolves names relative to it, so a test can
 * write data files, hand Path() to a loader and read the files back.
 */
#pragma once
// A scratch data folder for one test, removed when the test ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class DataDir {
public:
    DataDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests carry slashes in both names, and left in they would turn one folder
        // name into nested folders.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        // The process id keeps test processes running side by side apart. Clearing first drops
        // leftovers from an earlier run with the same id.
        path_ = std::filesystem::temp_directory_path() / ("gk_data_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "tables");
        std::filesystem::create_directories(path_ / "raw");
    }
    ~DataDir() { std::filesystem::remove_all(path_); }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& rel) const { return (path_ / rel).string(); }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(path_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(path_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};
