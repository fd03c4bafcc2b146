#pragma once

namespace zd {

class ProgressStore;

// How the progress file is shared with other copies of the game. On the desktop they share the
// file itself, through SQLite's locks. In a browser each tab holds a copy in memory and the page
// keeps the shared one in IndexedDB: the store then touches its file only inside
// ProgressStore::exchange(), which the page calls under a lock between tabs, with the shared copy
// just put in place of the file, and copies the file back after.
class StoreSync {
 public:
  static bool sharedByCopy();                // desktop: false
  static void requestExchange();             // soon, from the page; desktop: nothing
  static void attach(ProgressStore* store);  // the store the page's exchange goes to; nullptr: none
};

}  // namespace zd
