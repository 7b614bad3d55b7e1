// The browser side of the web back end, an emscripten JavaScript library: the page's
// window and canvas, the controls as the browser's own elements, the status line, the
// timers, the downloads, the message box and the address. The C++ files of backends/web
// call these functions; every event of the browser goes to events.cpp, through
// quillane_browser_event, and nowhere else.
//
// Places and sizes come in device pixels. The program's inner area is #window, which
// covers the viewport (or the smallest window, and the page scrolls); its size in device
// pixels is the one a ResizeObserver measures for its content box. The picture is drawn at
// its device offsets into the canvas, which lies at the window's top left corner and
// reaches to the picture's far corner, rounded up to a whole CSS pixel that is also a
// whole device pixel (or to the window's edge where none is), and whose backing store has
// exactly its device pixels: the browser shows it one canvas pixel to one device pixel
// and never resamples the picture, wherever the browser snaps its boxes. A canvas of the
// whole window would cost the browser its every pixel at each frame that shows a new
// picture, twice the picture's on an upright phone. The controls lie over the window in
// CSS pixels: device pixels divided by the device pixel ratio in force.
//
// Where the primary pointer is coarse (a finger), the window is #window.touch, with the
// touch styles below: the spin box's − and + at its two ends, squares as tall as the box,
// the field between them; larger check boxes; no double-tap zoom on a control. The fine
// pointer's page is left exactly as it is.

