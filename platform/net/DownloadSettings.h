// Limits of one web download. The defaults suit the game's small feeds and pictures
// over a phone connection; tests shorten the time-outs.
#pragma once

#include <cstddef>

namespace ws {

struct DownloadSettings {
  float connectTimeoutSeconds = 10;  // time to open the connection (DNS and TLS included)
  // The transfer ends with a time-out error when it stays below lowSpeedBytesPerSecond
  // for lowSpeedSeconds (a server that drips bytes or stalls). 0 seconds switches it off;
  // curl counts this in whole seconds, so fractions round up.
  float lowSpeedSeconds = 20;
  int lowSpeedBytesPerSecond = 32;
  float totalTimeoutSeconds = 60;         // whole transfer; 0 = no limit
  size_t maxBodyBytes = 8 * 1024 * 1024;  // a longer body ends with an error
  int maxRedirects = 5;                   // redirects followed (http and https only)
};

}  // namespace ws
