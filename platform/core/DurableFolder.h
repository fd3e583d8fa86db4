// Makes a file replacement durable beyond the process, after the rename that put the
// new file in place. Natively the folder is flushed to the disk (without that a power
// cut may undo the rename). In a browser page the user data folder lives in memory
// over IndexedDB: the change is copied to the browser's database at once, so a reload
// keeps it and a killed tab loses at most the write in flight.
#pragma once

#include <string>

namespace ws {

void MakeFolderDurable(const std::string& folder);

}  // namespace ws
