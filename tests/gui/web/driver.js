// The browser side of the GUI suite's web driver (web_driver.cpp), an emscripten
// JavaScript library linked into the suite's test page beside the back end's page.js.
//
// It reads the page's real elements (their values, states, boxes, the focus, the canvas's
// pixels) and acts on them the way a user's input reaches them:
// - mouse clicks and key presses through the runner (run_suite.mjs), which gives them to
//   Chromium as its real input: the browser hit-tests the click, focuses, sends a disabled
//   control nothing and moves the focus on Tab by itself, none of which a script's events
//   do (a script's click reaches a disabled button; no script event moves the focus);
// - typing as the browser's keystrokes reach a text field: the keydown, beforeinput and
//   input events the page's handlers listen to, around the edit at the caret (the key
//   presses Backspace, Delete, Home and End are the browser's real input, above);
// - a new window size as the frame's size in CSS pixels, which the page's ResizeObserver
//   measures in device pixels and delivers when the browser next lays out.
// It also keeps what the page hands the browser: each download's name and bytes, each
// message box's text, each interval's callback (the status timer's tick).
//
// The functions that wait for the browser are asynchronous imports (ASYNCIFY_IMPORTS in
// CMakeLists.txt): the suite's synchronous code stops there while the browser's loop runs.

var LibraryQuillaneDriver = {
  $Driver__deps: ['$Page', 'web_driver_folder_chosen'],
  $Driver__postset: 'Driver.install();',
  $Driver: {
    // The elements of a control, as the page made them (Page.controls): its box, or null
    // for the image view, which is the picture drawn in the canvas.
    box: function(control) {
      var c = Page.controls[control];
      return c && c.kind != Page.IMAGE ? c.element : null;
    },
    // The element that takes the focus and holds the state, or null.
    input: function(control) {
      var c = Page.controls[control];
      if (!c || c.kind == Page.IMAGE || c.kind == Page.TEXT) return null;
      return c.field || c.input || c.element;
    },
    // The spin box, or null.
    spin: function() {
      for (var control = 0; control < Page.controls.length; ++control) {
        var c = Page.controls[control];
        if (c && c.kind == Page.SPIN) return c;
      }
      return null;
    },
    // The spin box's field, or null.
    field: function() {
      var c = Driver.spin();
      return c ? c.field : null;
    },
    intervals: null,  // id: callback, of each interval running
    blobs: null,      // object URL: Blob
    downloads: [],    // {name, blob} in the order the page offered them
    alerts: [],       // the text of each message box
    text: '',         // a text on its way to the suite

    install: function() {
      Driver.intervals = new Map();
      Driver.blobs = new Map();
      var setInterval = window.setInterval, clearInterval = window.clearInterval;
      window.setInterval = function(callback, milliseconds) {
        var id = setInterval.apply(window, arguments);
        Driver.intervals.set(id, callback);
        return id;
      };
      window.clearInterval = function(id) {
        Driver.intervals.delete(id);
        return clearInterval.apply(window, arguments);
      };
      var createObjectURL = URL.createObjectURL;
      URL.createObjectURL = function(blob) {
        var url = createObjectURL.apply(URL, arguments);
        Driver.blobs.set(url, blob);
        return url;
      };
      // The box itself is the browser's, which the runner closes as a user does.
      var alert = window.alert;
      window.alert = function(message) {
        Driver.alerts.push(String(message));
        return alert.apply(window, arguments);
      };
      // A download is a click on a link that names the file; the browser's own handling
      // of it follows (the runner's browser refuses to write it anywhere).
      document.addEventListener('click', function(event) {
        var link = event.target;
        if (link instanceof HTMLAnchorElement && link.hasAttribute('download')) {
          Driver.downloads.push({name: link.download, blob: Driver.blobs.get(link.href)});
        }
      }, true);
      window.addEventListener('quillane-folder-chosen', function() {
        _web_driver_folder_chosen();
      });
      // What the browser hands a screen reader as changes: the picture's new names and
      // the live status region's new texts.
      Driver.changes = new MutationObserver(Driver.countChanges);
      Driver.changes.observe(document.documentElement, {subtree: true, childList: true,
        characterData: true, attributes: true, attributeFilter: ['aria-label']});
    },

    renames: {picture: 0, status: 0},

    countChanges: function(records) {
      records.forEach(function(record) {
        var target = record.target.nodeType == 1 ? record.target : record.target.parentNode;
        if (record.type == 'attributes' && target == Page.canvas) ++Driver.renames.picture;
        if (record.type != 'attributes' && target && target.closest &&
            target.closest('#status')) {
          ++Driver.renames.status;
        }
      });
    },

    // The element a screen reader reads for a part (gui_driver.h's numbers).
    accessibleElement: function(part) {
      if (part == 100 || part == 101) return Driver.arrow(part == 100 ? 1 : -1);
      if (part == 102) return Page.status;
      if (part == 0) return Page.canvas;
      return Driver.input(part);
    },

    // The spin box's up (1) or down (-1) arrow, or null.
    arrow: function(direction) {
      var c = Driver.spin();
      return c ? c.arrows.querySelectorAll('button')[direction > 0 ? 0 : 1] : null;
    },

    put: function(out, values) {
      for (var i = 0; i < values.length; ++i) HEAP32[(out >> 2) + i] = values[i];
    },

    // A box in device pixels relative to the window's inner area.
    putBox: function(out, rect) {
      var inner = Page.frame.getBoundingClientRect(), ratio = devicePixelRatio;
      Driver.put(out, [Math.round((rect.left - inner.left) * ratio),
                       Math.round((rect.top - inner.top) * ratio),
                       Math.round(rect.width * ratio), Math.round(rect.height * ratio)]);
    },

    // Waits for the browser to lay out and deliver its observers' notifications: the
    // observers run in the frame's rendering, after its animation callbacks.
    nextFrame: function() {
      return new Promise(function(resolve) {
        requestAnimationFrame(function() {
          setTimeout(resolve, 0);
        });
      });
    },

    // Frames until the page's observer has measured the window at its laid-out size (two
    // at least, a second at most), and one frame more. Answers the frames waited.
    settleLayout: function() {
      var waited = 0;
      var measured = function() {
        var rect = Page.frame.getBoundingClientRect(), ratio = devicePixelRatio;
        return Page.width == Math.round(rect.width * ratio) &&
            Page.height == Math.round(rect.height * ratio);
      };
      var step = function() {
        return Driver.nextFrame().then(function() {
          ++waited;
          if ((waited >= 2 && measured()) || waited >= 60) {
            return Driver.nextFrame().then(function() {
              return waited;
            });
          }
          return step();
        });
      };
      return step();
    },

    // Hands the runner one input for the browser; false when no runner is there to take it.
    userInput: function(input) {
      if (typeof window.quillaneUserInput != 'function') {
        console.error('web driver: no runner gives the browser input (run the page with run_suite.mjs)');
        return Promise.resolve(0);
      }
      return window.quillaneUserInput(input).then(function() {
        return 1;
      }, function(error) {
        console.error('web driver: the runner could not give the input: ' + error);
        return 0;
      });
    },
  },

  // A busy page can handle a click's release late, after its arrow's repeat timer has
  // stepped again: the hold as the page saw it, from its handling of the press to that of
  // the release (capturing listeners run just before the arrow's own).
  driver_watch_arrow_hold__deps: ['$Driver'],
  driver_watch_arrow_hold: function() {
    Driver.arrowHold = 0;
    var pressed = 0;
    document.addEventListener('pointerdown', function() { pressed = performance.now(); },
      {capture: true, once: true});
    document.addEventListener('pointerup', function() { Driver.arrowHold = performance.now() - pressed; },
      {capture: true, once: true});
  },
  driver_last_arrow_hold__deps: ['$Driver'],
  driver_last_arrow_hold: function() {
    return Driver.arrowHold || 0;
  },
  driver_arrow_repeat_delay__deps: ['$Page'],
  driver_arrow_repeat_delay: function() {
    return Page.REPEAT_DELAY;
  },

  driver_control_rect__deps: ['$Driver'],
  driver_control_rect: function(control, out) {
    if (control == 0) {
      // The picture as drawn: Page.picture is its place in the canvas's device pixels, which
      // are the window's from its top left corner.
      var picture = Page.picture || [0, 0, 0, 0];
      Driver.put(out, picture);
      return Page.picture ? 1 : 0;
    }
    var element = Driver.box(control);
    if (!element) return 0;
    Driver.putBox(out, element.getBoundingClientRect());
    return 1;
  },

  // The inner area: the window's device size as the page measured it.
  driver_inner_size__deps: ['$Driver'],
  driver_inner_size: function(out) {
    Driver.put(out, [Page.width, Page.height]);
  },

  // The page's window is the frame element; its screen is the browser's viewport. Both in
  // device pixels, relative to the viewport.
  driver_frame__deps: ['$Driver'],
  driver_frame: function(out) {
    var rect = Page.frame.getBoundingClientRect(), ratio = devicePixelRatio;
    Driver.put(out, [Math.round(rect.left * ratio), Math.round(rect.top * ratio),
                     Math.round(rect.width * ratio), Math.round(rect.height * ratio)]);
  },

  driver_screen__deps: ['$Driver'],
  driver_screen: function(out) {
    var root = document.documentElement, ratio = devicePixelRatio;
    Driver.put(out, [0, 0, Math.round(root.clientWidth * ratio),
                     Math.round(root.clientHeight * ratio)]);
  },

  // what: 0 a control's text as shown (the field's value, a caption), 1 the status line.
  driver_take_text__deps: ['$Driver'],
  driver_take_text: function(what, control) {
    var text = '';
    if (what == 1) {
      text = Page.status ? Page.status.textContent : '';
    } else if (Page.controls[control] && Page.controls[control].kind == Page.SPIN) {
      var field = Driver.field();
      text = field ? field.value : '';
    } else if (control > 0) {
      var box = Driver.box(control);
      var caption = box && (box.querySelector('.caption') || box);
      text = caption ? caption.textContent : '';
    }
    Driver.text = text;
    return text.length;
  },

  // The accessible name of a part as the browser computes it from the page (its
  // aria-labelledby, aria-label, its labels, else its text; white space collapsed); the
  // status region's text, which the browser reads out. Its length; the text for
  // driver_copy_text.
  driver_accessible_name__deps: ['$Driver'],
  driver_accessible_name: function(part) {
    var element = Driver.accessibleElement(part);
    var name = '';
    if (element && part != 102 && element.getAttribute('aria-labelledby')) {
      name = element.getAttribute('aria-labelledby').split(/\s+/).map(function(id) {
        var by = document.getElementById(id);
        return by ? by.textContent : '';
      }).join(' ');
    } else if (element && part != 102 && element.hasAttribute('aria-label')) {
      name = element.getAttribute('aria-label');
    } else if (element && element.labels && element.labels.length) {
      name = Array.prototype.map.call(element.labels, function(l) {
        return l.textContent;
      }).join(' ');
    } else if (element) {
      name = element.textContent;
    }
    Driver.text = name.replace(/\s+/g, ' ').trim();
    return Driver.text.length;
  },

  // The id a script finds a control by: the element that takes its input (the field, the
  // box, the button), the label's own, the canvas for the picture; empty when that id does
  // not find it. Its length; the text for driver_copy_text.
  driver_automation_id__deps: ['$Driver'],
  driver_automation_id: function(control) {
    var c = Page.controls[control];
    var element = !c ? null : c.kind == Page.IMAGE ? Page.canvas : Driver.input(control) || c.element;
    Driver.text = element && element.id && document.getElementById(element.id) == element ? element.id : '';
    return Driver.text.length;
  },

  // How many changes the browser saw: 0 the picture's name, 1 the status region's text.
  driver_name_changes__deps: ['$Driver'],
  driver_name_changes: function(what) {
    Driver.countChanges(Driver.changes.takeRecords());
    return what == 0 ? Driver.renames.picture : Driver.renames.status;
  },

  driver_copy_text__deps: ['$Driver'],
  driver_copy_text: function(into, units) {
    stringToUTF16(Driver.text, into, 2 * units + 2);
  },

  driver_checked__deps: ['$Driver'],
  driver_checked: function(control) {
    var input = Driver.input(control);
    return input && input.type == 'checkbox' && input.checked ? 1 : 0;
  },

  driver_enabled__deps: ['$Driver'],
  driver_enabled: function(control) {
    var input = Driver.input(control);
    if (input) return input.disabled ? 0 : 1;
    var box = Driver.box(control);
    return box && !box.classList.contains('disabled') ? 1 : 0;
  },

  // The control whose element has the focus, or -1.
  driver_focused__deps: ['$Driver'],
  driver_focused: function() {
    var focused = document.activeElement;
    for (var control = 0; control < Page.controls.length; ++control) {
      var input = Driver.input(control);
      if (input && input == focused) return control;
    }
    return -1;
  },

  // The picture's place and size, or 0 when none is drawn.
  driver_picture__deps: ['$Driver'],
  driver_picture: function(out) {
    if (!Page.picture || !Page.context) return 0;
    Driver.put(out, Page.picture);
    return 1;
  },

  // The canvas's pixels at the picture's place, red-green-blue-alpha, into `into`.
  driver_copy_picture__deps: ['$Driver'],
  driver_copy_picture: function(into) {
    var p = Page.picture;
    var image = Page.context.getImageData(p[0], p[1], p[2], p[3]);
    HEAPU8.set(image.data, into);
  },

  // Types `text` (UTF-16) into the focused element a character at a time, each as the
  // browser sends a keystroke to a text field: keydown, beforeinput, the character in place
  // of the selection with the caret after it, input, keyup; a handler that cancels the
  // keydown or the beforeinput stops the edit. With `replace`, the field takes the focus,
  // its whole text is selected first (Ctrl+A), and an empty text deletes the selection (the
  // Delete key). Answers false when the focus is on nothing that takes text.
  driver_type__deps: ['$Driver'],
  driver_type: function(text, replace) {
    text = UTF16ToString(text);
    var field = Driver.field();
    if (replace && field && document.activeElement != field) field.focus();
    var target = document.activeElement;
    if (!(target instanceof HTMLInputElement) || target.type != 'text' || target.disabled ||
        target.readOnly) {
      return 0;
    }
    var send = function(type, fields) {
      fields.bubbles = true;
      fields.composed = true;
      fields.cancelable = type == 'keydown' || type == 'beforeinput';
      var Kind = type.startsWith('key') ? KeyboardEvent : InputEvent;
      return target.dispatchEvent(new Kind(type, fields));
    };
    // One keystroke that edits the field: `data` in place of the selection, or with
    // `inputType` deleteContentForward the selection deleted.
    var keystroke = function(key, ctrl, inputType, data) {
      if (send('keydown', {key: key, ctrlKey: ctrl}) && inputType &&
          send('beforeinput', {inputType: inputType, data: data})) {
        var start = target.selectionStart, end = target.selectionEnd;
        if (inputType == 'insertText') {
          target.setRangeText(data, start, end, 'end');
        } else if (start < end) {
          target.setRangeText('', start, end, 'end');
        } else if (end < target.value.length) {
          target.setRangeText('', start, end + 1, 'end');
        }
        send('input', {inputType: inputType, data: data});
      }
      send('keyup', {key: key, ctrlKey: ctrl});
    };
    if (replace) {
      if (send('keydown', {key: 'a', ctrlKey: true})) target.select();
      send('keyup', {key: 'a', ctrlKey: true});
      if (text.length == 0) keystroke('Delete', false, 'deleteContentForward', null);
    }
    for (var i = 0; i < text.length; ++i) keystroke(text[i], false, 'insertText', text[i]);
    return 1;
  },

  // The interval of `id` (the page's timer `timer`) calls its callback, as the browser does
  // when it is due. Answers false when that timer is not running.
  driver_fire_timer__deps: ['$Driver'],
  driver_fire_timer: function(timer) {
    var id = Page.timers[timer];
    var tick = id !== undefined && Driver.intervals.get(id);
    if (!tick) return 0;
    tick();
    return 1;
  },

  // The page as a fresh load has it: no fragment in the address, the frame the viewport's.
  driver_fresh_page__deps: ['$Driver'],
  driver_fresh_page: function() {
    history.replaceState(null, '', location.pathname + location.search);
    Page.frame.style.width = '';
    Page.frame.style.height = '';
    scrollTo(0, 0);
    Driver.downloads = [];
    Driver.alerts = [];
    Driver.countChanges(Driver.changes.takeRecords());
    Driver.renames = {picture: 0, status: 0};
  },

  driver_download_count__deps: ['$Driver'],
  driver_download_count: function() {
    return Driver.downloads.length;
  },

  // The name of download `index` (its length; the text for driver_copy_text) and its size
  // in bytes into `size`: -1 when the page offered it without a file behind its link.
  driver_take_download__deps: ['$Driver'],
  driver_take_download: function(index, size) {
    var download = Driver.downloads[index];
    HEAP32[size >> 2] = download.blob ? download.blob.size : -1;
    Driver.text = download.name;
    return Driver.text.length;
  },

  driver_forget_downloads__deps: ['$Driver'],
  driver_forget_downloads: function() {
    Driver.downloads = [];
  },

  driver_alert_count__deps: ['$Driver'],
  driver_alert_count: function() {
    return Driver.alerts.length;
  },

  driver_take_alert__deps: ['$Driver'],
  driver_take_alert: function(index) {
    Driver.text = Driver.alerts[index];
    return Driver.text.length;
  },

  // --- Asynchronous: the suite waits here while the browser's loop runs. ---

  // The bytes of download `index` into `into` (its size long).
  driver_read_download__deps: ['$Driver'],
  driver_read_download: function(index, into) {
    return Asyncify.handleAsync(function() {
      return Driver.downloads[index].blob.arrayBuffer().then(function(bytes) {
        HEAPU8.set(new Uint8Array(bytes), into);
        return 1;
      }, function() {
        return 0;
      });
    });
  },

  // One turn of the browser's loop: whatever is due (a timer, a message) runs first.
  driver_yield__deps: ['$Driver'],
  driver_yield: function() {
    return Asyncify.handleAsync(function() {
      return new Promise(function(resolve) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() {
          resolve(0);
        };
        channel.port2.postMessage(0);
      });
    });
  },

  // The frame takes width × height device pixels (in CSS pixels at the ratio in force);
  // the call returns once the page's observer has measured the window anew, or after a
  // second of frames in which it did not. Answers the frames it waited.
  driver_resize_frame__deps: ['$Driver'],
  driver_resize_frame: function(width, height) {
    return Asyncify.handleAsync(function() {
      var ratio = devicePixelRatio, frame = Page.frame;
      frame.style.width = width / ratio + 'px';
      frame.style.height = height / ratio + 'px';
      return Driver.settleLayout();
    });
  },

  // Until the window's measured size is its laid-out size, and one frame more.
  driver_settle_layout__deps: ['$Driver'],
  driver_settle_layout: function() {
    return Asyncify.handleAsync(function() {
      return Driver.settleLayout();
    });
  },

  // Mouse: kind 0 a left click at (x, y) in CSS pixels of the viewport. Keys: kind 1, the
  // key's name as the runner's keyboard knows it ("Tab", "ArrowUp"), `shift` held.
  driver_user_input__deps: ['$Driver'],
  driver_user_input: function(kind, x, y, key, shift) {
    return Asyncify.handleAsync(function() {
      var input = kind == 0 ? {click: [x, y]} : {key: UTF8ToString(key), shift: !!shift};
      return Driver.userInput(input);
    });
  },

  // Where a click at the middle of the control lands, in CSS pixels of the viewport,
  // the control scrolled into view first as a user would: x, y into `out`. Answers false
  // when the control has no box.
  driver_click_point__deps: ['$Driver'],
  driver_click_point: function(control, arrow, out) {
    var element = arrow ? Driver.arrow(arrow) : Driver.box(control);
    if (!element) return 0;
    element.scrollIntoView({block: 'nearest', inline: 'nearest'});
    var rect = element.getBoundingClientRect();
    Driver.put(out, [Math.floor(rect.left + rect.width / 2),
                     Math.floor(rect.top + rect.height / 2)]);
    return rect.width > 0 && rect.height > 0 ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibraryQuillaneDriver);
