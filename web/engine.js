// The engine's calls into the page (linked with --js-library). Their state lives in
// Module.zdriveStore, set up by engine-pre.js.
mergeInto(LibraryManager.library, {
  // After each commit to the progress file: copy the data dir to IndexedDB.
  zdrive_store_sync: function() {
    Module['zdriveStore'].sync();
  },
  // The current WebGL context's renderer, unmasked where the browser allows it.
  zdrive_gl_renderer__deps: ['$stringToNewUTF8'],
  zdrive_gl_renderer: function() {
    var info = GLctx.getExtension('WEBGL_debug_renderer_info');
    return stringToNewUTF8(String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER) || ''));
  },
  // The game cannot start: its one-line error, for the page to show (it is on the console already).
  zdrive_failed: function(message) {
    var text = UTF8ToString(message);
    if (Module['onGameError']) Module['onGameError'](text);
  },
});
