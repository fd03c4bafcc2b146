#pragma once
// The textures of the ModelPortraits on screen. A picture is drawn the first time it is asked for
// and kept while it is asked for; once kKeepFrames frames have gone by without an image asking for it (its
// image hidden, its scene gone, or the same model at another size, which is another picture) its
// texture is freed. The grace keeps a picture that blinks off for a moment from being redrawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/render/RenderFrame.h"

namespace zd {

class PortraitCache {
 public:
  static constexpr std::uint64_t kKeepFrames = 60;

  using Draw = std::function<TextureId(const PortraitRequest&)>;
  using Free = std::function<void(TextureId)>;
  PortraitCache(Draw draw, Free free) : draw_(std::move(draw)), free_(std::move(free)) {}

  TextureId get(const PortraitRequest& request);
  // After each frame drawn: frees what has gone unused too long.
  void endFrame();
  std::size_t size() const { return pictures_.size(); }

 private:
  struct Picture {
    TextureId texture;
    std::uint64_t lastUsed = 0;
  };
  Draw draw_;
  Free free_;
  std::unordered_map<std::uint64_t, Picture> pictures_;
  std::uint64_t frame_ = 0;
};

}  // namespace zd
