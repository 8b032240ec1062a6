// The control-script bridge's page side (emscripten --js-library): Module.orbitCommand,
// orbitLocate and orbitAwait, as script_bridge_page.h describes them.
mergeInto(LibraryManager.library, {
  orbit_script_bridge_install: function() {
    var next = 1;
    function call(operation, line, number) {
      line = String(line);
      if (typeof number !== 'number') number = next;
      next = number + 1;
      var bytes = lengthBytesUTF8(line) + 1;
      stringToUTF8(line, _orbit_script_line_buffer(bytes), bytes);
      var text = UTF8ToString(_orbit_script_line(operation, number)).split('\n');
      var head = text[0].split(' ');
      var answer = {status: head[0], lines: text.slice(1)};
      if (head.length === 3) {
        answer.x = Number(head[1]);
        answer.y = Number(head[2]);
      }
      return answer;
    }
    Module['orbitCommand'] = function(line, number) { return call(0, line, number); };
    Module['orbitLocate'] = function(line, number) { return call(1, line, number); };
    Module['orbitAwait'] = function(line, number, last) {
      return call(last ? 3 : 2, line, number);
    };
  },
});
