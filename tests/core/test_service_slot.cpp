// The backend slot of a service interface: Install fills only an empty slot, Replace
// swaps explicitly, and a service used with nothing installed logs the fault and answers
// with its do-nothing backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ServiceSlot.h"

namespace ws {
namespace {

struct Greeter {
  static constexpr const char* kServiceName = "Greeter";
  virtual ~Greeter() = default;
  virtual std::string Greet() const = 0;
};

// Counts how many of its kind are alive, so a test sees which backend a slot dropped.
struct NamedGreeter : Greeter {
  explicit NamedGreeter(std::string n) : name(std::move(n)) { ++alive; }
  ~NamedGreeter() override { --alive; }
  std::string Greet() const override { return name; }
  std::string name;
  static inline int alive = 0;
};

using Slot = ServiceSlot<Greeter>;

class ServiceSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::ClearHistory();
    Slot::Replace(nullptr);
  }
  void TearDown() override {
    Slot::Replace(nullptr);
    Log::SetEchoToStderr(true);
    Log::ClearHistory();
  }
  static std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const LogEntry& e : Log::History())
      if (e.level == LogLevel::Error) out.push_back(e.text);
    return out;
  }
  NamedGreeter none{"nobody"};  // the interface's do-nothing backend
};

TEST_F(ServiceSlotTest, AnEmptySlotLogsOnceAndAnswersWithTheDoNothingBackend) {
  EXPECT_EQ(Slot::Installed(), nullptr);
  EXPECT_EQ(&Slot::GetOr(none), &none);
  EXPECT_EQ(Slot::GetOr(none).Greet(), "nobody");
  ASSERT_EQ(Errors().size(), 1u) << "one error however often the service is used";
  EXPECT_EQ(Errors()[0],
            "Greeter: no backend installed (the application installs one at start-up); its "
            "calls do nothing");

  // Once a backend has come and gone, the empty slot is reported again.
  Slot::Install(std::make_unique<NamedGreeter>("sandbox"));
  EXPECT_EQ(Slot::GetOr(none).Greet(), "sandbox");
  Slot::Replace(nullptr);
  EXPECT_EQ(Slot::GetOr(none).Greet(), "nobody");
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(ServiceSlotTest, InstallFillsOnlyAnEmptySlot) {
  EXPECT_TRUE(Slot::Install(std::make_unique<NamedGreeter>("first")));
  EXPECT_EQ(Slot::GetOr(none).Greet(), "first");
  EXPECT_TRUE(Errors().empty());

  EXPECT_FALSE(Slot::Install(std::make_unique<NamedGreeter>("second")));
  EXPECT_EQ(Slot::GetOr(none).Greet(), "first") << "the installed backend stays";
  EXPECT_EQ(NamedGreeter::alive, 2) << "the refused backend is dropped (this and `none`)";
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "Greeter: a backend is installed already; Install keeps it (Replace swaps)");

  Slot::Replace(nullptr);
  EXPECT_FALSE(Slot::Install(nullptr));
  EXPECT_EQ(Slot::Installed(), nullptr);
  EXPECT_EQ(Errors().back(), "Greeter: Install was given no backend");
}

TEST_F(ServiceSlotTest, ReplaceSwapsAndHandsBackTheBackendItHeld) {
  EXPECT_EQ(Slot::Replace(std::make_unique<NamedGreeter>("sandbox")), nullptr);
  std::unique_ptr<Greeter> before = Slot::Replace(std::make_unique<NamedGreeter>("fake"));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->Greet(), "sandbox");
  EXPECT_EQ(Slot::GetOr(none).Greet(), "fake");

  // Putting the earlier one back restores it (what a test does when it ends).
  Slot::Replace(std::move(before));
  EXPECT_EQ(Slot::GetOr(none).Greet(), "sandbox");
  EXPECT_EQ(Slot::Replace(nullptr)->Greet(), "sandbox");
  EXPECT_EQ(Slot::Installed(), nullptr);
  EXPECT_TRUE(Errors().empty()) << "replacing is never an error";
}

}  // namespace
}  // namespace ws