var LibraryQuillanePage = {
  $Page__deps: ['quillane_browser_event', 'quillane_fit_caption', '$FS'],
  // The program starts once the window has been measured: its first size is the inner area's.
  // Measured from the start, while the WebAssembly is still on its way, so that the program
  // starts as soon as it is there, not a frame later.
  $Page__postset: 'Page.start();',
  $Page: {
    // The browser events of events.cpp (toolkit.h, BrowserEvent).
    RESIZED: 1,
    FIELD_INPUT: 2,
    STEP: 3,
    TOGGLED: 4,
    PRESSED: 5,
    TIMER_TICK: 6,
    ADDRESS_EDIT: 7,
    // The kinds of control (toolkit.h, ControlKind).
    IMAGE: 0,
    TEXT: 1,
    SPIN: 2,
    CHECK: 3,
    BUTTON: 4,
    // The size of the message font at the program's scale, in its units.
    FONT_UNITS: 12,

    startRatio: 0,  // the device pixel ratio the program started with
    ratio: 1,       // the ratio the controls are placed by
    width: 0,       // the canvas's content box in device pixels, as last measured
    height: 0,
    smallest: null,  // [width, height] in device pixels
    touch: false,    // the primary pointer is coarse: the controls are made for a finger
    running: false,  // the program's window is open: the browser's events go to it
    canvas: null,
    context: null,
    frame: null,     // #window, the inner area, which holds the canvas and the controls
    controls: [],    // by number: {kind, element, field, input, caption, arrows, label, place}
    status: null,
    REPEAT_DELAY: 300,  // ms a held arrow waits before it steps again
    timers: {},
    picture: null,   // [x, y, width, height] of the picture drawn last
    canvasSize: null,  // the canvas's device size past the picture, 0 for the window's
    pictures: 0,     // pictures drawn since the start

    start: function() {
      Page.canvas = document.querySelector('#window > canvas');
      Page.frame = document.getElementById('window');
      // The status line the page shows while it loads, until the program makes its own.
      Page.status = document.querySelector('#window > #status');
      // Without them the program starts all the same, and OpenWindow says it cannot.
      var watched = Page.canvas && Page.frame && typeof ResizeObserver == 'function';
      if (watched) addRunDependency('quillane-window-size');
      // The rest in tasks of their own, while the WebAssembly is on its way: the runtime's
      // evaluation is a long task already on a slow phone. The program starts after them.
      addRunDependency('quillane-files');
      // The file system's folders and devices (made here rather than as quillane.js is
      // evaluated: see $FS__postset below, where this runtime's files allow it).
      setTimeout(function() {
        if (!FS.nameTable) FS.staticInit();
      }, 0);
      setTimeout(function() {
        // The runtime's standard streams, made here rather than in the task that starts
        // the program (the runtime's start sees them made).
        if (!FS.init.initialized) FS.init();
        removeRunDependency('quillane-files');
        if (watched) Page.watch();
      }, 0);
    },

    // The window measured from the start, and whenever its size or its device pixels change.
    watch: function() {
      // The canvas's drawing context is made while the WebAssembly is on its way (the first
      // in a page takes some milliseconds); the program asks for the same one.
      Page.canvas.getContext('2d');
      var measured = false;
      var observer = new ResizeObserver(function(entries) {
        var entry = entries[entries.length - 1];
        var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        var cssWidth = entry.contentRect.width * devicePixelRatio;
        var cssHeight = entry.contentRect.height * devicePixelRatio;
        // A browser that cannot tell the device pixels: the CSS box at the ratio, which
        // can be a pixel off, and then the browser resamples the picture. So too where
        // the device pixels it tells are not the ratio's (a ratio the browser only
        // emulates, as its developer tools and test drivers do, keeps the screen's).
        if (box && (Math.abs(box.inlineSize - cssWidth) > 1 || Math.abs(box.blockSize - cssHeight) > 1)) {
          box = null;
        }
        var width = box ? box.inlineSize : Math.round(cssWidth);
        var height = box ? box.blockSize : Math.round(cssHeight);
        Page.resized(width, height);
        if (!measured) {
          measured = true;
          removeRunDependency('quillane-window-size');
        }
      });
      try {
        // Also told when only the device pixels change (a zoom, another screen).
        observer.observe(Page.frame, {box: 'device-pixel-content-box'});
      } catch (e) {
        observer.observe(Page.frame);
      }
      Page.watchRatio();
    },

    // A new size of the window: the program hears of it and draws anew.
    resized: function(width, height) {
      if (width == Page.width && height == Page.height) return;
      Page.width = width;
      Page.height = height;
      if (Page.running) _quillane_browser_event(Page.RESIZED, width, height);
    },

    // A zoom changes the ratio: the controls keep their device pixels, so their CSS
    // pixels change. The canvas's device size is measured anew by the observer.
    watchRatio: function() {
      if (typeof matchMedia != 'function') return;
      var query = matchMedia('(resolution: ' + devicePixelRatio + 'dppx)');
      var changed = function() {
        query.removeEventListener('change', changed);
        Page.placeAll();
        Page.watchRatio();
      };
      query.addEventListener('change', changed);
    },

    css: function(devicePixels) {
      return devicePixels / Page.ratio + 'px';
    },

    placeAll: function() {
      Page.ratio = devicePixelRatio;
      if (!Page.frame) return;
      // The message font's size follows the program's scale, in device pixels as the
      // controls' sizes do.
      var start = Page.startRatio || Page.ratio;
      Page.frame.style.fontSize = Page.FONT_UNITS * start / Page.ratio + 'px';
      if (Page.smallest) {
        // Rounded up to the layout's 1/64 pixel, so the canvas measures at least that.
        Page.frame.style.minWidth = Math.ceil(Page.smallest[0] / Page.ratio * 64) / 64 + 'px';
        Page.frame.style.minHeight = Math.ceil(Page.smallest[1] / Page.ratio * 64) / 64 + 'px';
      }
      for (var control = 0; control < Page.controls.length; ++control) Page.place(control);
      Page.sizeCanvas();
    },

    // The canvas's extent in one direction, in device pixels, for a picture that ends at
    // `end`: the least whole CSS pixel at or past it that is a whole device pixel, within the
    // window's `size`; 0 where there is none, and the canvas takes the window's size.
    canvasExtent: function(end, size) {
      for (var css = Math.ceil(end / Page.ratio - 1e-9); css * Page.ratio <= size + 1e-9; ++css) {
        var device = Math.round(css * Page.ratio);
        if (Math.abs(css * Page.ratio - device) < 1e-6) return device;
      }
      return 0;
    },

    // The canvas's CSS size for its backing store: a whole CSS pixel where canvasExtent
    // found one, the window's where it took the window's.
    sizeCanvas: function() {
      var canvas = Page.canvas;
      if (!canvas || !Page.canvasSize) return;
      canvas.style.width = Page.canvasSize[0] ? Page.css(Page.canvasSize[0]) : '100%';
      canvas.style.height = Page.canvasSize[1] ? Page.css(Page.canvasSize[1]) : '100%';
    },

    clearPicture: function() {
      if (Page.context && Page.picture) Page.context.clearRect.apply(Page.context, Page.picture);
      Page.picture = null;
    },

    place: function(control) {
      var c = Page.controls[control];
      if (!c || c.kind == Page.IMAGE) return;  // the picture is drawn at its place: sizeCanvas
      var p = c.place, style = c.element.style;
      style.left = Page.css(p[0]);
      style.top = Page.css(p[1]);
      style.width = Page.css(p[2]);
      style.height = Page.css(p[3]);
      if (c.kind == Page.SPIN && Page.touch) {
        // − and + at the two ends, each a square as tall as the box, the field between.
        var side = Math.min(p[3], Math.floor(p[2] / 3));
        c.field.style.left = Page.css(side);
        c.field.style.width = Page.css(p[2] - 2 * side);
        c.up.style.width = c.down.style.width = Page.css(side);
      } else if (c.kind == Page.SPIN) {
        // The arrows take the right part of the box, one above the other, as wide as a
        // system's spin arrows are for a box of this height.
        var arrows = Math.min(Math.max(Math.floor(p[3] * 4 / 5), 8), Math.floor(p[2] / 2));
        c.field.style.width = Page.css(p[2] - arrows);
        c.arrows.style.width = Page.css(arrows);
      }
      Page.fit(c);
    },

    // A caption wider than its room is set in a smaller font by the desktop programs' own
    // rule (quillane_fit_caption, a half pixel at a time); the page only measures, and the
    // size it measured last is the one the rule chose.
    fit: function(c) {
      var caption = c.caption;
      if (!caption) return;
      caption.style.fontSize = '';
      Page.fitting = {caption: caption, full: parseFloat(getComputedStyle(caption).fontSize)};
      _quillane_fit_caption(Page.fitting.full);
      Page.fitting = null;
    },

    element: function(tag, className, id) {
      var element = document.createElement(tag);
      if (className) element.className = className;
      if (id) element.id = id;
      return element;
    },

    send: function(what, a, b) {
      if (Page.running) _quillane_browser_event(what, a || 0, b || 0);
    },

    // A control's elements are named by its number ("c2", and its parts "c2-box", "c2-up",
    // "c2-down") until the program gives it an id of its own (quillane_control_id).
    makeSpin: function(c, control) {
      var id = 'c' + control;
      var box = Page.element('div', 'control spin', id + '-box');
      var field = Page.element('input', 'field', id);
      field.type = 'text';
      field.setAttribute('role', 'spinbutton');
      field.setAttribute('autocomplete', 'off');
      field.spellcheck = false;
      field.addEventListener('input', function() {
        Page.send(Page.FIELD_INPUT);
      });
      field.addEventListener('keydown', function(event) {
        if (event.key != 'ArrowUp' && event.key != 'ArrowDown') return;
        // Not the caret to the field's start or end: a step, as a spin box's keys do.
        event.preventDefault();
        Page.send(Page.STEP, event.key == 'ArrowUp' ? 1 : -1);
      });
      var arrows = Page.element('div', 'arrows');
      var up = Page.element('button', 'arrow up', id + '-up');
      var down = Page.element('button', 'arrow down', id + '-down');
      [up, down].forEach(function(arrow) {
        var delta = arrow == up ? 1 : -1;
        arrow.type = 'button';
        arrow.tabIndex = -1;  // the field takes the focus, not its arrows
        var repeat = null;
        var stop = function() {
          clearTimeout(repeat);
          repeat = null;
        };
        // A finger's − and + show what they do.
        if (Page.touch) arrow.textContent = delta > 0 ? '+' : '\u2212';
        arrow.addEventListener('pointerdown', function(event) {
          if (event.button != 0 || arrow.disabled) return;
          // The focus goes to the field, not to the arrow; a finger's tap leaves it where it
          // is, as a focused field would bring up the screen's keyboard at every step.
          event.preventDefault();
          if (event.pointerType != 'touch') field.focus();
          Page.send(Page.STEP, delta);
          // Held down, an arrow steps again and again, as the system's spin boxes do.
          var again = function() {
            Page.send(Page.STEP, delta);
            repeat = setTimeout(again, 100);
          };
          stop();
          repeat = setTimeout(again, Page.REPEAT_DELAY);
          arrow.setPointerCapture(event.pointerId);
        });
        ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(name) {
          arrow.addEventListener(name, stop);
        });
        // A click without a pointer before it: assistive technology pressing the arrow.
        arrow.addEventListener('click', function(event) {
          if (event.detail == 0) Page.send(Page.STEP, delta);
        });
        arrows.appendChild(arrow);
      });
      box.appendChild(field);
      box.appendChild(arrows);
      c.element = box;
      c.field = field;
      c.arrows = arrows;
      c.up = up;
      c.down = down;
    },

    makeCheck: function(c, control, text) {
      var box = Page.element('label', 'control check', 'c' + control + '-box');
      var input = Page.element('input', '', 'c' + control);
      input.type = 'checkbox';
      // After the toggle, for the mouse and the space bar alike; never for the program's
      // own change of the state.
      input.addEventListener('change', function() {
        Page.send(Page.TOGGLED, control);
      });
      var caption = Page.element('span', 'caption');
      caption.textContent = text;
      box.appendChild(input);
      box.appendChild(caption);
      c.element = box;
      c.input = input;
      c.caption = caption;
    },

    makeButton: function(c, control, text) {
      var button = Page.element('button', 'control push', 'c' + control);
      button.type = 'button';
      var caption = Page.element('span', 'caption');
      caption.textContent = text;
      button.appendChild(caption);
      button.addEventListener('click', function() {
        Page.send(Page.PRESSED, control);
      });
      c.element = button;
      c.input = button;
      c.caption = caption;
    },

    stopTimer: function(timer) {
      if (timer in Page.timers) clearInterval(Page.timers[timer]);
      delete Page.timers[timer];
    },

    fragment: function() {
      return location.hash.replace(/^#/, '');
    },

    copyText: function(text, into, units) {
      stringToUTF16(text, into, 2 * units);
    },

    // The touch styles, added to the page only where the pointer is coarse. Sizes in em
    // follow the program's scale, as the message font does.
    TOUCH_STYLES: [
      '#window.touch .control { touch-action: manipulation; }',
      '#window.touch .spin .arrows { position: static; }',
      '#window.touch .spin .arrow {',
      '  position: absolute; top: 0; height: 100%; font-size: 1.5em; line-height: 1;',
      '}',
      '#window.touch .spin .arrow::after { content: none; }',
      '#window.touch .spin .arrow.down { left: 0; }',
      '#window.touch .spin .arrow.up { right: 0; }',
      '#window.touch .spin .field { font-size: 1.5em; text-align: center; }',
      '#window.touch .check input { width: 2em; height: 2em; }',
    ].join('\n'),
  },

  quillane_page_open__deps: ['$Page'],
  quillane_page_open: function(title, language) {
    if (!Page.canvas || !Page.frame || Page.running) return 0;
    var context = Page.canvas.getContext('2d');
    if (!context) return 0;
    Page.context = context;
    document.title = UTF16ToString(title);
    document.documentElement.lang = UTF16ToString(language);
    Page.frame.classList.toggle('touch', Page.touch);
    Page.placeAll();
    Page.running = true;
    window.addEventListener('hashchange', Page.addressEdited = function() {
      Page.send(Page.ADDRESS_EDIT);
    });
    return 1;
  },

  quillane_page_close__deps: ['$Page'],
  quillane_page_close: function() {
    Page.running = false;
    Object.keys(Page.timers).forEach(Page.stopTimer);
    Page.controls.forEach(function(c) {
      if (c && c.kind != Page.IMAGE) c.element.remove();
    });
    Page.controls = [];
    if (Page.status) Page.status.remove();
    Page.status = null;
    Page.clearPicture();
    if (Page.addressEdited) window.removeEventListener('hashchange', Page.addressEdited);
  },

  quillane_page_width__deps: ['$Page'],
  quillane_page_width: function() {
    return Page.width;
  },

  quillane_page_height__deps: ['$Page'],
  quillane_page_height: function() {
    return Page.height;
  },

  quillane_page_smallest__deps: ['$Page'],
  quillane_page_smallest: function(width, height) {
    Page.smallest = [width, height];
    Page.placeAll();
  },

  quillane_page_coarse_pointer__deps: ['$Page'],
  quillane_page_coarse_pointer: function() {
    Page.touch = typeof matchMedia == 'function' && matchMedia('(pointer: coarse)').matches;
    if (Page.touch && !document.getElementById('quillane-touch')) {
      var style = Page.element('style', '', 'quillane-touch');
      style.textContent = Page.TOUCH_STYLES;
      document.head.appendChild(style);
    }
    return Page.touch ? 1 : 0;
  },

  quillane_page_ratio__deps: ['$Page'],
  quillane_page_ratio: function() {
    if (!Page.startRatio) Page.startRatio = devicePixelRatio;
    return devicePixelRatio;
  },

  quillane_control_create__deps: ['$Page'],
  quillane_control_create: function(control, kind, text) {
    var old = Page.controls[control];
    if (old && old.kind != Page.IMAGE) old.element.remove();
    var c = {kind: kind, place: [0, 0, 0, 0]};
    text = UTF16ToString(text);
    if (kind == Page.IMAGE) {
      c.element = Page.canvas;
      Page.canvas.setAttribute('role', 'img');
    } else if (kind == Page.TEXT) {
      c.element = c.caption = Page.element('label', 'control text', 'c' + control);
      c.element.textContent = text;
    } else if (kind == Page.SPIN) {
      Page.makeSpin(c, control);
    } else if (kind == Page.CHECK) {
      Page.makeCheck(c, control, text);
    } else {
      Page.makeButton(c, control, text);
    }
    Page.controls[control] = c;
    // In the order of creation, which is the order Tab goes through them.
    if (kind != Page.IMAGE) Page.frame.insertBefore(c.element, Page.status);
  },

  quillane_control_id__deps: ['$Page'],
  quillane_control_id: function(control, id) {
    var c = Page.controls[control];
    if (!c) return;
    id = UTF16ToString(id);
    if (c.kind == Page.IMAGE) {
      Page.canvas.id = id;
      return;
    }
    // The control's element and its parts keep their endings ("-box", "-up", "-down"),
    // and the label that names the field follows it.
    var old = (c.field || c.input || c.element).id;
    var parts = [c.element].concat(Array.prototype.slice.call(c.element.querySelectorAll('[id]')));
    parts.forEach(function(part) {
      part.id = id + part.id.slice(old.length);
    });
    if (c.label) c.label.htmlFor = c.field.id;
  },

  quillane_control_label__deps: ['$Page'],
  quillane_control_label: function(field, label) {
    var c = Page.controls[field], text = Page.controls[label];
    if (!c || !c.field || !text) return;
    // Its text names the field; the relation follows the field's id when it changes.
    c.label = text.element;
    c.label.htmlFor = c.field.id;
  },

  quillane_control_place__deps: ['$Page'],
  quillane_control_place: function(control, x, y, width, height) {
    var c = Page.controls[control];
    if (!c) return;
    c.place = [x, y, width, height];
    Page.place(control);
  },

  quillane_control_enable__deps: ['$Page'],
  quillane_control_enable: function(control, enabled) {
    var c = Page.controls[control];
    if (!c) return;
    var disabled = !enabled;
    if (c.field) {
      c.field.disabled = disabled;
      c.arrows.querySelectorAll('button').forEach(function(arrow) {
        arrow.disabled = disabled;
      });
    }
    if (c.input) c.input.disabled = disabled;
    c.element.classList.toggle('disabled', disabled);
  },

  quillane_control_enabled__deps: ['$Page'],
  quillane_control_enabled: function(control) {
    var c = Page.controls[control];
    if (!c) return 0;
    var input = c.field || c.input;
    return input ? (input.disabled ? 0 : 1) : (c.element.classList.contains('disabled') ? 0 : 1);
  },

  quillane_control_focus__deps: ['$Page'],
  quillane_control_focus: function(control) {
    var c = Page.controls[control];
    var input = c && (c.field || c.input);
    if (!input || input.disabled) return;
    input.focus();
    // Focus by the program selects the field, as Tab does.
    if (c.field) c.field.select();
  },

  // Whether the caption being fitted fits its room at `size` (CSS pixels), set at it.
  quillane_caption_fits__deps: ['$Page'],
  quillane_caption_fits: function(size) {
    var caption = Page.fitting.caption;
    caption.style.fontSize = size == Page.fitting.full ? '' : size + 'px';
    return caption.scrollWidth <= caption.clientWidth ? 1 : 0;
  },

  quillane_control_set_text__deps: ['$Page'],
  quillane_control_set_text: function(control, text) {
    var c = Page.controls[control];
    if (!c) return;
    text = UTF16ToString(text);
    if (c.field) {
      c.field.value = text;
    } else if (c.caption) {
      c.caption.textContent = text;
      Page.fit(c);
    }
  },

  quillane_control_text_length__deps: ['$Page'],
  quillane_control_text_length: function(control) {
    var c = Page.controls[control];
    if (!c) return 0;
    return c.field ? c.field.value.length : c.caption ? c.caption.textContent.length : 0;
  },

  quillane_control_copy_text__deps: ['$Page'],
  quillane_control_copy_text: function(control, into, units) {
    var c = Page.controls[control];
    var text = !c ? '' : c.field ? c.field.value : c.caption ? c.caption.textContent : '';
    Page.copyText(text, into, units);
  },

  quillane_control_set_checked__deps: ['$Page'],
  quillane_control_set_checked: function(control, checked) {
    var c = Page.controls[control];
    if (c && c.kind == Page.CHECK) c.input.checked = checked != 0;
  },

  quillane_control_checked__deps: ['$Page'],
  quillane_control_checked: function(control) {
    var c = Page.controls[control];
    return c && c.kind == Page.CHECK && c.input.checked ? 1 : 0;
  },

  quillane_spin_describe__deps: ['$Page'],
  quillane_spin_describe: function(control, value, lowest, highest, up, down) {
    var c = Page.controls[control];
    if (!c || !c.field) return;
    c.field.setAttribute('aria-valuenow', value);
    c.field.setAttribute('aria-valuemin', lowest);
    c.field.setAttribute('aria-valuemax', highest);
    var arrows = c.arrows.querySelectorAll('button');
    arrows[0].setAttribute('aria-label', UTF16ToString(up));
    arrows[1].setAttribute('aria-label', UTF16ToString(down));
  },

  quillane_status_create__deps: ['$Page'],
  quillane_status_create: function() {
    if (Page.status) Page.status.remove();
    var status = Page.element('div', 'status', 'status');
    // Read out when it changes, without interrupting.
    status.setAttribute('role', 'status');
    status.setAttribute('aria-live', 'polite');
    Page.frame.appendChild(status);
    Page.status = status;
  },

  quillane_status_set_text__deps: ['$Page'],
  quillane_status_set_text: function(text) {
    if (Page.status) Page.status.textContent = UTF16ToString(text);
  },

  quillane_picture_show__deps: ['$Page'],
  quillane_picture_show: function(rgba, x, y, width, height) {
    var context = Page.context;
    if (!context) return;
    Page.clearPicture();
    if (width > 0 && height > 0) {
      var size = [Page.canvasExtent(x + width, Page.width), Page.canvasExtent(y + height, Page.height)];
      Page.canvasSize = size;
      Page.sizeCanvas();
      // A canvas of a new size is a new backing store, made clear.
      var canvas = Page.canvas, backing = [size[0] || Page.width, size[1] || Page.height];
      if (canvas.width != backing[0]) canvas.width = backing[0];
      if (canvas.height != backing[1]) canvas.height = backing[1];
      // The program's pixels where they lie, not copied: putImageData reads them now.
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), x, y);
      Page.picture = [x, y, width, height];
    }
    // For whoever measures the time to the first picture.
    if (Page.pictures++ == 0 && typeof performance == 'object' && performance.mark) {
      performance.mark('quillane-first-picture');
    }
  },

  quillane_picture_name__deps: ['$Page'],
  quillane_picture_name: function(name) {
    if (Page.canvas) Page.canvas.setAttribute('aria-label', UTF16ToString(name));
  },

  quillane_picture_clear__deps: ['$Page'],
  quillane_picture_clear: function() {
    Page.clearPicture();
  },

  quillane_address_length__deps: ['$Page'],
  quillane_address_length: function() {
    return Page.fragment().length;
  },

  quillane_address_copy__deps: ['$Page'],
  quillane_address_copy: function(into, units) {
    Page.copyText(Page.fragment(), into, units);
  },

  quillane_address_set__deps: ['$Page'],
  quillane_address_set: function(fragment) {
    // In place: the program's state is no page to go back to.
    try {
      history.replaceState(history.state, '', '#' + UTF16ToString(fragment));
    } catch (e) {
      // A page whose history may not be changed (some sandboxes) keeps its address.
    }
  },

  quillane_timer_start__deps: ['$Page'],
  quillane_timer_start: function(timer, milliseconds) {
    Page.stopTimer(timer);
    Page.timers[timer] = setInterval(function() {
      Page.send(Page.TIMER_TICK, timer);
    }, milliseconds);
  },

  quillane_timer_stop__deps: ['$Page'],
  quillane_timer_stop: function(timer) {
    Page.stopTimer(timer);
  },

  quillane_message_box: function(caption, text) {
    alert(UTF16ToString(caption) + '\n\n' + UTF16ToString(text));
  },

  quillane_folder_chosen: function() {
    // For whoever drives the page: a save has its folder and is about to write its files.
    window.dispatchEvent(new CustomEvent('quillane-folder-chosen'));
  },

  quillane_download: function(name, bytes, size, type) {
    name = UTF8ToString(name);
    type = UTF8ToString(type);
    // A copy: the program's memory may move or be reused once this returns.
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: type});
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has taken the file by then; the memory of the blob goes.
    setTimeout(function() {
      URL.revokeObjectURL(url);
    }, 60000);
    // For whoever drives the page: which file was offered, and how large.
    window.dispatchEvent(
        new CustomEvent('quillane-download', {detail: {name: name, type: type, size: size}}));
  },
};

// The runtime makes its file system's folders and devices as quillane.js is evaluated, the
// longest part of that task on a slow phone; Page.start makes them in a task of its own
// instead, before the program starts. (A runtime whose text differs makes them as before.)
var runtimeFilesPostset = LibraryManager.library.$FS__postset;
if (typeof runtimeFilesPostset == 'function') {
  LibraryQuillanePage.$FS__postset = function() {
    return runtimeFilesPostset.apply(this, arguments).replace('FS.staticInit();', '');
  };
}

mergeInto(LibraryManager.library, LibraryQuillanePage);
