// Helpers shared by the tree and writer tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<pthread.h>)
#include <pthread.h>
#define RVXML_TEST_HAS_PTHREAD 1
#endif

#include "xml/rvXML.h"
#include "xml/rvXML_text.h"

namespace rvxml_test {

// Pins the settings that typed values and 8-bit output depend on, so results do
// not follow the machine the tests run on.
class PinnedLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rvxml::SetSystemAnsiCodePage(1250);
    rvxml::SetDecimalSeparator(u'.');
  }
  void TearDown() override {
    rvxml::SetSystemAnsiCodePage(0);
    rvxml::SetDecimalSeparator(0);
  }
};

// A node's byte data as a plain vector, to compare with expected bytes.
inline std::vector<std::uint8_t> Bytes(const TrvXMLNode& n) { return {n.ByteStream.begin(), n.ByteStream.end()}; }

// Readable form of UTF-16 text for failure messages.
inline std::string Show(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

// UTF-16 little-endian bytes of text.
inline std::string Utf16Bytes(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// Names of the children of node, joined by spaces.
inline std::string ChildNames(const TrvXMLNode& node) {
  std::string out;
  for (const auto& c : node.Children()) {
    if (!out.empty()) out += ' ';
    out += Show(c->Name);
  }
  return out;
}

// Runs fn on a thread with a 256 KiB stack where the platform lets the test choose
// it (elsewhere on the calling thread): work whose stack use grows with the depth
// of a tree then fails on a deep test tree instead of passing by luck on a big
// main-thread stack.
inline void RunOnSmallStack(const std::function<void()>& fn) {
#ifdef RVXML_TEST_HAS_PTHREAD
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  auto call = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  const int rc = pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&fn));
  pthread_attr_destroy(&attr);
  ASSERT_EQ(rc, 0);
  pthread_join(thread, nullptr);
#else
  fn();
#endif
}

}  // namespace rvxml_test
