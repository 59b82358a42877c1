// A temporary folder of one test's own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

// The native and the sanitizer builds run the same tests at the same time, so a
// folder named after the test alone is shared by two processes that empty it
// under each other. Creating a folder is atomic: the first free name is ours.
inline std::filesystem::path FolderTestu(std::string_view przedrostek) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string nazwa = std::string(przedrostek) + (info != nullptr ? info->name() : "poza_testem");
  std::replace(nazwa.begin(), nazwa.end(), '/', '_');  // parameterised tests
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  for (unsigned n = std::random_device{}() % 1000000u;; ++n) {
    std::filesystem::path p = tmp / (nazwa + "_" + std::to_string(n));
    if (std::filesystem::create_directories(p)) return p;
  }
}
