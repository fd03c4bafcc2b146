// The engine's calls into the page (linked with --js-library). Their state lives in
// Module.zdriveStore, set up by engine-pre.js.
mergeInto(LibraryManager.library, {
  // 1 while IndexedDB keeps the progress file shared between tabs (engine-pre.js).
  zdrive_store_shared: function() {
    // A headless run keeps its store in memory, its own: nothing to exchange with the tabs.
    return Module['zdriveStore'].available && !Module['zdriveHeadless'] ? 1 : 0;
  },
  // The store has values to write, or wants to see what other tabs stored: exchange soon.
  zdrive_store_request_exchange: function() {
    Module['zdriveStore'].exchange();
  },
  // The renderer's name, unmasked where the browser allows it. WebKit names every renderer
  // "Apple GPU", truthful only on Apple's own devices: elsewhere (WebKitGTK, WPE) one that fills
  // pixels as slowly as a software rasteriser is named so, in the words Renderer looks for.
  $zdriveRendererName__deps: ['$zdriveSlowFill'],
  $zdriveRendererName: function(gl) {
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
    var apple = /Mac|iPhone|iPad|iPod/.test(navigator.platform || '');
    if (name !== 'Apple GPU' || apple) return name;
    if (Module['zdriveSlowFill'] === undefined) Module['zdriveSlowFill'] = zdriveSlowFill();
    return Module['zdriveSlowFill'] ? name + ' (Software Rasterizer)' : name;
  },
  // Whether shading 512 x 512 pixels of a loop of 128 sines takes more than 4 ms at best of three:
  // llvmpipe on 16 threads takes 13 ms and more, a GPU about one. Each draw waits for its pixel,
  // and a one-pixel draw's time (the round trip) is taken off. WebKit's clock counts whole ms.
  $zdriveSlowFill: function() {
    var canvas = document.createElement('canvas');
    canvas.width = canvas.height = 512;
    var gl = canvas.getContext('webgl2', {antialias: false, depth: false});
    if (!gl) return false;
    var compile = function(type, source) {
      var shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return shader;
    };
    var program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, '#version 300 es\n' +
      'void main() { vec2 v = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 4.0 - 1.0; gl_Position = vec4(v, 0, 1); }'));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, '#version 300 es\nprecision highp float; uniform float k; out vec4 c;\n' +
      'void main() { vec2 q = gl_FragCoord.xy * k; float a = 0.0;\n' +
      '  for (int i = 0; i < 128; ++i) { a += sin(q.x + a) * cos(q.y - a); q = q.yx * 1.01; }\n' +
      '  c = vec4(a, 0, 0, 1); }'));
    gl.linkProgram(program);
    var slow = false;
    if (gl.getProgramParameter(program, gl.LINK_STATUS)) {
      gl.useProgram(program);
      var k = gl.getUniformLocation(program, 'k'), pixel = new Uint8Array(4);
      var timed = function(size) {
        var start = performance.now();
        gl.viewport(0, 0, size, size);
        gl.uniform1f(k, 0.5 + Math.random());  // no two draws alike
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        return performance.now() - start;
      };
      timed(512);  // the first draw also finishes compiling
      // The round trip first, at best of three: one stalled dot would make a slow fill look fast.
      var dot = Math.min(timed(1), timed(1), timed(1)), full = Infinity;
      slow = true;
      for (var round = 0; round < 3 && slow; ++round) {  // one fast round settles it
        full = Math.min(full, timed(512));
        slow = full - dot > 4;
      }
    }
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return slow;
  },
  zdrive_gl_renderer__deps: ['$stringToNewUTF8', '$zdriveRendererName'],
  zdrive_gl_renderer: function() {
    return stringToNewUTF8(zdriveRendererName(GLctx));
  },
  // The renderer a WebGL2 context would have, from a throwaway canvas's context, given back at
  // once; empty without WebGL2.
  zdrive_gl_renderer_before_context__deps: ['$stringToNewUTF8', '$zdriveRendererName'],
  zdrive_gl_renderer_before_context: function() {
    var gl = document.createElement('canvas').getContext('webgl2');
    var name = '';
    if (gl) {
      name = zdriveRendererName(gl);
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
