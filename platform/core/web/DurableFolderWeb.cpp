// The page's user data folder is an IndexedDB mount (app/web/shell.html): each write
// is copied to the database. One copy runs at a time; writes made meanwhile are taken
// by one more copy when it ends.
#include <emscripten/emscripten.h>

#include "platform/core/DurableFolder.h"

namespace ws {

void MakeFolderDurable(const std::string&) {
  EM_ASM({
    var s = Module.saveSync || (Module.saveSync = {running : false, again : false});
    if (s.running) {
      s.again = true;
      return;
    }
    var run = function() {
      s.running = true;
      s.again = false;
      FS.syncfs(
          false, function(error) {
            if (error) err('saves: could not be stored in the browser (' + error + ')');
            s.running = false;
            Module.savesStored = (Module.savesStored || 0) + 1;
            if (s.again) run();
          });
    };
    run();
  });
}

}  // namespace ws
