// The sandbox backends of the three ad services, for desktop, browser and headless
// runs: the executable installs them at start-up, and tests that run the game's flow
// install them through their fixture. Nothing in the engine installs them by itself.
#pragma once

namespace ws {

// Installs a fresh SandboxAdMob, SandboxMobVista and SandboxVideoAds into the empty
// service slots. A slot that holds a backend already keeps it (the error is logged).
void InstallSandboxBackends();

}  // namespace ws
