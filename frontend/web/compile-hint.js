//# allFunctionsCalledOnLoad
// The line above is quince.js's first (emscripten puts this file before all
// the rest): it asks the browser to compile every function of the file as the
// file arrives, off the page's thread, rather than each on the page's thread
// when it is first called. Nearly all of them run before the first frame.
