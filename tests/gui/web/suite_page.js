// The GUI suite's test page (a --pre-js of gui_web.js): the suite's arguments and
// environment come from the page's query, as run_suite.mjs writes it:
//   gui_web.html?arg=--gtest_filter=...&env=QUILLANE_RANDOM_TEXTS=10000
// GoogleTest's output goes to the console (the module's default), where the runner reads it.
Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];
(function() {
  var query = new URLSearchParams(location.search);
  query.getAll('arg').forEach(function(argument) {
    Module['arguments'].push(argument);
  });
  var environment = query.getAll('env');
  Module['preRun'].push(function() {
    environment.forEach(function(pair) {
      var equals = pair.indexOf('=');
      if (equals > 0) ENV[pair.slice(0, equals)] = pair.slice(equals + 1);
    });
  });
})();
