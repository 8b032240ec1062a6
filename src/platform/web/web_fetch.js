// The backend client's POSTs through the browser's fetch (fetch_transport.cpp). Each fetch
// ends exactly once, reported to orbit_fetch_arrived with how it ended (FetchEnd:
// 0 answered, 1 timed out, 2 unreachable, 3 too large). The timeout and the answer cap abort
// the fetch itself, so an endless or huge answer costs nothing past them.
mergeInto(LibraryManager.library, {
  $OrbitFetch: {
    // Per transport: its fetches in flight, each an AbortController.
    live: new Map(),
  },

  orbit_fetch_post__deps: ['$OrbitFetch', 'malloc', '$callUserCallback'],
  orbit_fetch_post: function(transport, id, urlPtr, bodyPtr, bodyLength, ticketPtr, timeoutMs,
                             mostBytes) {
    var url = UTF8ToString(urlPtr);
    var body = HEAPU8.slice(bodyPtr, bodyPtr + bodyLength);
    var ticket = UTF8ToString(ticketPtr);
    var headers = {'Content-Type': 'application/json'};
    if (ticket) headers['Authorization'] = 'Bearer ' + ticket;
    if (!OrbitFetch.live.has(transport)) OrbitFetch.live.set(transport, new Set());
    var live = OrbitFetch.live.get(transport);
    var controller = new AbortController();
    live.add(controller);
    var ended = false;
    var end = function(how, status, bytes) {
      if (ended) return;
      ended = true;
      clearTimeout(timer);
      controller.abort();
      if (!live.delete(controller)) return;  // the transport went meanwhile
      callUserCallback(function() {
        var ptr = 0;
        var length = bytes ? bytes.length : 0;
        if (length) {
          ptr = _malloc(length);
          HEAPU8.set(bytes, ptr);
        }
        _orbit_fetch_arrived(transport, id, how, status, ptr, length);
      });
    };
    var timer = setTimeout(function() { end(1, 0, null); }, timeoutMs);
    fetch(url, {method: 'POST', headers: headers, body: body, cache: 'no-store',
                credentials: 'same-origin', signal: controller.signal})
      .then(async function(response) {
        var announced = Number(response.headers.get('Content-Length'));
        if (announced > mostBytes) return end(3, 0, null);
        var chunks = [];
        var total = 0;
        if (response.body) {
          var reader = response.body.getReader();
          for (;;) {
            var part = await reader.read();
            if (part.done) break;
            total += part.value.length;
            if (total > mostBytes) return end(3, 0, null);
            chunks.push(part.value);
          }
        }
        var bytes = new Uint8Array(total);
        var at = 0;
        chunks.forEach(function(chunk) { bytes.set(chunk, at); at += chunk.length; });
        end(0, response.status, bytes);
      })
      .catch(function() { end(2, 0, null); });
  },

  orbit_fetch_abort_all__deps: ['$OrbitFetch'],
  orbit_fetch_abort_all: function(transport) {
    var live = OrbitFetch.live.get(transport);
    if (!live) return;
    OrbitFetch.live.delete(transport);
    var controllers = Array.from(live);
    live.clear();
    controllers.forEach(function(controller) { controller.abort(); });
  },
});
