//# allFunctionsCalledOnLoad
// The line above asks V8 to compile every function of quillane.js while the script streams
// in, away from the page's thread, rather than each at its first call on it: most of the
// runtime runs as the script is evaluated.
