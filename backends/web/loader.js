// The page's loader of the program's WebAssembly, which index.html holds inline, before
// quillane-wasm.js: that script carries the module, gzip-compressed, as base64, and hands it
// to quillaneWasm(). index.html names it in a script element of its own, so the browser asks
// for it as soon as it reads the page, beside quillane.js, and it loads alike from a server
// and from a disk (a page opened as a file may load scripts but fetch no file). The
// browser's own code then decodes the base64 (as a data: address) and the gzip
// (DecompressionStream) and compiles the module as the bytes come
// (WebAssembly.compileStreaming); the program's runtime (quillane.js) gets the compiled
// module through its instantiateWasm hook. The page's app script waits for Module.compiled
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
    return fetch('data:application/octet-stream;base64,' + base64);
  }).then(function(response) {
    var module = new Response(response.body.pipeThrough(new DecompressionStream('gzip')),
        {headers: {'Content-Type': 'application/wasm'}});
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(module) :
        module.arrayBuffer().then(WebAssembly.compile);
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
