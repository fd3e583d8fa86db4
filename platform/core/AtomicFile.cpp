/*
 * Replaces a file as a whole: the bytes go to a temporary file beside it, are flushed to disk, and
 * are then renamed over the target, so a reader finds the old content or the new. Temporary names
 * carry the process id and a counter, which keeps writers apart and lets RemoveStaleTemporaries
 * tell leftovers from files in use. AtomicTempPath and TemporaryWriter must therefore agree on the
 * name format.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/DurableFolder.h"
#include "platform/core/Log.h"

namespace ws {
namespace {

AtomicWriteCrashHook& CrashHook() {
  static AtomicWriteCrashHook hook;
  return hook;
}

// "save.dat" gives ".", "/save.dat" gives "/" and "/a/b" gives "/a".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads errno for the message, so callers must restore it if a clean-up call came in between.
bool Fail(const std::string& path, const char* step) {
  Log::Error("Cannot write " + path + ": " + step + " failed (" + std::strerror(errno) + ")");
  return false;
}

// write may accept only part of the bytes or be interrupted by a signal, so the loop continues
// with what is left.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

// The temporary file shares the target's folder because rename cannot cross file systems.
// "/d/save.json" becomes, for process 123, "/d/.save.json.123.0.tmp".
std::string AtomicTempPath(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) +
         ".tmp";
}

namespace {
// The writer's process id in ".<name>.<pid>.<n>.tmp"; 0 for the old ".<name>.tmp"; -1
// when the file is not one of ours.
long TemporaryWriter(const std::string& file) {
  constexpr std::string_view suffix = ".tmp";
  // The shortest name that fits is ".a.tmp", six characters.
  if (file.size() < 6 || file[0] != '.' || file.compare(file.size() - 4, 4, suffix) != 0) return -1;
  const std::string stem = file.substr(1, file.size() - 5);  // "<name>.<pid>.<n>" or "<name>"
  const auto last = stem.find_last_of('.');
  if (last == std::string::npos) return 0;
  // For "save.json.123.0" the last two dots enclose 123. "save.json" has just one dot and counts
  // as the old form.
  const auto before = stem.find_last_of('.', last - 1);
  if (last == 0 || before == std::string::npos) return 0;
  const std::string pid = stem.substr(before + 1, last - before - 1);
  const std::string n = stem.substr(last + 1);
  auto digits = [](const std::string& t) {
    return !t.empty() && t.size() < 12 && t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(pid) || !digits(n)) return 0;
  return std::atol(pid.c_str());
}
}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const long writer = TemporaryWriter(file);
    // An error left in ec here or by the removal is overwritten by increment, so one stubborn file
    // does not end the scan.
    if (writer < 0 || !it->is_regular_file(ec)) continue;
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, under
    // another user. This process counts as alive too, so its own unfinished writes are kept.
    const bool alive = writer > 0 && (::kill(static_cast<pid_t>(writer), 0) == 0 || errno == EPERM);
    if (alive) continue;
    if (fs::remove(it->path(), ec)) ++removed;
  }
  return removed;
}

void SetAtomicWriteCrashHookForTests(AtomicWriteCrashHook hook) { CrashHook() = std::move(hook); }

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temp = AtomicTempPath(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, "creating the temporary file");
  // The data must be on disk before the rename, or a power cut could leave the final name on
  // incomplete content.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close and unlink may change errno, so the cause is saved for the message.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    errno = savedErrno;
    return Fail(path, "writing the temporary file");
  }
  // A hook returning true mimics a crash at this point: the target is untouched and the temporary
  // file stays behind.
  if (CrashHook() && CrashHook()(path)) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    errno = renameErrno;
    return Fail(path, "renaming the temporary file");
  }
  // Make the rename itself durable; without it a power cut may undo it.
  MakeFolderDurable(FolderOf(path));
  return true;
}

}  // namespace ws
