// The page's loader of the program's WebAssembly, which index.html holds inline so that it
// starts before anything else: quillane-wasm.js carries the module, gzip-compressed, as
// base64 in a script, quillaneWasm("...").
// - Served over http(s), that file is fetched at once, beside quillane.js.
// - Opened as a file (file://, where a page may load scripts but fetch no file), it is
//   loaded as the script it is.
// Either way the browser's own code decodes the base64 (as a data: address) and the gzip
// (DecompressionStream) and compiles the module (WebAssembly.compileStreaming) as the
// bytes come, and the program's runtime (quillane.js) gets the compiled module through its
// instantiateWasm hook. The page's app script waits for Module.compiled before it lets the
// service worker fetch the page's files, so that the worker does not share the network
// with the page's own first load.
var Module = (function() {
  var name = 'quillane-wasm.js';
  var served = location.protocol == 'http:' || location.protocol == 'https:';

  function compile(base64) {
    return fetch('data:application/octet-stream;base64,' + base64).then(function(response) {
      var module = new Response(response.body.pipeThrough(new DecompressionStream('gzip')),
          {headers: {'Content-Type': 'application/wasm'}});
      return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(module) :
          module.arrayBuffer().then(WebAssembly.compile);
    });
  }

  function fetchModule() {
    return fetch(name, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      return response.text();
    }).then(function(script) {
      // The base64 is what the script's only pair of quotes holds.
      var open = script.indexOf('"'), close = script.indexOf('"', open + 1);
      if (open < 0 || close < 0) throw new Error(name + ' holds no module');
      return compile(script.slice(open + 1, close));
    });
  }

  function loadModule() {
    return new Promise(function(resolve, reject) {
      window.quillaneWasm = function(base64) {
        delete window.quillaneWasm;
        resolve(compile(base64));
      };
      var script = document.createElement('script');
      script.src = name;
      script.onerror = function() {
        reject(new Error(name + ' could not be loaded'));
      };
      document.head.appendChild(script);
    });
  }

  var compiled = served ? fetchModule() : loadModule();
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
