// The browser's phone services (web_device.cpp).
mergeInto(LibraryManager.library, {
  orbit_open_link: function(urlPtr) {
    // With "noopener" window.open answers null even when the tab opened; only a throw says
    // the browser refused.
    try {
      window.open(UTF8ToString(urlPtr), '_blank', 'noopener');
      return 1;
    } catch (error) {
      return 0;
    }
  },

  orbit_vibrate: function(milliseconds) {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  },

  orbit_user_agent__deps: ['malloc'],
  orbit_user_agent: function() {
    var text = (typeof navigator !== 'undefined' && navigator.userAgent) || '';
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
});
