// The page's loader of the program's WebAssembly, which index.html holds inline so that it
// starts before anything else: quillane-wasm.js carries the module, gzip-compressed, as
// base64 in a script, quillaneWasm("...").
// - Served over http(s), that file is fetched at once, beside quillane.js, and decoded as
//   it arrives: the base64 into bytes, the bytes through the browser's gunzip, and those
//   into WebAssembly.compileStreaming, so the module is compiled while it downloads.
// - Opened as a file (file://, where a page may load scripts but fetch no file), it is
//   loaded as the script it is and compiled once it is read.
// Either way the program's runtime (quillane.js) gets the compiled module through its
// instantiateWasm hook. The page's app script waits for Module.compiled before it lets the
// service worker fetch the page's files, so that the worker does not share the network
// with the page's own first load.
var Module = (function() {
  var name = 'quillane-wasm.js';
  var served = location.protocol == 'http:' || location.protocol == 'https:';

  // Base64 text into bytes.
  function decode(base64) {
    var binary = atob(base64);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The script's bytes, as they arrive, into the module's compressed bytes: what lies
  // outside the first pair of quotes is skipped, and the base64 between them is decoded
  // in groups of four characters as they are complete.
  function base64Decoder() {
    var text = new TextDecoder();
    var inside = false, done = false, rest = '';
    return new TransformStream({
      transform: function(chunk, output) {
        var piece = text.decode(chunk, {stream: true});
        if (done) return;
        if (!inside) {
          var open = piece.indexOf('"');
          if (open < 0) return;
          inside = true;
          piece = piece.slice(open + 1);
        }
        var close = piece.indexOf('"');
        if (close >= 0) {
          piece = piece.slice(0, close);
          done = true;
        }
        piece = rest + piece;
        var whole = piece.length - piece.length % 4;
        rest = piece.slice(whole);
        if (whole > 0) output.enqueue(decode(piece.slice(0, whole)));
      },
      flush: function() {
        if (!done || rest) throw new Error(name + ' ends before its module does');
      },
    });
  }

  // A stream of the gzip-compressed module into the compiled module.
  function compile(compressed) {
    var response = new Response(compressed.pipeThrough(new DecompressionStream('gzip')),
        {headers: {'Content-Type': 'application/wasm'}});
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response) :
        response.arrayBuffer().then(WebAssembly.compile);
  }

  function fetchModule() {
    return fetch(name, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      return compile(response.body.pipeThrough(base64Decoder()));
    });
  }

  function loadModule() {
    return new Promise(function(resolve, reject) {
      window.quillaneWasm = function(base64) {
        delete window.quillaneWasm;
        try {
          resolve(compile(new Blob([decode(base64)]).stream()));
        } catch (error) {
          reject(error);
        }
      };
      var script = document.createElement('script');
      script.src = name;
      script.onerror = function() {
        reject(new Error(name + ' could not be loaded'));
      };
      document.head.appendChild(script);
    });
  }

  var compiled;
  try {
    compiled = served ? fetchModule() : loadModule();
  } catch (error) {
    // A browser without the streams this needs.
    compiled = Promise.reject(error);
  }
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
