// The engine's calls into the page (linked with --js-library). Their state lives in
// Module.zdriveStore, set up by engine-pre.js.
mergeInto(LibraryManager.library, {
  // After each commit to the progress file: copy the data dir to IndexedDB.
  zdrive_store_sync: function() {
    Module['zdriveStore'].sync();
  },
  // The game cannot start: its one-line error, for the page to show (it is on the console already).
  zdrive_failed: function(message) {
    var text = UTF8ToString(message);
    if (Module['onGameError']) Module['onGameError'](text);
  },
});
