#include "platform/render/PortraitCache.h"

namespace zd {

TextureId PortraitCache::get(const PortraitRequest& request) {
  auto it = pictures_.find(request.key);
  // A picture that could not be drawn stays plain (texture 0) rather than being tried each frame.
  if (it == pictures_.end()) it = pictures_.emplace(request.key, Picture{draw_(request), frame_}).first;
  it->second.lastUsed = frame_;
  return it->second.texture;
}

void PortraitCache::endFrame() {
  ++frame_;
  std::erase_if(pictures_, [&](const auto& entry) {
    if (frame_ - entry.second.lastUsed <= kKeepFrames) return false;
    if (entry.second.texture.value != 0) free_(entry.second.texture);
    return true;
  });
}

}  // namespace zd
