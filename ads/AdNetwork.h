// Ad slots of a sequence. The remote sequence file and the generator write a slot as
// its integer; scene data may use the number or the name. An integer outside the enum
// is kept as it is and behaves like EMPTY: never prepared, always counts as shown.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Reflection.h"

namespace ws {

enum class AdNetwork : int {
  EMPTY = 0,
  ADMOBINTERSTITIAL = 1,
  ADMOBHOUSEINTERSTITIAL = 2,
  PELMOINTERSTITIAL = 3,
  ADMOBREWARDEDVIDEO = 4,
  OrvoVideo = 5,
  OrvoRewardedVideo = 6,
  MobvistaINTERSTITIAL = 7,
  MobvistaRewarded = 8,
};

}  // namespace ws

WORKSITE_ENUM(ws::AdNetwork, EMPTY, ADMOBINTERSTITIAL, ADMOBHOUSEINTERSTITIAL, PELMOINTERSTITIAL,
              ADMOBREWARDEDVIDEO, OrvoVideo, OrvoRewardedVideo, MobvistaINTERSTITIAL,
              MobvistaRewarded)

namespace ws {

// The slot's name in log lines ("ADMOBINTERSTITIAL"); a value outside the enum prints
// its number.
inline std::string AdNetworkName(AdNetwork network) { return EnumToString(network); }

// Written as the integer (the file format); read from a number or a name.
template <>
struct ValueCodec<AdNetwork> {
  static Value To(AdNetwork n) { return Value(int64_t(static_cast<int>(n))); }
  static bool From(const Value& v, AdNetwork& out, ReadContext*, std::string& err) {
    if (v.isNumber()) {
      // Any 32-bit whole number is kept as it is (an unknown slot shows nothing); a
      // number beyond 32 bits is not a slot of the file format.
      int64_t number = 0;
      if (!v.asExactInt(number)) return err = reflect::KindError("slot number", v), false;
      if (!std::in_range<int32_t>(number))
        return err = "slot number out of range: " + std::to_string(number), false;
      out = static_cast<AdNetwork>(number);
      return true;
    }
    if (v.isString()) {
      int value = 0;
      if (!EnumNames<AdNetwork>::Table().ValueOf(v.asString(), value))
        return err = "unknown ad slot \"" + v.asString() + "\"", false;
      out = static_cast<AdNetwork>(value);
      return true;
    }
    return err = reflect::KindError("ad slot number or name", v), false;
  }
};

}  // namespace ws
