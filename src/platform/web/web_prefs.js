// The page's preference directory in IndexedDB (web_prefs.cpp): the progress lock, the load
// before the first scene, the copies after writes and the flushes when the page is hidden or
// left. Needs -lidbfs.js.
mergeInto(LibraryManager.library, {
  $OrbitPrefs: {
    // WebPrefsLoad: 0 loading, 1 kept, 2 another tab holds the lock, 3 IndexedDB unusable.
    state: 0,
    lockName: 'orbit-sweep-progress',

    // Calls `decided(true)` once this page holds the progress lock for its whole life,
    // `decided(false)` when another tab of the game holds it.
    takeLock: function(decided) {
      if (navigator.locks && navigator.locks.request) {
        navigator.locks.request(OrbitPrefs.lockName, {ifAvailable: true}, function(lock) {
          decided(!!lock);
          if (lock) return new Promise(function() {});
        }).catch(function() { decided(true); });
        return;
      }
      // Pages that are no secure context (a phone on the local network) have no Web Locks:
      // the tabs ask each other on a channel. A tab that holds the lock answers every ask;
      // of two tabs asking at once, the smaller number wins.
      if (typeof BroadcastChannel === 'undefined') return decided(true);
      var channel = new BroadcastChannel(OrbitPrefs.lockName);
      var number = Math.random();
      var holding = false;
      var lost = false;
      channel.onmessage = function(event) {
        var message = event.data || {};
        if (message.ask !== undefined && holding) channel.postMessage({held: true});
        else if (message.held || (message.ask !== undefined && message.ask < number)) lost = true;
      };
      channel.postMessage({ask: number});
      setTimeout(function() {
        if (lost) {
          channel.close();
          return decided(false);
        }
        holding = true;
        decided(true);
      }, 300);
    },

    notice: function(text) {
      var line = document.getElementById('orbit-page-notice');
      if (!text) {
        if (line) line.remove();
        return;
      }
      if (!line) {
        line = document.createElement('div');
        line.id = 'orbit-page-notice';
        line.setAttribute('role', 'status');
        line.style.cssText = 'position:fixed;left:0;right:0;top:env(safe-area-inset-top,0);' +
            'z-index:10;padding:6px 10px;background:#b3261e;color:#fff;font:14px sans-serif;' +
            'text-align:center;pointer-events:none';
        document.body.appendChild(line);
      }
      line.textContent = text;
    },
  },

  orbit_prefs_start_load__deps: ['$OrbitPrefs', '$IDBFS'],
  orbit_prefs_start_load: function(dirPtr) {
    var dir = UTF8ToString(dirPtr);
    OrbitPrefs.state = 0;
    OrbitPrefs.takeLock(function(held) {
      if (!held) {
        OrbitPrefs.state = 2;
        return;
      }
      try {
        FS.mkdir(dir);
        FS.mount(IDBFS, {}, dir);
      } catch (error) {
        console.error('prefs: ' + dir + ' cannot be mounted: ' + error);
        OrbitPrefs.state = 3;
        return;
      }
      FS.syncfs(true, function(error) {
        if (error) console.error('prefs: IndexedDB cannot be read: ' + error);
        OrbitPrefs.state = error ? 3 : 1;
      });
    });
  },

  orbit_prefs_load_state__deps: ['$OrbitPrefs'],
  orbit_prefs_load_state: function() {
    return OrbitPrefs.state;
  },

  orbit_prefs_sync__deps: ['malloc', '$callUserCallback'],
  orbit_prefs_sync: function() {
    FS.syncfs(false, function(error) {
      callUserCallback(function() {
        var ptr = 0;
        if (error) {
          var text = String((error && (error.message || error.name)) || error);
          var size = lengthBytesUTF8(text) + 1;
          ptr = _malloc(size);
          stringToUTF8(text, ptr, size);
        }
        _orbit_prefs_synced(ptr);
      });
    });
  },

  orbit_prefs_watch__deps: ['$callUserCallback'],
  orbit_prefs_watch: function() {
    var flush = function() { callUserCallback(function() { _orbit_prefs_flush(); }); };
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);
    setInterval(flush, 1000);
  },

  orbit_page_notice__deps: ['$OrbitPrefs'],
  orbit_page_notice: function(textPtr) {
    OrbitPrefs.notice(UTF8ToString(textPtr));
  },
});
