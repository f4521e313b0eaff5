// The page's searches, beside its frames: this same module, loaded in a Web
// Worker with its page never started, answers one request at a time. The
// page ends a worker whose search is no longer wanted and makes another.
'use strict';

let ready = false;
let broken = false; // the module could not load or aborted: every search fails
const waiting = [];

function fail(message) {
  self.postMessage({id: message.id, failed: true});
}

function answer(message) {
  if (broken) return fail(message);
  try {
    const text = self.Module.ccall('quince_answer', 'string', ['string'], [message.request]);
    self.postMessage({id: message.id, answer: text});
  } catch (e) {
    fail(message);
  }
}

self.Module = {
  locateFile: (path) => path,
  print: () => {},
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: () => {
    ready = true;
    for (const message of waiting.splice(0)) answer(message);
  },
  // A module that fails to load rejects a promise inside the worker, which
  // the page never hears of: it is told here instead, or its search would
  // wait for ever.
  onAbort: () => {
    broken = true;
    for (const message of waiting.splice(0)) fail(message);
  },
};

self.onmessage = (event) => {
  if (ready || broken) answer(event.data);
  else waiting.push(event.data);
};

importScripts('quince.js');
