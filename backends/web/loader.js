// The page's loader of the program's WebAssembly, which index.html holds inline, before
// quillane-wasm.js: that script carries the module, gzip-compressed, as base64, and hands it
// to quillaneWasm(). index.html names it in a script element of its own, so the browser asks
// for it as soon as it reads the page, beside quillane.js, and it loads alike from a server
// and from a disk (a page opened as a file may load scripts but fetch no file). The
// browser's own code then decodes the base64 (Uint8Array.fromBase64, or a data: address)
// and the gzip (DecompressionStream), and compiles the module (WebAssembly.compile); the
// program's runtime (quillane.js) gets the compiled module through its instantiateWasm
// hook. The page's app script waits for Module.compiled
// before it lets the service worker fetch the page's files, so that the worker does not
// share the network with the page's own first load.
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

  var compiled = carried.then(function(base64) {
    // The browser's own decoder where it has one, else a data: address fetched.
    return Uint8Array.fromBase64 ? new Response(Uint8Array.fromBase64(base64)) :
        fetch('data:application/octet-stream;base64,' + base64);
  }).then(function(gzipped) {
    // The module whole, then compiled: the engine decodes it away from the page's thread,
    // where a module compiled as it streams in is decoded on it, chunk by chunk.
    return new Response(gzipped.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }).then(function(bytes) {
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
      }).then(receiveInstance, function(error) {
        // Said where a user sees it, in the status line the page shows while it loads.
        var status = document.getElementById('status');
        if (status) status.textContent = '   ' + error;
        console.error(error);
      });
      return {};
    },
  };
})();
