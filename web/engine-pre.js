// Runs before the engine starts (linked with --pre-js): saved progress in IndexedDB, sound
// unlocked by the first gesture, and the game paused when the page is hidden.
(function() {
  var dataDir = '/data';

  // The progress file lives in memory (MEMFS); IndexedDB holds the copy all tabs share. The engine
  // touches its file only in an exchange: holding a lock between tabs (Web Locks), the page reads
  // the shared copy into memory, the engine takes in what other tabs stored and writes its own
  // changes on top (coins as amounts added to what is stored), and the page writes the file back
  // before it lets go. The copy is read back before main runs. Without IndexedDB (private modes,
  // quota) the game keeps its values in memory, with one warning.
  var progressFile = dataDir + '/progress.sqlite';
  function syncfs(populate) {
    return new Promise(function(resolve, reject) {
      FS.syncfs(populate, function(err) {
        if (err) reject(err);
        else resolve();
      });
    });
  }
  function mtime(path) {
    try {
      return FS.stat(path).mtime.getTime();
    } catch (e) {
      return -1;
    }
  }
  var store = Module['zdriveStore'] = {
    available: true,
    warned: false,
    running: false,
    again: false,
    fail: function(why) {
      store.available = false;
      if (Module['calledRun']) Module['_zdrive_store_exchange']();  // what is pending: into the file in memory
      if (store.warned) return;
      store.warned = true;
      console.warn('zdrive: saved progress is unavailable (' + why + '); progress is kept until the page closes');
    },
    exchange: function() {
      if (!store.available) return;
      if (store.running) {  // one more when this one ends: it takes everything asked for since
        store.again = true;
        return;
      }
      store.running = true;
      var work = function() {
        return syncfs(true).then(function() {
          var read = mtime(progressFile);
          if (!Module['_zdrive_store_exchange']()) return;
          // IndexedDB tells copies apart by their time alone: each written copy must be later
          // than the one it was written over, even within one millisecond.
          var written = mtime(progressFile);
          if (written >= 0 && written <= read) FS.utime(progressFile, read + 1, read + 1);
          return syncfs(false);
        });
      };
      // Without Web Locks (an old browser, a page not served securely), reading right before
      // each write keeps the window between tabs short.
      var done = navigator.locks ? navigator.locks.request('zdrive-progress', work) : work();
      done.then(function() {
        store.running = false;
        if (store.again) {
          store.again = false;
          store.exchange();
        }
      }, function(err) {
        store.running = false;
        store.fail(err && err.message || String(err));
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
