/*
 * Opens the folder itself and fsyncs it; a folder that cannot be opened is skipped quietly.
 */
#include "platform/core/DurableFolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace ws {

void MakeFolderDurable(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace ws
