/*
 * Implements a move-only handle onto a DownloadTransfer that it shares with the Transfers backend.
 * Constructing it with an address starts the transfer; the backend then fills in the shared state,
 * which the accessors here read. Default-made and moved-from handles point at one common finished
 * state, so the accessors need no null check.
 */
#include "platform/net/Download.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/net/Downloads.h"
#include "platform/net/Transfers.h"
#include "platform/render/Texture.h"

namespace ws {

namespace {
// The state of a download that never started (default-made or moved from), shared so
// that those cost no allocation.
const std::shared_ptr<DownloadTransfer>& NoTransfer() {
  static const std::shared_ptr<DownloadTransfer> none = [] {
    auto t = std::make_shared<DownloadTransfer>();
    // Done from the outset, so Cancel leaves this shared state untouched and a wait on it ends at
    // once.
    t->done = true;
    t->textureTried = true;
    t->error = "no address";
    return t;
  }();
  return none;
}
}  // namespace

Download::Download() : transfer_(NoTransfer()) {}

Download::Download(std::string url) : Download(std::move(url), Downloads::defaultSettings()) {}

Download::Download(std::string url, const DownloadSettings& settings)
    : transfer_(std::make_shared<DownloadTransfer>()) {
  transfer_->url = std::move(url);
  transfer_->settings = settings;
  Transfers::Get().Start(transfer_);
}

Download::~Download() { Cancel(); }

Download::Download(Download&& other) noexcept
    : transfer_(std::exchange(other.transfer_, NoTransfer())) {}

Download& Download::operator=(Download&& other) noexcept {
  if (this != &other) {
    // Must come before the exchange: afterwards this handle no longer reaches the old transfer,
    // which would run on in the backend's list.
    Cancel();
    transfer_ = std::exchange(other.transfer_, NoTransfer());
  }
  return *this;
}

void Download::Cancel() {
  if (transfer_ && !transfer_->done && Transfers::alive()) Transfers::Get().Cancel(*transfer_);
}

const std::string& Download::url() const { return transfer_->url; }
bool Download::isDone() const { return transfer_->done; }
const std::string& Download::error() const { return transfer_->error; }
int Download::statusCode() const { return static_cast<int>(transfer_->status); }
size_t Download::bytesReceived() const { return transfer_->body.size(); }

float Download::progress() const { return Transfers::Get().Progress(*transfer_); }

std::string_view Download::text() const {
  // A growing body may move in memory, so no view of it is given out before the end.
  if (!transfer_->done) return {};
  std::string_view body = transfer_->body;
  // A body of EF BB BF 7B gives the text "{", while bytes() still returns all four bytes.
  if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.remove_prefix(3);
  return body;
}

std::span<const uint8_t> Download::bytes() const {
  if (!transfer_->done) return {};
  return {reinterpret_cast<const uint8_t*>(transfer_->body.data()), transfer_->body.size()};
}

std::shared_ptr<Texture> Download::texture() const {
  DownloadTransfer& t = *transfer_;
  // The error check matters because an HTTP error keeps its page in the body, which must not be
  // decoded.
  if (!t.done || !t.error.empty()) return nullptr;
  if (!t.textureTried) {
    // Set before decoding, so a body that fails is not decoded or warned about again.
    t.textureTried = true;
    std::string why;
    t.texture = Texture::LoadImage(bytes(), &why);
    if (t.texture)
      t.texture->name = t.url;
    else
      Log::Warning("Download " + t.url + ": the body is not a picture (" + why + ")");
  }
  return t.texture;
}

}  // namespace ws
