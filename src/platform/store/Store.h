#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/ProgressStore.h"

namespace zd {

// Game code's view of the progress store: the five operations on keys, and the levels' bests.
class Store {
 public:
  static void use(ProgressStore* s) { store_ = s; }
  static int32_t getInt(const std::string& key) { return store_->getInt(key); }
  static void setInt(const std::string& key, int32_t v) { store_->setInt(key, v); }
  static std::string getString(const std::string& key) { return store_->getString(key); }
  static void setString(const std::string& key, const std::string& v) { store_->setString(key, v); }
  static bool hasKey(const std::string& key) { return store_->hasKey(key); }
  static std::optional<LevelBest> best(const std::string& level) { return store_->best(level); }
  static bool recordBest(const LevelBest& finish) { return store_->recordBest(finish); }

 private:
  static inline ProgressStore* store_ = nullptr;
};

}  // namespace zd
