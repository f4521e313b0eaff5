// The page around the game: the canvas sized to the window in device pixels,
// pointer, key and text events handed to the play session, frames only while
// something is due, the service worker, and window.quince for tests.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const typing = document.getElementById('typing');
  let ready = false;
  let framePending = false;
  let wakeTimer = null;
  let forceDraw = true;
  let simulated = false;
  let firstFrameMarked = false;
  let ratio = 1;

  const api = {}; // the C++ side, once it is there

  // What can wait until the first frame is on screen (and the page has
  // loaded) runs then, in a task of its own.
  const afterShown = [];
  function shown() {
    const run = () => setTimeout(() => { for (const f of afterShown.splice(0)) f(); }, 0);
    if (document.readyState === 'complete') run();
    else window.addEventListener('load', run, {once: true});
  }

  // The code, compiled already or on its way (index.html starts it, so that
  // it compiles while this file and quince.js are still being read); none
  // where the browser cannot compile as the bytes come.
  const compiled = window.quinceCode || null;

  // The canvas covers the window; its backing store has one pixel per device pixel.
  function fit() {
    ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      forceDraw = true;
    }
  }

  // Frames run while something changes: after an input until a frame changes
  // nothing, then again when the session says something is due. Between
  // those the page does nothing at all.
  function wake() {
    if (wakeTimer !== null) {
      clearTimeout(wakeTimer);
      wakeTimer = null;
    }
    if (!framePending && ready) {
      framePending = true;
      requestAnimationFrame(frameTick);
    }
  }

  const frameTick = () => tick(true);
  function tick(inFrame) {
    framePending = false;
    // The words shown while the code came go as the first frame is drawn, in
    // this same task, and first, so that sizing the canvas does not lay them
    // out when they were never shown.
    const loading = firstFrameMarked ? null : document.getElementById('loading');
    if (loading) loading.hidden = true;
    fit();
    // On a simulated clock only the test's frame commands move the game.
    const drawn = api.frame(canvas.width, canvas.height, simulated ? 0 : 1, forceDraw ? 1 : 0);
    forceDraw = false;
    followTyping();
    // What the history and the readable layer follow shows on screen: a
    // frame that drew nothing changed neither. The first frame's layer of
    // buttons waits for the frame to be on screen: laying them out would
    // hold the menu back.
    if (drawn) {
      followHistory();
      if (firstFrameMarked) followReadable();
      else setTimeout(followReadable, 0);
    }
    if (drawn && !firstFrameMarked) {
      firstFrameMarked = true;
      // The mark goes in the browser's frame that shows the drawing.
      const mark = () => { performance.mark('quince-first-frame'); shown(); };
      if (inFrame) mark();
      else requestAnimationFrame(mark);
    }
    if (drawn && !simulated) {
      wake();
      return;
    }
    const due = simulated ? -1 : api.nextWake();
    if (due >= 0) wakeTimer = setTimeout(wake, Math.max(1, Math.ceil(due)));
  }

  // A layer of real buttons over the canvas for assistive technology, one for
  // each key the keyboard reaches, in its order, named in words; what the game
  // says of how it stands is announced. Taps go through to the canvas; a
  // screen reader's activation presses the key as a tap would.
  const readable = document.getElementById('readable');
  const spoken = document.getElementById('spoken');
  let readableShown = '', spokenShown = '';
  function followReadable() {
    if (!readable || !api.readable) return;
    const text = api.readable(ratio);
    if (text === readableShown) return;
    readableShown = text;
    const now = JSON.parse(text);
    const box = canvas.getBoundingClientRect();
    readable.replaceChildren(...now.items.filter((item) => !item.field).map((item) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1; // the keyboard has the canvas's own ring
      b.textContent = item.name;
      b.dataset.op = item.op;
      b.style.left = (box.left + item.x) + 'px';
      b.style.top = (box.top + item.y) + 'px';
      b.style.width = item.w + 'px';
      b.style.height = item.h + 'px';
      b.addEventListener('click', () => { api.activate(item.op); forceDraw = true; wake(); });
      return b;
    }));
    if (spoken && now.live !== spokenShown) {
      spokenShown = now.live;
      spoken.textContent = now.live;
    }
  }

  // The back gesture does what Esc does: a game, and its rules open, are
  // history entries of the page's, so that back closes the rules, then goes
  // to the menu, and back at the menu leaves the page as it leaves any site.
  // The page's own way back (the ‹ key, Esc) takes its entries back with it.
  let entries = 0; // the page's entries above the one it opened at, where the browser is
  let goingBack = false; // history.go() asked for, its popstate not seen yet
  const viewKey = 'quince-view';
  let viewKept = '';
  function followHistory() {
    if (simulated || goingBack || !api.backSteps) return;
    const want = api.backSteps();
    const view = JSON.stringify({scene: api.scene(), rules: want === 2});
    if (view !== viewKept) {
      viewKept = view;
      try { sessionStorage.setItem(viewKey, view); } catch (e) {}
    }
    // An entry pushed before the player has touched the page (a game opened
    // by a launcher's shortcut) is one Chromium's back skips, leaving the
    // page: it waits for the first tap or key, whose frame pushes it.
    const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    while (touched && entries < want) history.pushState({quince: ++entries}, '');
    if (want < entries) {
      goingBack = true;
      history.go(want - entries);
      entries = want;
    }
  }
  for (const kind of ['pointerdown', 'pointerup', 'keydown'])
    window.addEventListener(kind, () => { if (ready) followHistory(); }, {capture: true, passive: true});
  window.addEventListener('popstate', (event) => {
    const at = event.state && typeof event.state.quince === 'number' ? event.state.quince : 0;
    if (goingBack) {
      goingBack = false;
      entries = at;
      followHistory();
      return;
    }
    entries = at;
    if (!ready || simulated) return;
    // Back through the browser: as many times Esc as the entries left.
    for (let guard = 0; guard < 4 && api.backSteps() > at; guard++) api.key('Escape', 0, 0, 0);
    followHistory(); // forward to an entry that is gone: taken back again
    forceDraw = true;
    wake();
  });

  // Sound through Web Audio, from the player's first tap or key on: browsers
  // let a page sound only after one.
  let audio = null;
  const wakeAudio = () => {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) {
      try { audio = new Context(); } catch (e) { audio = null; }
    }
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  };
  for (const type of ['pointerdown', 'keydown', 'touchend'])
    window.addEventListener(type, wakeAudio, {capture: true, passive: true});
  window.quinceAudio = () => (audio && audio.state === 'running' ? audio : null);

  // The hidden field has the focus while the game takes typing, so that a
  // phone shows its keyboard; only then.
  function followTyping() {
    const asked = api.wantsText();
    const wants = asked !== 0;
    // Digits where the game asks for them: a phone shows its number pad.
    const mode = asked === 2 ? 'numeric' : 'text';
    if (typing.inputMode !== mode) typing.inputMode = mode;
    if (wants && document.activeElement !== typing) {
      typing.focus({preventScroll: true});
    } else if (!wants && document.activeElement === typing) {
      typing.blur();
      canvas.focus({preventScroll: true});
    }
  }

  function at(event) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * ratio, (event.clientY - box.top) * ratio];
  }

  // One finger, pen or mouse button at a time: the first that touches.
  let pointerId = null;
  canvas.addEventListener('pointerdown', (event) => {
    if (!ready || pointerId !== null || (event.pointerType === 'mouse' && event.button !== 0)) return;
    pointerId = event.pointerId;
    canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
    fit();
    const [x, y] = at(event);
    api.pointer(0, x, y);
    wake();
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerId !== pointerId) return;
    pointerId = null;
    event.preventDefault();
    const [x, y] = at(event);
    api.pointer(1, x, y);
    // Inside the tap itself, which is when a phone lets the keyboard open.
    followTyping();
    wake();
  });
  const cancel = (event) => {
    if (pointerId === null || (event && event.pointerId !== undefined && event.pointerId !== pointerId)) return;
    pointerId = null;
    if (ready) {
      api.pointer(2, 0, 0);
      wake();
    }
  };
  canvas.addEventListener('pointercancel', cancel);
  // A mouse over a key: its hover look, and the hand, as over any link.
  const hover = (kind, event) => {
    if (!ready || event.pointerType !== 'mouse' || pointerId !== null) return;
    const [x, y] = kind === 3 ? at(event) : [0, 0];
    api.pointer(kind, x, y);
    canvas.style.cursor = api.hovering() ? 'pointer' : '';
    wake();
  };
  canvas.addEventListener('pointermove', (event) => hover(3, event));
  canvas.addEventListener('pointerleave', (event) => hover(4, event));
  // A finger that left with the window's focus never lifts on a button.
  window.addEventListener('blur', () => cancel());
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  document.addEventListener('keydown', (event) => {
    if (!ready || event.isComposing || event.altKey || event.metaKey) return;
    const ctrl = event.ctrlKey;
    if (ctrl && (event.key === 'v' || event.key === 'V')) return; // the paste event brings it
    // While the field has the keyboard, letters are typing, as in the app
    // they are text as well as keys.
    if (api.key(event.key, event.shiftKey ? 1 : 0, ctrl ? 1 : 0, event.repeat ? 1 : 0)) {
      if (event.target !== typing || !/^[a-zA-Z ]$/.test(event.key)) event.preventDefault();
      wake();
    }
  });
  document.addEventListener('paste', (event) => {
    if (!ready) return;
    const text = (event.clipboardData || window.clipboardData).getData('text');
    event.preventDefault();
    if (text) {
      api.type(text);
      wake();
    }
  });
  // Phones send no key codes for their keyboards: what they type arrives as
  // input, and a deletion as an input of its own kind.
  typing.addEventListener('beforeinput', (event) => {
    if (!ready) return;
    if (event.inputType === 'deleteContentBackward') {
      event.preventDefault();
      api.key('Backspace', 0, 0, 0);
      wake();
    }
  });
  const takeTyped = () => {
    const text = typing.value;
    typing.value = '';
    if (text && ready) {
      api.type(text);
      wake();
    }
  };
  typing.addEventListener('input', (event) => { if (!event.isComposing) takeTyped(); });
  typing.addEventListener('compositionend', takeTyped);

  // The searches (the computer's moves, the hints) run in a worker, so that
  // the page goes on drawing and taking taps meanwhile. A worker cannot be
  // interrupted: one whose search is no longer wanted is ended, and a fresh
  // one is made at once for the next search. Where no worker can run, the
  // session runs the search itself.
  let worker = null;
  let workerBroken = false;
  let failures = 0; // searches failed in a row: a worker that never works is given up
  let searching = 0; // the number of the search the worker is on
  function makeWorker() {
    let made;
    try {
      made = new Worker('search-worker.js');
    } catch (e) {
      worker = null;
      workerBroken = true;
      return;
    }
    worker = made;
    // The search fails (the session runs it itself, this once) and the next
    // one gets a fresh worker.
    const failed = () => {
      const id = searching;
      searching = 0;
      made.terminate();
      worker = null;
      workerBroken = ++failures >= 3;
      if (id) {
        api.searchFailed(id);
        wake();
      }
    };
    made.onmessage = (event) => {
      // A worker ended already, or a search no longer wanted, says nothing.
      if (made !== worker || event.data.id !== searching) return;
      if (event.data.failed) return failed();
      failures = 0;
      searching = 0;
      api.searchDone(event.data.id, event.data.answer);
      wake();
    };
    made.onerror = (event) => {
      event.preventDefault();
      if (made === worker) failed();
    };
  }
  // Called from inside the module, so anything that calls back into it waits
  // for the call to return.
  window.quinceSearch = {
    post: (id, request) => {
      if (!worker && !workerBroken) makeWorker();
      if (workerBroken) {
        setTimeout(() => { api.searchFailed(id); wake(); }, 0);
        return;
      }
      searching = id;
      worker.postMessage({id, request});
    },
    stop: () => {
      if (!worker || !searching) return;
      worker.terminate();
      searching = 0;
      makeWorker();
    },
  };

  window.addEventListener('resize', () => { forceDraw = true; wake(); });
  // A tab not on show wakes for nothing that is only seen; the computer's
  // press still comes.
  document.addEventListener('visibilitychange', () => {
    if (!ready) return;
    api.setHidden(document.hidden ? 1 : 0);
    if (wakeTimer !== null) {
      clearTimeout(wakeTimer);
      wakeTimer = null;
    }
    if (!document.hidden) forceDraw = true;
    wake();
  });
  window.quinceRedraw = () => { forceDraw = true; wake(); };
  // Another tab of this page saved or set aside a game: this one's menu shows
  // what is saved now, and a game another tab took says it is no longer saved here.
  window.addEventListener('storage', (event) => {
    if (!ready || (event.storageArea && event.storageArea !== window.localStorage)) return;
    api.storageChanged(event.key === null ? '' : event.key);
    forceDraw = true;
    wake();
  });

  // window.quince: quince-script's commands over the page's own session.
  // Each gives what quince-script would print for that line ('' for none).
  const run = (line) => {
    const out = api.command(line);
    forceDraw = true;
    wake();
    return out;
  };
  window.quince = {
    run: (line) => run(line),
    // Starts afresh on a simulated clock, as quince-script starts: the menu,
    // a clock at 0 that only wait moves, no saved games.
    simulateClock: () => { api.simulateClock(); simulated = true; forceDraw = true; wake(); },
    load: (name) => run('load ' + name),
    press: (op) => run('press ' + op),
    frame: (n) => run(n === undefined ? 'frame' : 'frame ' + n),
    wait: (ms) => run('wait ' + ms),
    type: (text) => run('type ' + text),
    dump: () => run('dump'),
    undo: () => run('undo'),
    redo: () => run('redo'),
    hint: () => run('hint'),
    computer: (side, level) => run('computer ' + side + ' ' + level),
    scene: () => api.scene(),
    // 0 when no search is in flight, 1 while one is, 2 once the screen says
    // that the computer is thinking; settled() resolves when none is left.
    searching: () => api.searching(),
    // What the play layer draws over the scene: the buttons a hint, the
    // computer's last press and the keyboard's ring are on.
    overlay: () => JSON.parse(api.overlay()),
    // What the note over the screen's title says while it shows ('' when hidden).
    note: () => api.note(),
    settled: () => new Promise((resolve) => {
      const check = () => (api.searching() === 0 ? resolve() : setTimeout(check, 10));
      check();
    }),
    games: () => JSON.parse(api.games()),
    // Every visible button with its rectangle in CSS pixels of the page.
    layout: () => {
      const box = canvas.getBoundingClientRect();
      return JSON.parse(api.layout(ratio)).map((b) =>
        Object.assign(b, {x: b.x + box.left, y: b.y + box.top}));
    },
    // n full draws of the scene on show, each finished on the canvas; their times in ms.
    drawTimes: (n) => {
      const ctx = canvas.getContext('2d');
      const times = [];
      for (let i = 0; i < n; i++) {
        const t0 = performance.now();
        api.frame(canvas.width, canvas.height, 0, 1);
        ctx.getImageData(0, 0, 1, 1); // waits for the drawing to be done
        times.push(performance.now() - t0);
      }
      return times;
    },
    ready: false,
  };

  let fontsReady = false, moduleReady = false;
  function start() {
    if (!fontsReady || !moduleReady || ready) return;
    ready = true;
    api.setHidden(document.hidden ? 1 : 0);
    // The system's wish for less motion, now and as it changes.
    const still = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
    if (still) {
      api.reduceMotion(still.matches ? 1 : 0);
      const changed = () => { api.reduceMotion(still.matches ? 1 : 0); forceDraw = true; wake(); };
      if (still.addEventListener) still.addEventListener('change', changed);
      else if (still.addListener) still.addListener(changed);
    }
    // A reload keeps the entry the page was at: back to the first of its own.
    entries = history.state && typeof history.state.quince === 'number' ? history.state.quince : 0;
    reopen();
    window.quince.ready = true;
    // The first frame is drawn at once, not in the browser's next frame:
    // the time until that frame comes is then spent drawing, and the frame
    // shows the menu.
    tick(false);
  }

  window.Module = {
    locateFile: (path) => path,
    instantiateWasm: (imports, done) => {
      if (!window.WebAssembly) return false; // emscripten's own way, then
      const whole = () => fetch('quince.wasm').then((r) => r.arrayBuffer())
        .then((bytes) => WebAssembly.instantiate(bytes, imports));
      const instantiated = compiled
        ? compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => ({instance, module})))
        : whole();
      instantiated.catch(whole)
        .then((made) => done(made.instance, made.module))
        .catch(() => {
          const words = document.querySelector('#loading .words');
          if (words) words.textContent = 'No se pudo cargar Quince: vuelve a cargar la p\u00e1gina';
        });
      return {};
    },
    onRuntimeInitialized: () => {
      const M = window.Module;
      api.frame = M._quince_frame;
      api.nextWake = M._quince_next_wake;
      api.pointer = M._quince_pointer;
      api.key = (key, shift, ctrl, repeat) => M.ccall('quince_key', 'number',
        ['string', 'number', 'number', 'number'], [key, shift, ctrl, repeat]);
      api.type = (text) => M.ccall('quince_type', null, ['string'], [text]);
      api.wantsText = M._quince_wants_text;
      api.command = (line) => M.ccall('quince_command', 'string', ['string'], [line]);
      api.simulateClock = M._quince_simulate_clock;
      api.scene = () => M.ccall('quince_scene', 'string', [], []);
      api.games = () => M.ccall('quince_games', 'string', [], []);
      api.layout = (r) => M.ccall('quince_layout', 'string', ['number'], [r]);
      api.searchDone = (id, text) => M.ccall('quince_search_done', null, ['number', 'string'], [id, text]);
      api.searchFailed = M._quince_search_failed;
      api.searching = M._quince_searching;
      api.hovering = M._quince_hovering;
      api.overlay = () => M.ccall('quince_overlay', 'string', [], []);
      api.note = () => M.ccall('quince_note', 'string', [], []);
      api.backSteps = M._quince_back_steps;
      api.reduceMotion = M._quince_reduce_motion;
      api.setHidden = M._quince_set_hidden;
      api.readable = (r) => M.ccall('quince_readable', 'string', ['number'], [r]);
      api.activate = (op) => M.ccall('quince_activate', 'number', ['string'], [op]);
      api.storageChanged = (key) => M.ccall('quince_storage_changed', null, ['string'], [key]);
      api.openLink = (fragment) => M.ccall('quince_open_link', 'number', ['string'], [fragment]);
      api.tell = (text) => M.ccall('quince_tell', null, ['string'], [text]);
      moduleReady = true;
      start();
    },
  };

  // Text is drawn once its font is there, so that it is laid out as in the app
  // (index.html asks for both faces as it asks for the code).
  (window.quinceFonts || Promise.all([document.fonts.load('20px QuinceSans'), document.fonts.load('bold 20px QuinceSans')]))
    .catch(() => {})
    .then(() => { fontsReady = true; start(); });

  // A new version found by the service worker is offered, and taken only when
  // the player taps the offer and no search is running: the game on show is
  // saved after every move, and the new page opens it again (reopen, below).
  // The offer can be put away; the next visit makes it again.
  let switching = false;
  const settledThen = (then) => {
    if (api.searching && api.searching() !== 0) return setTimeout(() => settledThen(then), 50);
    then();
  };
  function offerUpdate(registration) {
    if (document.getElementById('update')) return;
    const offer = document.createElement('div');
    offer.id = 'update';
    const take = document.createElement('button');
    take.type = 'button';
    take.className = 'take';
    take.textContent = 'Hay una versi\u00f3n nueva: toca para actualizar';
    const later = document.createElement('button');
    later.type = 'button';
    later.className = 'later';
    later.textContent = '\u00d7';
    later.setAttribute('aria-label', 'M\u00e1s tarde');
    take.addEventListener('click', () => {
      take.disabled = true;
      settledThen(() => {
        // The version waiting now, which may be newer than the one first
        // offered; none when another tab took it already, and then this
        // page is served by it and only has to load again.
        const waiting = registration.waiting;
        switching = true;
        if (waiting) waiting.postMessage('quince-switch');
        else location.reload();
      });
    });
    later.addEventListener('click', () => offer.remove());
    offer.append(take, later);
    document.body.appendChild(offer);
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (switching) settledThen(() => location.reload());
    });
    // Registered once the menu is on screen and the page has loaded: its
    // first install fetches every file again, which would hold the menu back.
    afterShown.push(() => {
      navigator.serviceWorker.register('sw.js').then((registration) => {
        // Only a page that an older version serves has anything to switch from.
        const offer = () => {
          if (registration.waiting && navigator.serviceWorker.controller) offerUpdate(registration);
        };
        offer();
        registration.addEventListener('updatefound', () => {
          const coming = registration.installing;
          if (coming) coming.addEventListener('statechange', () => { if (coming.state === 'installed') offer(); });
        });
        // Looked for again whenever the player comes back to the page.
        document.addEventListener('visibilitychange', () => {
          if (!document.hidden) registration.update().catch(() => {});
        });
      }).catch(() => {});
    });
  }
  // A reload (the player's, a new version's, a phone's that dropped the tab)
  // opens what was on show again, so that the page is where its history entry
  // says: the game, by its save, and its rules if they were open. Or, on a
  // first load, the game a launcher's shortcut names (?juego=CuLinea).
  function reopen() {
    if (openLinked()) return;
    let view = null;
    try {
      view = JSON.parse(sessionStorage.getItem(viewKey) || 'null');
    } catch (e) {}
    let scene = entries > 0 && view ? view.scene : null;
    const asked = new URLSearchParams(location.search).get('juego');
    if (asked) {
      scene = scene || asked;
      history.replaceState(history.state, '', location.pathname);
    }
    if (!scene || scene === 'Intro' || !JSON.parse(api.games()).some((g) => g.scene === scene)) return;
    api.command('load ' + scene);
    api.command('frame');
    if (entries > 1 && view.rules && api.backSteps() === 1) api.command('press Informacion');
  }
  // A game sent as a link (https://…/#FRAGMENT): opened, and the fragment
  // taken off the address, so that a reload goes on with the game as it is
  // then, by its save, not with the link's. One pasted into the address bar
  // of an open page comes as a change of the fragment.
  function openLinked() {
    const fragment = location.hash.slice(1);
    if (!fragment) return false;
    history.replaceState(history.state, '', location.pathname + location.search);
    // A link this page put in the address bar for the player to copy is its
    // own game, which its save already holds.
    let own = null;
    try {
      own = sessionStorage.getItem('quince/own-link');
      sessionStorage.removeItem('quince/own-link');
    } catch (e) {}
    if (fragment === own) return false;
    // Past what any game's link holds, it is not even handed over: the
    // module's stack takes a text four bytes a letter.
    api.openLink(fragment.length > 16384 ? '' : fragment);
    forceDraw = true;
    return true;
  }
  // How sending a link went, once the browser says.
  window.quinceTell = (text) => {
    if (!ready) return;
    api.tell(text);
    forceDraw = true;
    wake();
  };
  window.addEventListener('hashchange', () => {
    if (ready && openLinked()) wake();
  });
})();
