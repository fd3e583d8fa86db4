#include "platform/core/SaveStore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace ws::SaveStore {
namespace {

constexpr size_t kMaxIdentifierBytes = 200;

// Shown in messages with NUL and other controls escaped.
std::string Quoted(std::string_view id) {
  std::string out = "\"";
  for (char ch : id) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20) {
      static const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

bool CheckIdentifier(std::string_view id) {
  if (IsValidIdentifier(id)) return true;
  Log::Error("Save store: refused identifier " + Quoted(id) +
             " (no path separators, \"..\", NUL or leading '.')");
  return false;
}

enum class Stored { Missing, Regular, Bad };

// One rule for every path: a regular file (or a link to one) is a record; nothing at all
// is a missing record; anything else that is there (a folder, a FIFO, a dangling link)
// is a bad record, which is reported and never read or replaced, so a read cannot block
// and a first run cannot write over what is there.
Stored StateOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (link.type() == fs::file_type::not_found) return Stored::Missing;
  if (ec) return Stored::Bad;
  return fs::is_regular_file(fs::status(path, ec)) ? Stored::Regular : Stored::Bad;
}

void ReportBad(std::string_view id, const std::string& path) {
  Log::Error("Save store: record " + Quoted(id) + " (" + path +
             ") is not a regular file; it is left as it is");
}

}  // namespace

bool IsValidIdentifier(std::string_view id) {
  return !id.empty() && id.size() <= kMaxIdentifierBytes && id.front() != '.' &&
         id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         id.find("..") == std::string_view::npos && id != Preferences::kFileName;
}

std::string PathOf(std::string_view id) {
  if (!IsValidIdentifier(id)) return "";
  return Application::dataFolder() + "/" + std::string(id);
}

bool Write(std::string_view id, std::string_view text) {
  if (!CheckIdentifier(id)) return false;
  const std::string path = PathOf(id);
  if (StateOf(path) == Stored::Bad) {
    ReportBad(id, path);
    return false;
  }
  return WriteFileAtomically(path, text);
}

std::optional<std::string> Read(std::string_view id) {
  if (!CheckIdentifier(id)) return std::nullopt;
  const std::string path = PathOf(id);
  switch (StateOf(path)) {
    case Stored::Missing:
      Log::Warning("Save store: no record " + Quoted(id) + "; using the default");
      return std::nullopt;
    case Stored::Bad:
      ReportBad(id, path);
      return std::nullopt;
    case Stored::Regular:
      break;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Save store: cannot read " + path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

bool Exists(std::string_view id) {
  if (!CheckIdentifier(id)) return false;
  return StateOf(PathOf(id)) != Stored::Missing;
}

bool Delete(std::string_view id) {
  if (!CheckIdentifier(id)) return false;
  const std::string path = PathOf(id);
  if (std::remove(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("Save store: cannot delete " + path + ": " + std::strerror(errno));
  return false;
}

}  // namespace ws::SaveStore
