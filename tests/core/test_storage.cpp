/*
 * Runs the file-backed storage against a real folder on disk: records written through SaveStore,
 * the atomic write beneath them, and the preferences file that lives in the same data folder. The
 * fixture points Application at a new temporary folder and empties the log, so tests can compare
 * the exact files and messages that result. The stores are process-wide, so a restart is imitated
 * with Preferences::Reload or Application::Reset, not with a new process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/SaveStore.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened also gives "", so an
// empty result alone does not prove that the file exists.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes can be read back by the
// very next line.
void WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int CountLogged(LogLevel level, const std::string& part) {
  int n = 0;
  for (const LogEntry& e : Log::History()) {
    if (e.level == level && e.text.find(part) != std::string::npos) ++n;
  }
  return n;
}

// Every test gets its own empty data folder.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so afterwards `pattern` holds the real
    // folder name.
    std::string pattern = ::testing::TempDir() + "ws-storage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Application::Reset();
    Application::SetDataFolder(folder_.string());
    Preferences::Reload();
    Log::SetEchoToStderr(false);
    Log::ClearHistory();
  }
  void TearDown() override {
    // A test stopped by a failed ASSERT never reaches its own reset, and the hook would then keep
    // references to locals that are gone.
    SetAtomicWriteCrashHookForTests(nullptr);
    Preferences::Reload();
    Application::Reset();
    Log::SetEchoToStderr(true);
    fs::remove_all(folder_);
  }
  // Counts direct entries only, with a subfolder as one entry.
  size_t FilesInFolder() const {
    return size_t(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }
  fs::path folder_;
};

TEST_F(StorageTest, RecordsRoundTripAsFilesNamedAfterTheIdentifier) {
  struct Row {
    const char* id;
    const char* text;
  };
  const Row rows[] = {
      {"LevelData0", "{\"locked\":false}"},
      {"LevelData19", "{\"locked\":true}"},
      {"with.dot", ""},
      {"unicode-é", "{\"name\":\"grue\\u00e9\"}\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_FALSE(SaveStore::Exists(r.id));
    // Writing "old" first makes the second write an overwrite, down to no bytes at all in the
    // "with.dot" row.
    ASSERT_TRUE(SaveStore::Write(r.id, "old"));
    ASSERT_TRUE(SaveStore::Write(r.id, r.text));
    EXPECT_TRUE(SaveStore::Exists(r.id));
    EXPECT_EQ(SaveStore::Read(r.id), r.text);
    EXPECT_EQ(ReadWhole(folder_ / r.id), r.text);
  }
  EXPECT_EQ(FilesInFolder(), std::size(rows));  // no temporary files left behind
  EXPECT_TRUE(SaveStore::Delete("LevelData0"));
  EXPECT_FALSE(SaveStore::Exists("LevelData0"));
  // Deleting a record that is already gone still succeeds, and the empty log below shows that it
  // does so silently.
  EXPECT_TRUE(SaveStore::Delete("LevelData0"));
  EXPECT_TRUE(Log::History().empty());
}

TEST_F(StorageTest, MissingRecordReadsEmptyWithAWarning) {
  // nullopt sets a missing record apart from an empty one, which reads as "".
  EXPECT_EQ(SaveStore::Read("LevelData7"), std::nullopt);
  EXPECT_EQ(CountLogged(LogLevel::Warning, "\"LevelData7\""), 1);
  EXPECT_EQ(Log::History().size(), 1u);
}

TEST_F(StorageTest, IdentifiersThatCouldEscapeTheFolderAreRefused) {
  // The explicit length 10 keeps the zero byte inside the string (5 + 1 + 4); without it the id
  // would end at "Level". "preferences.json" is a well-formed name but belongs to the preferences
  // file in the same folder.
  const std::string rows[] = {
      "",
      "a/b",
      "../LevelData0",
      "..",
      "a..b",
      "a\\b",
      ".hidden",
      ".LevelData0.tmp",
      std::string("Level\0Data", 10),
      "preferences.json",
      std::string(201, 'x'),
  };
  fs::create_directory(folder_ / "sub");
  const size_t before = FilesInFolder();
  for (const std::string& id : rows) {
    SCOPED_TRACE("id \"" + id + "\"");
    Log::ClearHistory();
    EXPECT_FALSE(SaveStore::Write(id, "{}"));
    // Counted straight after Write, so anything the read-only calls below log is not included.
    EXPECT_EQ(CountLogged(LogLevel::Error, "refused identifier"), 1);
    EXPECT_EQ(SaveStore::Read(id), std::nullopt);
    EXPECT_FALSE(SaveStore::Exists(id));
    EXPECT_EQ(SaveStore::PathOf(id), "");
  }
  EXPECT_EQ(FilesInFolder(), before);
  EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
  // This is where "../LevelData0" would have landed.
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "LevelData0"));
}

TEST_F(StorageTest, WriteStoppedBeforeTheRenameKeepsTheOldRecordWhole) {
  const std::string oldRecord = "{\"locked\":true}";
  ASSERT_TRUE(SaveStore::Write("LevelData1", oldRecord));
  std::string stoppedAt;
  // Returning true stops the write at this point. The hook is given the record's path, not the
  // temporary file's.
  SetAtomicWriteCrashHookForTests([&](const std::string& path) {
    stoppedAt = path;
    return true;
  });
  EXPECT_FALSE(SaveStore::Write("LevelData1", "{\"locked\":false}"));
  EXPECT_EQ(stoppedAt, SaveStore::PathOf("LevelData1"));
  EXPECT_EQ(SaveStore::Read("LevelData1"), oldRecord);
  // What the crash left: the new bytes in a temporary file, never in the record.
  std::vector<fs::path> temporaries;
  for (const auto& f : fs::directory_iterator(folder_))
    if (f.path().filename().string().rfind(".LevelData1.", 0) == 0) temporaries.push_back(f.path());
  ASSERT_EQ(temporaries.size(), 1u);
  EXPECT_EQ(ReadWhole(temporaries[0]), "{\"locked\":false}");

  SetAtomicWriteCrashHookForTests(nullptr);
  // The leftover temporary file does not get in the way of a later write.
  EXPECT_TRUE(SaveStore::Write("LevelData1", "{\"locked\":false}"));
  EXPECT_EQ(SaveStore::Read("LevelData1"), "{\"locked\":false}");
}

TEST_F(StorageTest, TemporaryNamesAreUniqueAndDeadWritersLeftoversGoAtTheFirstUse) {
  // Two writers of the same record must not share a temporary file, or their bytes could mix.
  EXPECT_NE(AtomicTempPath(folder_ / "LevelData1"), AtomicTempPath(folder_ / "LevelData1"));

  const pid_t child = fork();
  // _exit skips the exit handlers and stream flushing that the child inherited from the test
  // process.
  if (child == 0) _exit(0);
  // The browser build (under node) has one process and no fork: no writer can be gone.
  if (child < 0 && errno == ENOSYS) GTEST_SKIP() << "no second process can be started here";
  ASSERT_GT(child, 0);
  // Reaping matters: until it is waited for, an ended child stays a zombie and its process id
  // still counts as existing.
  waitpid(child, nullptr, 0);  // a writer that is gone
  const std::string dead = std::to_string(child), alive = std::to_string(getpid());
  struct Row {
    std::string file;
    bool removed;
  };
  // Leftovers are judged by the process id in their name: the first and third rows differ in
  // whether that process still runs.
  const Row rows[] = {
      {".LevelData1." + dead + ".0.tmp", true},    // killed mid-write
      {".LevelData2.tmp", true},                   // an older version's fixed name
      {".LevelData3." + alive + ".4.tmp", false},  // a writer still at work
      {"LevelData4.tmp", false},                   // a record, not a temporary file
      {".notes", false},
  };
  for (const Row& r : rows) WriteWhole(folder_ / r.file, "x");
  // A new process's first use of the folder.
  Application::Reset();
  Application::SetDataFolder(folder_.string());
  // The answer is ignored; the call is here for the clean-up that the first use sets off.
  SaveStore::Exists("LevelData0");
  for (const Row& r : rows) EXPECT_EQ(fs::exists(folder_ / r.file), !r.removed) << r.file;
}

TEST_F(StorageTest, WriteIntoAnUnusableFolderFailsWithOneError) {
  WriteWhole(folder_ / "plainfile", "x");
  // Nothing can be created below a path that is a plain file, so the write has to fail.
  Application::SetDataFolder((folder_ / "plainfile").string());
  Log::ClearHistory();
  EXPECT_FALSE(SaveStore::Write("LevelData0", "{}"));
  EXPECT_EQ(CountLogged(LogLevel::Error, "LevelData0"), 1);
  EXPECT_EQ(ReadWhole(folder_ / "plainfile"), "x");
}

TEST_F(StorageTest, PreferencesSurviveARestart) {
  Preferences::SetInt("PolicyAgreed", 1);
  Preferences::SetInt("Tutorial", -7);
  Preferences::SetString("player", "Ana \"the crane\"");
  Preferences::SetInt("gone", 3);
  Preferences::DeleteKey("gone");
  // Forgets the values in memory, so the getters below must find them in the file. No Save came
  // before: each change is written at once.
  Preferences::Reload();

  EXPECT_EQ(Preferences::GetInt("PolicyAgreed"), 1);
  // The default differs from the stored -7, so a lost value could not pass unnoticed.
  EXPECT_EQ(Preferences::GetInt("Tutorial", 5), -7);
  EXPECT_EQ(Preferences::GetString("player"), "Ana \"the crane\"");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  EXPECT_EQ(Preferences::GetInt("gone", 9), 9);
  EXPECT_EQ(ReadWhole(Preferences::FilePath()),
            R"({"PolicyAgreed":1,"Tutorial":-7,"player":"Ana \"the crane\""})");
  EXPECT_TRUE(Log::History().empty());
  // A key keeps its kind: the other getter gives the default, and says so once.
  EXPECT_EQ(Preferences::GetInt("player", 4), 4);
  // Asked twice on purpose: the error count below must stay at 1.
  EXPECT_EQ(Preferences::GetInt("player", 4), 4);
  EXPECT_EQ(Preferences::GetString("Tutorial", "none"), "none");
  EXPECT_EQ(CountLogged(LogLevel::Error, "\"player\" does not hold a whole number"), 1);
  EXPECT_EQ(CountLogged(LogLevel::Error, "\"Tutorial\" does not hold a text"), 1);
}

TEST_F(StorageTest, PreferencesFollowTheDataFolder) {
  Preferences::SetInt("Tutorial", 1);
  const fs::path other = folder_ / "other";
  Application::SetDataFolder(other.string());
  // The new folder has its own preferences, so the value set a moment ago is not seen here.
  EXPECT_FALSE(Preferences::HasKey("Tutorial"));
  Preferences::SetInt("Tutorial", 2);
  Application::SetDataFolder(folder_.string());
  // 1 and not 2: the change made in the other folder did not leak back.
  EXPECT_EQ(Preferences::GetInt("Tutorial"), 1);
  EXPECT_TRUE(fs::exists(other / "preferences.json"));
}

TEST_F(StorageTest, BadPreferencesFileStartsEmptyAndIsKeptUntilTheNextChange) {
  struct Row {
    const char* name;
    const char* content;
  };
  const Row rows[] = {
      {"truncated", "{\"PolicyAgreed\":1,"},
      {"not an object", "[1,2]"},
      {"binary", "\x01\x02garbage"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Has to come before the getters, otherwise values held from the previous row would hide the
    // bad file.
    Preferences::Reload();
    Log::ClearHistory();
    WriteWhole(Preferences::FilePath(), r.content);
    EXPECT_EQ(Preferences::GetInt("PolicyAgreed", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("PolicyAgreed"));
    // With nothing changed, Save reports success and leaves the unreadable file byte for byte as
    // it was.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadWhole(Preferences::FilePath()), r.content);
    // Three calls met the bad file, yet it is reported once.
    EXPECT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(CountLogged(LogLevel::Error, Preferences::FilePath()), 1);

    // The first real change gives up the old content: the file then holds this key alone.
    Preferences::SetInt("Tutorial", 1);
    EXPECT_EQ(ReadWhole(Preferences::FilePath()), R"({"Tutorial":1})");
  }
}

// Keys written by something else, of kinds the store does not hold, survive every
// rewrite as they are; reading one as a number or a text falls back, with one error.
TEST_F(StorageTest, PreferenceEntriesOfOtherKindsAreKeptAsTheyAre) {
  // Nothing has read the preferences since SetUp reloaded them, so the first getter loads this
  // text.
  WriteWhole(
      Preferences::FilePath(),
      R"({"a":1,"b":2.5,"c":true,"d":"text","e":99999999999,"f":null,"g":{"x":[1]},"PolicyAgreed":"yes"})");
  EXPECT_EQ(Preferences::GetInt("a"), 1);
  EXPECT_EQ(Preferences::GetString("d"), "text");
  // 2.5 is not cut down to 2; the default comes back instead.
  EXPECT_EQ(Preferences::GetInt("b", -1), -1);
  EXPECT_EQ(Preferences::GetInt("PolicyAgreed", 0), 0);
  EXPECT_EQ(Preferences::GetInt("PolicyAgreed", 0), 0);
  EXPECT_EQ(CountLogged(LogLevel::Error, "\"PolicyAgreed\" does not hold a whole number"), 1);

  Preferences::SetInt("Tutorial", 1);
  Preferences::SetInt("b", 3);  // a key of ours replaces the foreign value
  Preferences::Reload();
  // Keys come out in byte order, capitals before small letters, whatever their order in the file
  // that was read.
  EXPECT_EQ(
      ReadWhole(Preferences::FilePath()),
      R"({"PolicyAgreed":"yes","Tutorial":1,"a":1,"b":3,"c":true,"d":"text","e":99999999999,"f":null,"g":{"x":[1]}})");
}

}  // namespace
}  // namespace ws
