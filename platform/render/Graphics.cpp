/*
 * Keeps the render service's state in one function-local static and ties the engine's Render phase
 * to the current backend. In each Render phase the registered sources submit their primitives, the
 * UI items and primitives move into the last-frame copies, and the backend gets a request that
 * points at those copies. The scene itself is read only when a backend calls Build on that
 * request, so a capture between frames shows the old UI over the scene as it is by then.
 */
#include "platform/render/Graphics.h"

#include "platform/core/Engine.h"
#include "platform/render/FrameInput.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/headless/HeadlessBackend.h"

namespace ws {

namespace {
struct GraphicsState {
  RenderBackend* backend = &HeadlessBackend::Shared();
  bool hooked = false;
  bool resetHooked = false;
  std::vector<void (*)()> primitiveSources;
  FrameInput frame;
  Graphics::Stats stats;
  Graphics::TextureUploads uploads;
  Graphics::DrawCounters draws;
  bool passTiming = false;
  Graphics::PassTimes passes;
  // What the last Render phase drew, kept for captures between frames.
  UiDrawList lastUi;
  std::vector<RenderPrimitives::LineItem> lastLines;
  std::vector<RenderPrimitives::BillboardItem> lastBillboards;
};
GraphicsState& State() {
  static GraphicsState s;
  return s;
}

void RenderPhase() {
  GraphicsState& s = State();
  // Sources run before the copies below are taken; lines submitted later would be wiped by Clear
  // without being drawn.
  for (auto submit : s.primitiveSources) submit();
  UiDrawList& ui = UiDrawList::Current();
  s.lastLines.assign(RenderPrimitives::Lines().begin(), RenderPrimitives::Lines().end());
  s.lastBillboards.assign(RenderPrimitives::Billboards().begin(),
                          RenderPrimitives::Billboards().end());
  // Swapping hands last frame's vector back to the current list, and clearing it keeps its
  // capacity, so the two buffers alternate without copying items.
  std::swap(s.lastUi.items, ui.items);
  ui.items.clear();
  RenderPrimitives::Clear();
  s.backend->DrawFrame(Graphics::lastFrame());
}

void AddRenderHook() {
  Engine::Get().AddHook(FramePhase::Render, RenderPhase);
  State().hooked = true;
}
}  // namespace

// Overwrites the one shared FrameInput, so a reference from an earlier Build then shows the new
// frame. BuildFrame also replaces the Stats, even when the request comes from a capture.
const FrameInput& FrameRequest::Build() const {
  FrameInput& frame = State().frame;
  BuildFrame(frame, width, height, ui, lines, billboards);
  return frame;
}

UiDrawList& UiDrawList::Current() {
  static UiDrawList list;
  Graphics::EnsureHooked();
  return list;
}

const UiDrawList& UiDrawList::LastFrame() { return State().lastUi; }

RenderSettings& RenderSettings::Get() {
  static RenderSettings settings;
  return settings;
}

namespace Graphics {

void SetBackend(RenderBackend* backend) {
  State().backend = backend ? backend : &HeadlessBackend::Shared();
  EnsureHooked();
}
RenderBackend* backend() { return State().backend; }

void EnsureHooked() {
  GraphicsState& s = State();
  if (s.hooked) return;
  if (!s.resetHooked) {
    s.resetHooked = true;
    // Engine::Reset drops every hook; a fresh world keeps being drawn.
    Engine::AddResetHook([] {
      GraphicsState& st = State();
      // Assigned in place, so references already obtained from Get() stay valid and see the
      // defaults.
      RenderSettings::Get() = RenderSettings{};
      UiDrawList::Current().Clear();
      st.lastUi.Clear();
      st.lastLines.clear();
      st.lastBillboards.clear();
      RenderPrimitives::Clear();
      // `hooked` is still true here, so the EnsureHooked inside UiDrawList::Current() above
      // returned early and this adds the only Render hook.
      AddRenderHook();
    });
  }
  AddRenderHook();
}

void AddPrimitiveSource(void (*submit)()) { State().primitiveSources.push_back(submit); }

TexturePtr CaptureNow() { return State().backend->Capture(lastFrame()); }

FrameRequest lastFrame() {
  GraphicsState& s = State();
  return {Screen::width(), Screen::height(), &s.lastUi, &s.lastLines, &s.lastBillboards};
}

const Stats& stats() { return State().stats; }
void SetStats(const Stats& st) { State().stats = st; }

const DrawCounters& drawCounters() { return State().draws; }
DrawCounters& MutableDrawCounters() { return State().draws; }

void SetPassTiming(bool on) { State().passTiming = on; }
bool passTiming() { return State().passTiming; }
const PassTimes& passTimes() { return State().passes; }
PassTimes& MutablePassTimes() { return State().passes; }

const TextureUploads& textureUploads() { return State().uploads; }
void CountTextureUpload(uint64_t bytes) {
  State().uploads.bytes += bytes;
  ++State().uploads.uploads;
}

}  // namespace Graphics

}  // namespace ws
