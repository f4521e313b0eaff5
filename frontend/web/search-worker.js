// The page's searches, beside its frames: this same module, loaded in a Web
// Worker with its page never started, answers one request at a time. The
// page ends a worker whose search is no longer wanted and makes another.
'use strict';

let ready = false;
const waiting = [];

function answer(message) {
  const text = self.Module.ccall('quince_answer', 'string', ['string'], [message.request]);
  self.postMessage({id: message.id, answer: text});
}

self.Module = {
  locateFile: (path) => path,
  print: () => {},
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: () => {
    ready = true;
    for (const message of waiting.splice(0)) answer(message);
  },
};

self.onmessage = (event) => {
  if (ready) answer(event.data);
  else waiting.push(event.data);
};

importScripts('quince.js');
