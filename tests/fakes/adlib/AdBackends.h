// The ad-service slots in tests. A test installs what it needs and its fixture empties
// the slots when it ends, so no backend outlives its test:
//   - tests that run the game's flow (which shows ads) use the sandboxes: UseSandboxAds()
//     in SetUp;
//   - tests that drive the ad layer install the scriptable fakes (FakeAdMob::Replace()
//     and the others);
//   - either way ClearAdBackends() in TearDown.
#pragma once

namespace ws {

// Fresh sandbox backends in all three slots, in place of what is there.
void UseSandboxAds();
// Empties the three slots: the services answer with their do-nothing backends (and
// log that) until something is installed again.
void ClearAdBackends();

}  // namespace ws
