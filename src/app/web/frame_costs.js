// The frame costs' page side (emscripten --js-library): Module.orbitFrameCosts and
// orbitFrameTiming, as frame_costs_page.h describes them.
mergeInto(LibraryManager.library, {
  orbit_frame_costs_install__deps: ['emscripten_set_main_loop_timing'],
  orbit_frame_costs_install: function() {
    Module['orbitFrameCosts'] = function() {
      var count = _orbit_frame_costs_take();
      var at = _orbit_frame_costs_data() >> 3;
      return Array.from(HEAPF64.subarray(at, at + count));
    };
    // 2 and 1 are emscripten's EM_TIMING_SETIMMEDIATE and EM_TIMING_RAF.
    Module['orbitFrameTiming'] = function(immediate) {
      _emscripten_set_main_loop_timing(immediate ? 2 : 1, immediate ? 0 : 1);
    };
  },
});
