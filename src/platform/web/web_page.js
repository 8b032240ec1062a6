// The page around the game's canvas, for the web layer's C++ (emscripten --js-library): the
// address's query, the renderer behind WebGL, the loading line, the crash box, and what the
// first tap starts (sound, and fullscreen on a touch screen). The shell page holds the
// elements (#canvas, #loading) and the crash box (orbitCrash).
mergeInto(LibraryManager.library, {
  $OrbitPage: {
    // Copies `text` into the C buffer `out` of `capacity` bytes; the bytes it needs.
    give: function(text, out, capacity) {
      if (capacity > 0) stringToUTF8(text, out, capacity);
      return lengthBytesUTF8(text) + 1;
    },
  },

  orbit_page_query__deps: ['$OrbitPage'],
  orbit_page_query: function(out, capacity) {
    return OrbitPage.give(window.location.search || '', out, capacity);
  },

  // What draws WebGL here: the unmasked renderer when the browser tells it ("WebKit WebGL"
  // says nothing), else the plain one.
  orbit_page_renderer__deps: ['$OrbitPage', '$GL'],
  orbit_page_renderer: function(out, capacity) {
    var gl = GL.currentContext && GL.currentContext.GLctx;
    var name = '';
    if (gl) {
      name = gl.getParameter(gl.RENDERER) || '';
      if (/^(WebKit WebGL|Mozilla)$/.test(name)) {
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        if (info) name = gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || name;
      }
    }
    return OrbitPage.give(name, out, capacity);
  },

  orbit_page_touch_screen: function() {
    return (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) ? 1 : 0;
  },

  orbit_page_started: function() {
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
  },

  // The shell's crash box (orbitCrash), shared with the page's own error handlers.
  orbit_page_crash: function(text) {
    var why = UTF8ToString(text);
    if (typeof orbitCrash === 'function') orbitCrash(why); else console.error(why);
  },

  // Until the first tap: sound waits (browsers let it start only inside a person's gesture),
  // and a touch screen asks for fullscreen. A mouse click does not: a desktop browser going
  // fullscreen at the first click surprises more than it helps.
  orbit_page_watch_first_tap: function() {
    var done = false;
    function first(event) {
      var audio = Module['SDL2'] && Module['SDL2'].audioContext;
      if (audio && audio.state === 'suspended') audio.resume();
      if (done) return;
      done = true;
      var touch = event.type === 'touchend' ||
                  (event.pointerType && event.pointerType !== 'mouse');
      var root = document.documentElement;
      if (touch && !document.fullscreenElement && root.requestFullscreen) {
        root.requestFullscreen({navigationUI: 'hide'}).catch(function() {});
      }
    }
    // Sound may have been suspended again (a phone call, the tab hidden): every gesture
    // resumes it; fullscreen is asked once.
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(type) {
      document.addEventListener(type, first, true);
    });
  },
});
