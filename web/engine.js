// The engine's calls into the page (linked with --js-library). Their state lives in
// Module.zdriveStore, set up by engine-pre.js.
mergeInto(LibraryManager.library, {
  // 1 while IndexedDB keeps the progress file shared between tabs (engine-pre.js).
  zdrive_store_shared: function() {
    return Module['zdriveStore'].available ? 1 : 0;
  },
  // The store has values to write, or wants to see what other tabs stored: exchange soon.
  zdrive_store_request_exchange: function() {
    Module['zdriveStore'].exchange();
  },
  // The current WebGL context's renderer, unmasked where the browser allows it.
  zdrive_gl_renderer__deps: ['$stringToNewUTF8'],
  zdrive_gl_renderer: function() {
    var info = GLctx.getExtension('WEBGL_debug_renderer_info');
    return stringToNewUTF8(String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER) || ''));
  },
  // The renderer a WebGL2 context would have, from a throwaway canvas's context, given back at
  // once; empty without WebGL2.
  zdrive_gl_renderer_before_context__deps: ['$stringToNewUTF8'],
  zdrive_gl_renderer_before_context: function() {
    var gl = document.createElement('canvas').getContext('webgl2');
    var name = '';
    if (gl) {
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    }
    return stringToNewUTF8(name);
  },
  // The game cannot start: its one-line error, for the page to show (it is on the console already).
  zdrive_failed: function(message) {
    var text = UTF8ToString(message);
    if (Module['onGameError']) Module['onGameError'](text);
  },
});
