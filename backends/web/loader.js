// The page's loader of the program's WebAssembly, which index.html holds inline, before
// quillane-wasm.js: that script carries the module, gzip-compressed, as base64, and hands it
// to quillaneWasm(). index.html names it in a script element of its own, so the browser asks
// for it as soon as it reads the page, beside quillane.js, and it loads alike from a server
// and from a disk (a page opened as a file may load scripts but fetch no file). The
// browser's own code then decodes the base64 (Uint8Array.fromBase64, or a data: address)
// and the gzip (DecompressionStream), and compiles the module (WebAssembly.compile); the
// program's runtime (quillane.js) gets the compiled module through its instantiateWasm
// hook. The page's app script waits for Module.compiled before it lets the service worker
// fetch the page's files, so that the worker does not share the network with the page's
// own first load.
var Module = (function() {
  var arrived, failed;
  var carried = new Promise(function(resolve, reject) {
    arrived = resolve;
    failed = reject;
  });
  window.quillaneWasm = function(base64) {
    delete window.quillaneWasm;
    arrived(base64);
  };
  // An error of a script element reaches the document only while it is captured.
  document.addEventListener('error', function(event) {
    if (event.target.id == 'module') failed(new Error(event.target.src + ' could not be loaded'));
  }, true);

  // The gzip inflated a piece at a time, and after every 10 ms of it in a new task: whole,
  // it is a long task on a slow phone, and the page would not answer meanwhile.
  var PIECE = 16384;
  var SLICE = 10;
  var inflate = function(gzipped) {
    var stream = new DecompressionStream('gzip');
    var writer = stream.writable.getWriter();
    var inflated = new Response(stream.readable).arrayBuffer();
    var at = 0;
    var sliceStart = performance.now();
    var next = function() {
      // Bytes that are no gzip, or end too soon, make the inflated bytes fail, and that is
      // what is said.
      if (at >= gzipped.length) {
        writer.close().catch(function() {});
        return;
      }
      var piece = gzipped.subarray(at, at += PIECE);
      writer.write(piece).then(function() {
        if (performance.now() - sliceStart < SLICE) return next();
        setTimeout(function() {
          sliceStart = performance.now();
          next();
        }, 0);
      }, function() {});
    };
    next();
    // The stream's own error says only that a fetch failed.
    return inflated.catch(function() {
      throw new Error('quillane-wasm.js holds no gzip-compressed module');
    });
  };

  var compiled = carried.then(function(base64) {
    // The browser's own decoder where it has one, else a data: address fetched.
    return Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64) :
        fetch('data:application/octet-stream;base64,' + base64).then(function(response) {
          return response.arrayBuffer();
        }).then(function(buffer) {
          return new Uint8Array(buffer);
        });
  }).then(inflate).then(function(bytes) {
    // The module whole, then compiled: the engine decodes it away from the page's thread,
    // where a module compiled as it streams in is decoded on it, chunk by chunk.
    return WebAssembly.compile(bytes);
  });
  // A module that does not come is said once the runtime asks for it (instantiateWasm),
  // which may be after it failed.
  compiled.catch(function() {});

  return {
    compiled: compiled,
    instantiateWasm: function(imports, receiveInstance) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports);
      }).then(function(instance) {
        // For whoever measures the program's start: from here to its first picture.
        if (typeof performance == 'object' && performance.mark) {
          performance.mark('quillane-instantiated');
        }
        receiveInstance(instance);
      }, function(error) {
        // Said where a user sees it, in the status line the page shows while it loads.
        var status = document.getElementById('status');
        if (status) status.textContent = '   ' + error;
        console.error(error);
      });
      return {};
    },
  };
})();
