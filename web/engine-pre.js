// Runs before the engine starts (linked with --pre-js): saved progress in IndexedDB, sound
// unlocked by the first gesture, and the game paused when the page is hidden.
(function() {
  var dataDir = '/data';

  // The progress file lives in memory (MEMFS) and is copied to IndexedDB after every commit;
  // the copy is read back before main runs. Without IndexedDB (private modes, quota) the game
  // keeps its values in memory, with one warning.
  var store = Module['zdriveStore'] = {
    available: true,
    warned: false,
    syncing: false,
    again: false,
    fail: function(why) {
      store.available = false;
      if (store.warned) return;
      store.warned = true;
      console.warn('zdrive: saved progress is unavailable (' + why + '); progress is kept until the page closes');
    },
    sync: function() {
      if (!store.available) return;
      if (store.syncing) {  // one more when this one ends: it copies everything written since
        store.again = true;
        return;
      }
      store.syncing = true;
      FS.syncfs(false, function(err) {
        store.syncing = false;
        if (err) return store.fail(err.message || String(err));
        if (store.again) {
          store.again = false;
          store.sync();
        }
      });
    },
  };

  var preRun = Module['preRun'] || [];
  Module['preRun'] = typeof preRun === 'function' ? [preRun] : preRun;
  Module['preRun'].push(function() {
    // `--trace /dev/trace`: each trace line to the console as "trace <json>", or to the page's
    // Module.onTraceLine(json).
    var line = [];
    FS.createDevice('/dev', 'trace', null, function(byte) {
      if (byte !== 10) return void line.push(byte);
      var json = new TextDecoder().decode(new Uint8Array(line));
      line = [];
      if (Module['onTraceLine']) Module['onTraceLine'](json);
      else console.log('trace ' + json);
    });

    FS.mkdir(dataDir);
    try {
      if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, dataDir);
    } catch (e) {
      store.fail(e.message || String(e));
      return;
    }
    addRunDependency('zdrive-store');
    FS.syncfs(true, function(err) {
      if (err) store.fail(err.message || String(err));
      removeRunDependency('zdrive-store');
    });
  });

  // Browsers start Web Audio suspended until a gesture. Emscripten's own unlock listens to
  // touchstart, which does not count as one everywhere; these do.
  function resumeAudio() {
    var context = audioContext();
    if (context && context.state === 'suspended' && document.visibilityState !== 'hidden')
      context.resume().catch(function() {});  // not yet allowed: the next gesture tries again
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function(type) {
    document.addEventListener(type, resumeAudio, true);
  });

  // Hidden, the player looked away: the engine pauses a level and saves now (the page may not
  // come back). A hidden page is silent too; its sound comes back with it.
  function audioContext() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }
  function pageHidden() {
    if (Module['calledRun'] && Module['_zdrive_page_hidden']) Module['_zdrive_page_hidden']();
    var context = audioContext();
    if (context && context.state === 'running') context.suspend().catch(function() {});
  }
  function pageShown() {
    if (Module['calledRun'] && Module['_zdrive_page_shown']) Module['_zdrive_page_shown']();
    resumeAudio();
  }
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') pageHidden();
    else pageShown();
  });
  window.addEventListener('pagehide', pageHidden);
  window.addEventListener('pageshow', pageShown);
})();
