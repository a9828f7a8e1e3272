/*
 * The folder name combines the process id with the running test's suite and name, so tests and
 * concurrent runs get separate folders. Any folder left by an earlier run under that name is
 * removed first, and an empty config subfolder is created.
 */
#pragma once
// A temporary program folder per test (removed afterwards), so tests never write into the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class CTempFolder {
public:
    // The name comes from the current test info, so this must be constructed while a test runs.
    CTempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("velisk-app-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path / "config");
    }
    ~CTempFolder() { std::filesystem::remove_all(m_path); }
    std::string Dir() const { return m_path.string(); }
    std::string File(const std::string& relative) const { return (m_path / relative).string(); }
    void Write(const std::string& relative, const std::string& content) const {
        // Missing parent folders are not created, so the write silently does nothing if the parent
        // is absent.
        std::ofstream out(m_path / relative, std::ios::binary);
        out << content;
    }
    std::string Read(const std::string& relative) const {
        // A missing file reads as an empty string.
        std::ifstream in(m_path / relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
