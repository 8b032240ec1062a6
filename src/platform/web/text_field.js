// The page's own text box over the game's focused input field, so that a phone shows its
// keyboard and the browser does the editing (IME, autocorrect, paste). The C++ side places
// it each frame and takes what changed: the whole value after an edit, Enter, and the end of
// the edit when the box loses the focus. Keys typed into the box stop there: the game's key
// handling would otherwise cancel them.
mergeInto(LibraryManager.library, {
  $OrbitTextField: {
    box: null,
    shown: false,
    changed: false,
    // Bits: 1 Enter was pressed, 2 the box lost the focus to something the player did.
    events: 0,
    make: function() {
      if (OrbitTextField.box) return OrbitTextField.box;
      var box = document.createElement('input');
      box.id = 'text-field';
      box.type = 'text';
      box.autocomplete = 'off';
      box.spellcheck = false;
      box.setAttribute('autocapitalize', 'characters');
      box.setAttribute('enterkeyhint', 'done');
      box.style.position = 'absolute';
      box.style.display = 'none';
      box.style.boxSizing = 'border-box';
      box.style.margin = '0';
      box.style.zIndex = '2';
      box.style.touchAction = 'manipulation';
      box.addEventListener('input', function() { OrbitTextField.changed = true; });
      ['keydown', 'keyup', 'keypress'].forEach(function(type) {
        box.addEventListener(type, function(event) {
          event.stopPropagation();
          if (type === 'keydown' && (event.key === 'Enter' || event.keyCode === 13)) {
            event.preventDefault();
            OrbitTextField.events |= 1;
          }
        });
      });
      box.addEventListener('blur', function() {
        if (OrbitTextField.shown) OrbitTextField.events |= 2;
      });
      // A phone opens its keyboard only for a focus given inside a gesture: the tap that
      // focused the game's field ends here.
      ['touchend', 'mouseup'].forEach(function(type) {
        document.addEventListener(type, function(event) {
          if (OrbitTextField.shown && event.target !== box &&
              document.activeElement !== box && OrbitTextField.wantsFocus) {
            OrbitTextField.wantsFocus = false;
            box.focus();
          }
        }, true);
      });
      var canvas = document.getElementById('canvas');
      (canvas && canvas.parentNode ? canvas.parentNode : document.body).appendChild(box);
      OrbitTextField.box = box;
      return box;
    },
    wantsFocus: false,
  },

  // Shows the box at (left, top, width, height) CSS pixels over the canvas, holding `value`
  // and at most `limit` characters (0: no limit); focuses it when it was hidden.
  orbit_text_field_show__deps: ['$OrbitTextField'],
  orbit_text_field_show: function(left, top, width, height, value, limit) {
    var box = OrbitTextField.make();
    var canvas = document.getElementById('canvas');
    var x = canvas ? canvas.offsetLeft : 0, y = canvas ? canvas.offsetTop : 0;
    box.style.left = (x + left) + 'px';
    box.style.top = (y + top) + 'px';
    box.style.width = width + 'px';
    box.style.height = height + 'px';
    box.style.fontSize = Math.max(16, Math.round(height * 0.5)) + 'px';
    if (limit > 0) box.maxLength = limit; else box.removeAttribute('maxlength');
    if (OrbitTextField.shown) return;
    box.value = UTF8ToString(value);
    box.style.display = 'block';
    OrbitTextField.shown = true;
    OrbitTextField.changed = false;
    OrbitTextField.events = 0;
    OrbitTextField.wantsFocus = true;
    box.focus();
    if (document.activeElement === box) {
      OrbitTextField.wantsFocus = false;
      box.setSelectionRange(box.value.length, box.value.length);
    }
  },

  orbit_text_field_hide__deps: ['$OrbitTextField'],
  orbit_text_field_hide: function() {
    if (!OrbitTextField.shown) return;
    OrbitTextField.shown = false;
    OrbitTextField.wantsFocus = false;
    var box = OrbitTextField.box;
    box.style.display = 'none';
    if (document.activeElement === box) box.blur();
    var canvas = document.getElementById('canvas');
    if (canvas && canvas.focus) canvas.focus();
  },

  // The box's value when it changed since the last call (the bytes it needs, copied into
  // `out` when they fit), else 0.
  orbit_text_field_take_value__deps: ['$OrbitTextField'],
  orbit_text_field_take_value: function(out, capacity) {
    if (!OrbitTextField.changed || !OrbitTextField.box) return 0;
    var text = OrbitTextField.box.value;
    var needed = lengthBytesUTF8(text) + 1;
    if (needed > capacity) return needed;
    stringToUTF8(text, out, capacity);
    OrbitTextField.changed = false;
    return needed;
  },

  orbit_text_field_take_events__deps: ['$OrbitTextField'],
  orbit_text_field_take_events: function() {
    var events = OrbitTextField.events;
    OrbitTextField.events = 0;
    return events;
  },
});
