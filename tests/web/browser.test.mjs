// Quince's web page in a real browser (the system's chromium, headless,
// through puppeteer-core) against a local server on 127.0.0.1: committed
// scripts give quince-script's output through window.quince; real clicks and
// taps play a game and open every game; the page opens offline after one
// visit; screenshots are checked as pictures. Prints the page's figures.
//
// QUINCE_SITE: the built site (default build-web/site); QUINCE_DOCS=1 also
// writes the screenshots to docs/.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer, {PredefinedNetworkConditions} from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.env.QUINCE_SITE || path.join(root, 'build-web/site'));
const shots = path.join(root, 'build-web/screenshots');
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json'};

let server, base, browser, profile;
const figures = {};

// Serves `hosting.folder` (a deploy swaps it) with `hosting.cache` as the
// Cache-Control header, or none at all, as many hosts send.
function serve(hosting = {folder: site, cache: 'no-cache'}) {
  return new Promise((resolve) => {
    const s = http.createServer((req, res) => {
      const folder = hosting.folder;
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
      if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        res.writeHead(404).end();
        return;
      }
      const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream'};
      if (hosting.cache) headers['Cache-Control'] = hosting.cache;
      res.writeHead(200, headers);
      fs.createReadStream(file).pipe(res);
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run scripts/web.sh`);
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}/`;
  const chromium = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quince-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
    defaultViewport: {width: 450, height: 800, deviceScaleFactor: 1}});
  fs.mkdirSync(shots, {recursive: true});
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, {recursive: true, force: true});
  if (Object.keys(figures).length) {
    console.log('# figures: ' + JSON.stringify(figures));
    fs.writeFileSync(path.join(root, 'build-web/figures.json'), JSON.stringify(figures, null, 2) + '\n');
  }
});

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// A page in a context of its own (no cache, no storage, no service worker),
// or another tab in a context given.
async function open(emulation, shared) {
  const context = shared || await browser.createBrowserContext();
  const page = await context.newPage();
  if (emulation) await page.emulate(emulation);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(base, {waitUntil: 'load'});
  await page.waitForFunction(() => window.quince && window.quince.ready &&
    performance.getEntriesByName('quince-first-frame').length > 0);
  return {page, context, errors};
}

// What one line of a script gives through window.quince, by the command's own
// function where there is one.
function call(page, line) {
  return page.evaluate((line) => {
    const q = window.quince;
    const m = /^\s*(load|press|frame|wait|type|dump|undo|redo|hint)(?:[ \t](.*))?$/.exec(line);
    if (!m || m[2] !== undefined && m[2].includes('#') && m[1] !== 'type') return q.run(line);
    const arg = m[2];
    switch (m[1]) {
    case 'load': return arg === undefined ? q.run(line) : q.load(arg.trim());
    case 'press': return arg === undefined ? q.run(line) : q.press(arg.trim());
    case 'frame': return arg === undefined || arg.trim() === '' ? q.frame() : q.frame(arg.trim());
    case 'wait': return arg === undefined ? q.run(line) : q.wait(arg.trim());
    case 'type': return arg === undefined ? q.run(line) : q.type(arg);
    default: return arg === undefined || arg.trim() === '' ? q[m[1]]() : q.run(line);
    }
  }, line);
}

test('every committed script gives quince-script\'s output through window.quince', async () => {
  const folder = path.join(root, 'tests/scripts');
  const scripts = fs.readdirSync(folder).filter((f) => f.endsWith('.qs')).sort();
  assert.ok(scripts.length > 0);
  const {page, context, errors} = await open();
  for (const script of scripts) {
    await page.evaluate(() => window.quince.simulateClock());
    let lines = fs.readFileSync(path.join(folder, script), 'utf8').split('\n');
    if (lines[lines.length - 1] === '') lines = lines.slice(0, -1);
    let out = '';
    for (const line of lines) out += await call(page, line);
    const want = fs.readFileSync(path.join(folder, script.replace(/\.qs$/, '.out')), 'utf8');
    assert.equal(out, want, `${script} prints something else in the browser`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

async function button(page, op) {
  const buttons = await page.evaluate(() => window.quince.layout());
  const b = buttons.find((x) => x.op === op);
  assert.ok(b, `no visible button for ${op} in ${await page.evaluate(() => window.quince.scene())}`);
  return {x: b.x + b.w / 2, y: b.y + b.h / 2};
}

// Settles when the page has drawn everything its input led to.
async function settle(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(
    () => requestAnimationFrame(r)))));
}

// Real presses where the buttons are drawn: by mouse, or by finger.
async function playEverything(page, press) {
  const games = await page.evaluate(() => window.quince.games());
  assert.ok(games.length >= 15, `the menu lists ${games.length} games`);
  for (const game of games) {
    if (!game.scene) continue;
    const at = await button(page, game.op);
    await press(at);
    await settle(page);
    assert.equal(await page.evaluate(() => window.quince.scene()), game.scene, `the ${game.caption} card`);
    await press(await button(page, 'Intro'));
    await settle(page);
    assert.equal(await page.evaluate(() => window.quince.scene()), 'Intro');
  }
  // Noughts and crosses to a win: circles down the middle column.
  await press(await button(page, games.find((g) => g.scene === 'Tateti').op));
  await settle(page);
  for (const cell of ['circulo2', 'circulo1', 'circulo5', 'circulo3', 'circulo8']) {
    await press(await button(page, cell));
    await settle(page);
  }
  const dump = JSON.parse(await page.evaluate(() => window.quince.dump()));
  const want = fs.readFileSync(path.join(root, 'tests/scripts/Tateti.out'), 'utf8').trim().split('\n');
  assert.deepEqual(dump, JSON.parse(want[want.length - 1]), 'the board after the winning clicks');
  // The round is in the records, kept in the page's storage in the app's own
  // format, and read back by the page opened again.
  const kept = await page.evaluate(() => localStorage.getItem('quince/marcas.txt'));
  assert.match(kept || '', /^quince-marcas 1\nTateti won\.0 1\nchecksum [0-9a-f]{16}\n$/);
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.quince && window.quince.ready);
  assert.equal(await page.evaluate(() => window.quince.run('records')),
    '{"records": {"Tateti": {"won.0": 1}}}\n');
}

test('clicks at the buttons\' places play Tatetí to a win and open every game', async () => {
  const {page, context, errors} = await open();
  await playEverything(page, (at) => page.mouse.click(at.x, at.y));
  assert.deepEqual(errors, []);
  await context.close();
});

const phone = {viewport: {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0 Mobile Safari/537.36'};

test('taps on a phone-sized touch screen do the same', async () => {
  const {page, context, errors} = await open(phone);
  const size = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return {w: c.width, h: c.height, scrollW: document.documentElement.scrollWidth,
      scrollH: document.documentElement.scrollHeight, inner: [innerWidth, innerHeight]};
  });
  // One canvas pixel per device pixel, and nothing to scroll.
  assert.deepEqual([size.w, size.h], [360 * 3, 740 * 3]);
  assert.ok(size.scrollW <= size.inner[0] && size.scrollH <= size.inner[1], JSON.stringify(size));
  await playEverything(page, (at) => page.touchscreen.tap(at.x, at.y));
  assert.deepEqual(errors, []);
  await context.close();
});

test('after one visit the page opens with the network off', async () => {
  const {page, context} = await open();
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r));
  });
  await page.setOfflineMode(true);
  const offline = await page.evaluate(() => fetch('index.html?probe').then(() => 'cached').catch(() => 'failed'));
  assert.equal(offline, 'cached');
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.quince && window.quince.ready &&
    performance.getEntriesByName('quince-first-frame').length > 0);
  assert.equal(await page.evaluate(() => window.quince.scene()), 'Intro');
  // Served by the worker: the server saw none of it.
  const fromWorker = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => /\.(wasm|woff2|js)$/.test(e.name)).every((e) => e.workerStart > 0 || e.transferSize === 0));
  assert.ok(fromWorker);
  // A deeper address within the page's scope opens the page, offline too,
  // and a launcher's shortcut opens its game.
  await page.goto(base + 'juegos/viejo/enlace?juego=Luces', {waitUntil: 'load'});
  // Looked at without a user's gesture, which puppeteer's evaluate lends the
  // page: the history entry waits for the player's first touch, as one pushed
  // before it the browser's back would skip, leaving the page from the game.
  const cdp = await page.createCDPSession();
  const look = async (expression) => (await cdp.send('Runtime.evaluate',
    {expression, returnByValue: true, userGesture: false})).result.value;
  for (let waited = 0; !(await look('!!(window.quince && window.quince.ready && ' +
    'performance.getEntriesByName("quince-first-frame").length)')); waited += 50) {
    assert.ok(waited < 10000, 'the page did not open');
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.equal(await look('window.quince.scene()'), 'Luces');
  assert.equal(await look('location.pathname'), new URL(base).pathname);
  await new Promise((r) => setTimeout(r, 300)); // frames go on: none may push
  assert.equal(await look('JSON.stringify(history.state)'), 'null');
  assert.equal(await look('navigator.userActivation.hasBeenActive'), false);
  await page.mouse.click(5, 300);
  await page.waitForFunction(() => history.state && history.state.quince === 1, {timeout: 5000});
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => window.quince.scene() === 'Intro', {timeout: 5000});
  await context.close();
});

test('the manifest, the icons, the number pad and the safe area of a phone', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.id, './');
  const files = [...manifest.icons, ...manifest.screenshots].map((i) => i.src);
  for (const file of files) assert.ok(fs.existsSync(path.join(site, file)), `${file} is not in the site`);
  const maskable = manifest.icons.filter((i) => i.purpose.split(' ').includes('maskable'));
  assert.ok(maskable.length >= 2 && maskable.every((i) => !i.purpose.includes('any')),
    'the icons for the mask are not drawn for it alone');
  assert.ok(manifest.shortcuts.length >= 3);

  const viewport = fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/name="viewport" content="([^"]*)"/)[1];
  assert.ok(!/user-scalable=no|maximum-scale/.test(viewport), `zoom is blocked: ${viewport}`);
  // A phone with a camera's cut-out at its top and a bar at its bottom.
  const {page, context, errors} = await open({viewport: {width: 360, height: 640, deviceScaleFactor: 2,
    isMobile: true, hasTouch: true}, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile'});
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 48, bottom: 24, left: 0, right: 0}});
  await new Promise((r) => setTimeout(r, 200));
  await settle(page);
  const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return {y: r.y, h: r.height}; });
  assert.equal(box.y, 48, 'the canvas is under the cut-out');
  assert.equal(box.h, 640 - 48 - 24);
  for (const shortcut of manifest.shortcuts) {
    const scene = new URL(shortcut.url, base).searchParams.get('juego');
    assert.ok(JSON.parse(await page.evaluate(() => JSON.stringify(window.quince.games())))
      .some((g) => g.scene === scene), `the shortcut ${shortcut.name} opens no game`);
  }
  // A player who asked for less motion gets no blinking.
  assert.equal((await page.evaluate(() => window.quince.overlay())).still, false);
  await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
  await page.waitForFunction(() => window.quince.overlay().still === true, {timeout: 5000});
  // The code breaker asks a phone for its number pad; the menu for nothing.
  await page.evaluate(() => { window.quince.press('Numero4'); window.quince.frame(); });
  await settle(page);
  assert.equal(await page.$eval('#typing', (t) => t.inputMode), 'numeric');
  assert.deepEqual(errors, []);
  await context.close();
});

// How much of the canvas inside a rectangle (canvas pixels) differs from a
// ground colour (by default the page's, at its corner), and how many colours
// the whole canvas has.
function coverage(page, rect, ground) {
  return page.evaluate((rect, ground) => {
    const c = document.getElementById('screen');
    const ctx = c.getContext('2d');
    const all = ctx.getImageData(0, 0, c.width, c.height).data;
    const g = ground ? (Math.round(ground.y) * c.width + Math.round(ground.x)) * 4 : 0;
    const bg = [all[g], all[g + 1], all[g + 2]];
    let differ = 0, total = 0, colours = new Set();
    for (let y = Math.floor(rect.y); y < rect.y + rect.h; y += 2) {
      for (let x = Math.floor(rect.x); x < rect.x + rect.w; x += 2) {
        const i = (y * c.width + x) * 4;
        total++;
        if (Math.abs(all[i] - bg[0]) + Math.abs(all[i + 1] - bg[1]) + Math.abs(all[i + 2] - bg[2]) > 30) differ++;
      }
    }
    for (let i = 0; i < all.length; i += 4 * 97) colours.add((all[i] << 16) | (all[i + 1] << 8) | all[i + 2]);
    return {share: differ / total, colours: colours.size, bg};
  }, rect, ground);
}

test('screenshots of the menu and of a game show them where they belong', async () => {
  const {page, context} = await open({viewport: {width: 360, height: 640, deviceScaleFactor: 1}});
  const menu = await coverage(page, {x: 0, y: 0, w: 360, h: 640});
  assert.ok(menu.colours > 5 && menu.share > 0.05, `the menu looks blank: ${JSON.stringify(menu)}`);
  await page.screenshot({path: path.join(shots, 'web-menu.png')});

  const games = await page.evaluate(() => window.quince.games());
  const at = await button(page, games.find((g) => g.scene === 'Tateti').op);
  await page.mouse.click(at.x, at.y);
  await settle(page);
  for (const cell of ['circulo5', 'circulo1', 'circulo3']) {
    const c = await button(page, cell);
    await page.mouse.click(c.x, c.y);
    await settle(page);
  }
  // The board: the nine cells' rectangle holds drawn marks and lines, and
  // the board lies inside the design's middle, not in a corner or off screen.
  const cells = (await page.evaluate(() => window.quince.layout())).filter((b) => /^circulo\d$/.test(b.op));
  assert.equal(cells.length, 9);
  const board = {x: Math.min(...cells.map((b) => b.x)), y: Math.min(...cells.map((b) => b.y))};
  board.w = Math.max(...cells.map((b) => b.x + b.w)) - board.x;
  board.h = Math.max(...cells.map((b) => b.y + b.h)) - board.y;
  assert.ok(board.x > 0 && board.x + board.w < 360 && board.y > 640 * 0.15 && board.y + board.h < 640,
    JSON.stringify(board));
  await page.screenshot({path: path.join(shots, 'web-game.png')});
  // The board is drawn over the page's ground, and on it the three marks
  // and the lines between cells stand out from the board's own colour,
  // taken at the middle of an empty cell.
  const onPage = await coverage(page, board);
  assert.ok(onPage.share > 0.5 && onPage.colours > 5, `no board: ${JSON.stringify(onPage)}`);
  const empty = cells.find((b) => b.op === 'circulo9');
  const ground = {x: empty.x + empty.w / 2, y: empty.y + empty.h / 2};
  const drawn = await coverage(page, board, ground);
  assert.ok(drawn.share > 0.05 && drawn.share < 0.9, `the board: ${JSON.stringify(drawn)}`);
  for (const op of ['circulo5', 'circulo1', 'circulo3']) {
    const cell = cells.find((b) => b.op === op);
    const mark = await coverage(page, {x: cell.x + cell.w * 0.2, y: cell.y + cell.h * 0.2,
      w: cell.w * 0.6, h: cell.h * 0.6}, ground);
    assert.ok(mark.share > 0.05, `no mark in ${op}: ${JSON.stringify(mark)}`);
  }
  const blank = await coverage(page, {x: empty.x + empty.w * 0.2, y: empty.y + empty.h * 0.2,
    w: empty.w * 0.6, h: empty.h * 0.6}, ground);
  assert.ok(blank.share < 0.01, `a mark in an empty cell: ${JSON.stringify(blank)}`);
  if (process.env.QUINCE_DOCS === '1') {
    fs.copyFileSync(path.join(shots, 'web-menu.png'), path.join(root, 'docs/web-menu.png'));
    fs.copyFileSync(path.join(shots, 'web-game.png'), path.join(root, 'docs/web-game.png'));
  }
  await context.close();
});

// The page has no threads: the computer searches in the frame that finds its
// turn due. Two perfect sides play a round of four in a row as quince-script
// plays it, and the time of each such frame is a figure.
test('the computer plays four in a row in the page, the first side winning', async () => {
  const {page, context, errors} = await open();
  await page.evaluate(() => window.quince.simulateClock());
  for (const line of ['load CuLinea', 'frame', 'computer 1 3', 'computer 2 3']) await call(page, line);
  const banners = async () => {
    const fields = JSON.parse(await page.evaluate(() => window.quince.dump())).fields;
    return {green: fields.Ganaste2.shown, red: fields.Ganaste.shown};
  };
  const searches = [];
  for (let press = 0; press < 42; press++) {
    const b = await banners();
    if (b.green || b.red) break;
    await call(page, 'wait 1000');
    searches.push(await page.evaluate(() => {
      const start = performance.now();
      const out = window.quince.frame();
      return out.includes('error') ? -1 : performance.now() - start;
    }));
    await call(page, 'frame');
  }
  assert.ok(!searches.includes(-1), 'a frame of the round gave an error');
  assert.deepEqual(await banners(), {green: true, red: false});
  const tenth = (ms) => Math.round(ms * 10) / 10;
  figures.fourInARowSearchMs = {median: tenth(median(searches)), worst: tenth(Math.max(...searches))};
  assert.deepEqual(errors, []);
  await context.close();
});

// A grid of four in a row off the opening book, where the hint (for green's
// ninth stone) was the slowest of 10,000 that random play reached.
const slowGrid = [5, 1, 1, 2, 2, 5, 4, 4];

// Every task longer than 50 ms on the page's own thread from now on.
function watchLongTasks(page) {
  return page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push(Math.round(e.duration));
    }).observe({type: 'longtask'});
  });
}

test('the keys move the ring the way they point, the page draws it, Enter plays and saves, and a mouse shows its hand', async () => {
  const {page, context, errors} = await open();
  await page.evaluate(() => { window.quince.load('Tateti'); window.quince.frame(); });
  await settle(page);
  const ringed = async () => (await page.evaluate(() => window.quince.overlay())).ringed;
  for (let i = 0; i < 40 && await ringed() !== 'circulo5'; i++) await page.keyboard.press('Tab');
  assert.equal(await ringed(), 'circulo5', 'Tab never reached the middle cell');
  await settle(page);
  // The ring is drawn in the accent, just outside the cell's left edge.
  const cell = await page.evaluate(() => window.quince.layout().find((b) => b.op === 'circulo5'));
  const edge = await page.evaluate((cell) => {
    const c = document.getElementById('screen');
    const box = c.getBoundingClientRect();
    const r = c.width / box.width;
    const x = Math.round((cell.x - box.left) * r - 3 * Math.max(1, r * 0.625));
    const y = Math.round((cell.y - box.top + cell.h / 2) * r);
    return Array.from(c.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3));
  }, cell);
  const accent = [255, 179, 71];
  assert.ok(edge.every((v, i) => Math.abs(v - accent[i]) < 40), `no ring drawn at the cell: ${edge}`);
  for (const [key, to] of [['ArrowRight', 'circulo6'], ['ArrowDown', 'circulo9'],
    ['ArrowLeft', 'circulo8'], ['ArrowUp', 'circulo5']]) {
    await page.keyboard.press(key);
    assert.equal(await ringed(), to, `${key} went elsewhere`);
  }
  await page.keyboard.press('Enter');
  await settle(page);
  // A mouse over a key: the hand, and the key a shade lighter; off it, neither.
  const other = await page.evaluate(() => window.quince.layout().find((b) => b.op === 'circulo1'));
  const shade = () => page.evaluate((b) => {
    const c = document.getElementById('screen');
    const box = c.getBoundingClientRect();
    const r = c.width / box.width;
    return Array.from(c.getContext('2d').getImageData(Math.round((b.x - box.left + b.w / 2) * r),
      Math.round((b.y - box.top + 8) * r), 1, 1).data.slice(0, 3));
  }, other);
  const plain = await shade();
  await page.mouse.move(other.x + other.w / 2, other.y + other.h / 2);
  await settle(page);
  assert.equal(await page.$eval('#screen', (c) => c.style.cursor), 'pointer');
  const lit = await shade();
  assert.ok(lit.every((v, i) => v > plain[i]), `no hover look: ${plain} then ${lit}`);
  await page.mouse.move(2, 2);
  await settle(page);
  assert.equal(await page.$eval('#screen', (c) => c.style.cursor), '');
  const fields = JSON.parse(await page.evaluate(() => window.quince.dump())).fields;
  assert.equal(fields['Circulo[4]'].visible, true, 'Enter did not play the ringed cell');
  // Kept under the game's own key, and no other.
  const keys = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('partida')));
  assert.deepEqual(keys, ['quince/partida-Tateti.txt']);
  assert.ok((await page.evaluate(() => localStorage.getItem('quince/partida-Tateti.txt'))).startsWith('quince-save 2\n'));
  assert.deepEqual(errors, []);
  await context.close();
});

test('a hint and the computer search in a worker: the page keeps drawing and taking taps', async () => {
  const {page, context, errors} = await open();
  const q = (f, ...args) => page.evaluate(f, ...args);
  await q(() => window.quince.load('CuLinea'));
  for (const c of slowGrid) await q((c) => window.quince.press('apreta' + c), c);
  // The same hint in the page's own thread, for the figure it would freeze.
  figures.slowHintInPageMs = await q(() => {
    const start = performance.now();
    window.quince.hint();
    return Math.round(performance.now() - start);
  });
  await watchLongTasks(page);
  const spot = async (op) => {
    const b = (await q(() => window.quince.layout())).find((b) => b.op === op);
    assert.ok(b, `no button ${op}`);
    return {x: b.x + b.w / 2, y: b.y + b.h / 2};
  };
  const hintKey = await spot('Pista'), rulesKey = await spot('Informacion');
  await page.mouse.click(hintKey.x, hintKey.y);
  assert.notEqual(await q(() => window.quince.searching()), 0, 'no search after ?');
  // The rules open at once, while the hint is sought.
  const rulesShown = () => q(() => JSON.parse(window.quince.dump()).fields.informacion.visible);
  const start = Date.now();
  await page.mouse.click(rulesKey.x, rulesKey.y);
  await page.waitForFunction(() => JSON.parse(window.quince.dump()).fields.informacion.visible,
    {polling: 'raf'});
  figures.rulesDuringHintMs = Date.now() - start;
  assert.ok(await rulesShown());
  await page.mouse.click(rulesKey.x, rulesKey.y);
  // And the hint comes.
  await page.waitForFunction(() => window.quince.overlay().hinted !== null, {timeout: 60000});
  const hinted = (await q(() => window.quince.overlay())).hinted;
  assert.match(hinted, /^apreta\d$/);

  // The computer's move too: red, Difícil, from a grid off the book.
  await q(() => window.quince.load('CuLinea'));
  await q(() => window.quince.computer(2, 3));
  for (const c of [0, 3, 3, 6, 5, 3, 3, 0]) await q((c) => window.quince.press('apreta' + c), c);
  const drop = await spot('apreta3');
  await page.mouse.click(drop.x, drop.y);
  // While it thinks past 300 ms, the player key says so, in the page's own drawing.
  const captions = await q(() => new Promise((resolve) => {
    const seen = new Set();
    const look = () => {
      if (window.quince.searching() === 2)
        seen.add(window.quince.layout().find((b) => b.op === 'Jugador2').caption);
      if (window.quince.overlay().lastMove !== null) resolve([...seen]);
      else requestAnimationFrame(look);
    };
    look();
  }));
  assert.ok(captions.every((c) => c === 'Pensando\u2026'), `the player key said ${captions}`);
  // Leaving ends the search with its worker, and the next search has a new one.
  await q(() => window.quince.load('CuLinea'));
  await q(() => window.quince.computer(2, 0));
  for (const c of slowGrid) await q((c) => window.quince.press('apreta' + c), c);
  await page.mouse.click(hintKey.x, hintKey.y);
  assert.notEqual(await q(() => window.quince.searching()), 0, 'no search after ?');
  await page.keyboard.press('Escape');
  assert.equal(await q(() => window.quince.scene()), 'Intro');
  assert.equal(await q(() => window.quince.searching()), 0, 'the search outlived its game');
  await q(() => window.quince.load('Tateti'));
  await page.mouse.click((await spot('Pista')).x, (await spot('Pista')).y);
  await page.waitForFunction(() => window.quince.overlay().hinted !== null, {timeout: 60000});

  // A long task is the page's own doing, never a search's.
  const longTasks = await q(() => window.longTasks);
  figures.longTasksDuringSearches = longTasks;
  assert.ok(longTasks.every((ms) => ms <= 50), `long tasks: ${longTasks}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('figures: first frame, first load size, one full draw', async () => {
  const firstFrames = [], sizes = [];
  for (let run = 0; run < 5; run++) {
    const {page, context} = await open();
    const got = await page.evaluate(() => {
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
      return {first: performance.getEntriesByName('quince-first-frame')[0].startTime,
        bytes: entries.reduce((sum, e) => sum + (e.encodedBodySize || 0), 0),
        files: entries.map((e) => [e.name.replace(/^.*\//, '') || 'index', e.encodedBodySize])};
    });
    firstFrames.push(got.first);
    sizes.push(got.bytes);
    figures.firstLoadFiles = got.files;
    await context.close();
  }
  figures.firstFrameMs = Math.round(median(firstFrames));
  figures.firstLoadBytes = median(sizes);
  // A size, not a time: it is the same on every machine.
  assert.ok(figures.firstLoadBytes <= 1024 * 1024, `the first load is ${figures.firstLoadBytes} bytes`);

  const {page, context} = await open();
  const scenes = await page.evaluate(() => ['Intro', ...window.quince.games().map((g) => g.scene)]);
  const draws = {};
  for (const scene of scenes) {
    await page.evaluate((s) => window.quince.load(s), scene);
    await settle(page);
    const times = await page.evaluate(() => window.quince.drawTimes(21));
    draws[scene] = Math.round(median(times) * 1000) / 1000;
  }
  figures.drawMs = draws;
  figures.slowestDrawMs = Math.max(...Object.values(draws));
  await context.close();
});

test('an idle page asks for no frames', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.evaluateOnNewDocument(() => {
    window.framesAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => { window.framesAsked++; return ask(f); };
  });
  await page.goto(base, {waitUntil: 'load'});
  await page.waitForFunction(() => window.quince && window.quince.ready &&
    performance.getEntriesByName('quince-first-frame').length > 0);
  for (const scene of ['Intro', 'Tateti']) {
    await page.evaluate((s) => window.quince.load(s), scene);
    // Frames run until one changes nothing; after that, none until input.
    await page.waitForFunction(() => {
      const now = window.framesAsked;
      return new Promise((r) => setTimeout(() => r(window.framesAsked === now), 300));
    });
    const before = await page.evaluate(() => window.framesAsked);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await page.evaluate(() => window.framesAsked), before, `frames asked for in ${scene} at rest`);
  }
  // A field's caret blinks twice a second while the tab is on show, and asks
  // for nothing once the tab is hidden; shown again, it draws at once.
  await page.evaluate(() => window.quince.load('Numero4'));
  const asked = async (ms) => {
    const from = await page.evaluate(() => window.framesAsked);
    await new Promise((r) => setTimeout(r, ms));
    return (await page.evaluate(() => window.framesAsked)) - from;
  };
  assert.ok(await asked(1200) >= 2, 'the caret does not blink');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await asked(300); // the frame asked for as it hid
  assert.equal(await asked(1200), 0, 'a hidden tab asks for frames');
  const hiddenAsked = await page.evaluate(() => window.framesAsked);
  await setHidden(false);
  await asked(300);
  assert.ok(await page.evaluate(() => window.framesAsked) > hiddenAsked, 'shown again, the page does not draw');
  assert.deepEqual(errors, []);
  await context.close();
});

test('two tabs never take each other\'s game, and a save that cannot be written is said', async () => {
  const {page: a, context, errors} = await open();
  const {page: b, errors: errorsOfB} = await open(undefined, context);
  const warnings = [];
  b.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'warn') warnings.push(m.text()); });
  // Console messages reach the test a little after the page wrote them.
  const warned = async (words) => {
    for (let i = 0; i < 100 && !warnings.some((w) => w.includes(words)); i++)
      await new Promise((r) => setTimeout(r, 20));
    return warnings.some((w) => w.includes(words));
  };
  const cannot = 'No se pudo guardar la partida';
  const key = 'quince/partida-Tateti.txt';
  const saved = () => a.evaluate((k) => localStorage.getItem(k), key);
  // Pressed, and let run until the page's own frames have settled the game.
  const play = async (page, ...ops) => {
    await page.evaluate((ops) => {
      for (const op of ops) { window.quince.press(op); window.quince.frame(); }
    }, ops);
    // Frames run only in the tab in front: a tab behind is left as it is.
    await new Promise((r) => setTimeout(r, 200));
  };

  // A plays Tatetí; B's menu hears of it and offers the game at its top.
  await play(a, 'Tateti', 'circulo5');
  const first = await saved();
  assert.ok(first && first.startsWith('quince-save 2\n'), 'the first tab\'s game was not saved');
  await b.waitForFunction(() => window.quince.layout().some((x) =>
    x.op === 'Seguir' && x.caption === 'Seguir: Tatet\u00ed'), {timeout: 5000});

  // B goes on with it and moves: the save is B's now, and A says at once
  // that its game is no longer saved, and leaves B's save alone.
  await play(b, 'Tateti', 'circulo1');
  const second = await saved();
  assert.notEqual(second, first, 'the second tab did not save the game it went on with');
  await a.waitForFunction((t) => window.quince.note() === t, {timeout: 5000}, cannot);
  await play(a, 'circulo9');
  assert.equal(await saved(), second, 'the tab that lost the game wrote over the other\'s');
  assert.equal(await b.evaluate(() => window.quince.note()), '');

  // The storage full: B says so, and its last save stays as it was.
  const damaged = 'quince-save 2\nscene Luces\nvisit 0000000000000001\nl -\n';
  await a.evaluate((t) => localStorage.setItem('quince/partida-Luces.txt', t), damaged);
  await b.evaluate(() => {
    window.roomySetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await play(b, 'circulo3');
  assert.equal(await b.evaluate(() => window.quince.note()), cannot, 'a failed save went unsaid');
  assert.equal(await saved(), second);
  // A damaged save cannot be set aside either: it stays, and the console says so.
  await b.evaluate(() => { window.quince.load('Intro'); window.quince.frame(); });
  await play(b, 'Luces');
  assert.equal(await saved(), second);
  assert.equal(await a.evaluate(() => localStorage.getItem('quince/partida-Luces.txt')), damaged);
  assert.ok(await warned('could not be set aside'), warnings.join('\n'));
  // With room again it goes aside, kept whole, and the console says where.
  await b.evaluate(() => { Storage.prototype.setItem = window.roomySetItem; });
  await b.evaluate(() => { window.quince.load('Intro'); window.quince.frame(); });
  await play(b, 'Luces');
  assert.equal(await a.evaluate(() => localStorage.getItem('quince/partida-Luces.txt.bad')), damaged);
  assert.equal(await a.evaluate(() => localStorage.getItem('quince/partida-Luces.txt')), null);
  assert.ok(await warned('kept as quince/partida-Luces.txt.bad'), warnings.join('\n'));
  assert.deepEqual(errors, []);
  assert.deepEqual(errorsOfB, []);
  await context.close();
});

// The site as the next deploy would make it: the menu's subtitle says
// something else, and the service worker has a version of its own.
function nextVersion() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quince-next-'));
  fs.cpSync(site, folder, {recursive: true});
  const wasm = fs.readFileSync(path.join(folder, 'quince.wasm'));
  const at = wasm.indexOf(Buffer.from('para uno o para dos'));
  assert.ok(at >= 0, 'the subtitle is not where the test looks for it');
  Buffer.from('para uno o para DOS').copy(wasm, at);
  fs.writeFileSync(path.join(folder, 'quince.wasm'), wasm);
  const worker = path.join(folder, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
    .replace(/const VERSION = '([0-9a-f]+)'/, (all, v) => `const VERSION = '${v}-next'`));
  return folder;
}

test('a new version reaches a page visited once: offered, and taken between moves', async () => {
  const next = nextVersion();
  // Where the menu's subtitle is drawn, at the default window of 450 x 800.
  const subtitle = (page) => page.screenshot({clip: {x: 40, y: 88, width: 370, height: 26}});
  const ready = (page) => page.waitForFunction(() => window.quince && window.quince.ready &&
    performance.getEntriesByName('quince-first-frame').length > 0);
  for (const cache of [null, 'max-age=600']) {
    const hosting = {folder: site, cache};
    const server = await serve(hosting);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(url, {waitUntil: 'load'});
    await ready(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    await settle(page);
    const old = await subtitle(page);
    // Back to the menu by its key. A page loaded again goes back past its
    // load by loading the entry it goes back to, as a browser does.
    const toMenu = async () => {
      await page.keyboard.press('Escape');
      await new Promise((r) => setTimeout(r, 500));
      await ready(page);
      await page.waitForFunction(() => window.quince.scene() === 'Intro');
      await settle(page);
    };
    const tap = async (op) => {
      const at = await button(page, op);
      await page.mouse.click(at.x, at.y);
      await settle(page);
    };

    // A game under way when the new version comes, by the player's taps.
    await tap('Tateti');
    await tap('circulo5');
    const game = await page.evaluate(() => window.quince.dump());

    hosting.folder = next;
    // A reload finds the new version, but the old one still serves the page.
    await page.reload({waitUntil: 'load'});
    await ready(page);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForSelector('#update', {visible: true, timeout: 20000});
    assert.equal(await page.$eval('#update .take', (b) => b.textContent),
      'Hay una versi\u00f3n nueva: toca para actualizar', `with Cache-Control ${cache}`);
    await toMenu();
    assert.deepEqual(await subtitle(page), old, `the new version came in unasked (Cache-Control ${cache})`);
    await page.waitForSelector('#update', {visible: true, timeout: 20000});
    await tap('Tateti');

    // Taken: the page is the new version's, with the game as it was left.
    await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#update .take')]);
    await ready(page);
    assert.equal(await page.evaluate(() => window.quince.dump()), game,
      `the game on show did not come back (Cache-Control ${cache})`);
    assert.equal(await page.$('#update'), null);
    await toMenu();
    const shown = await subtitle(page);
    assert.notDeepEqual(shown, old, `the old version stayed (Cache-Control ${cache})`);
    // As the new version looks to a player who never saw the old one.
    const fresh = await browser.createBrowserContext();
    const other = await fresh.newPage();
    await other.goto(url, {waitUntil: 'load'});
    await ready(other);
    await settle(other);
    assert.deepEqual(shown, await subtitle(other), `not the new version (Cache-Control ${cache})`);
    assert.deepEqual(errors, []);
    await fresh.close();
    await context.close();
    server.close();
  }
  fs.rmSync(next, {recursive: true, force: true});
});

test('the back gesture closes the rules, then goes to the menu, then leaves the page', async () => {
  const {page, context, errors} = await open();
  const state = () => page.evaluate(() => {
    const dump = JSON.parse(window.quince.dump());
    const rules = dump.fields && dump.fields.informacion;
    return {scene: window.quince.scene(), rules: Boolean(rules && rules.visible)};
  });
  const back = async () => {
    await page.evaluate(() => history.back());
    await new Promise((r) => setTimeout(r, 150));
    await settle(page);
  };
  const luces = await button(page, 'Luces');
  await page.mouse.click(luces.x, luces.y);
  await settle(page);
  const rulesKey = await button(page, 'Informacion');
  await page.mouse.click(rulesKey.x, rulesKey.y);
  await settle(page);
  assert.deepEqual(await state(), {scene: 'Luces', rules: true});
  // A reload opens what was on show, so that back still means what it did.
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.quince && window.quince.ready &&
    performance.getEntriesByName('quince-first-frame').length > 0);
  await settle(page);
  assert.deepEqual(await state(), {scene: 'Luces', rules: true}, 'a reload lost the rules');
  await back();
  assert.deepEqual(await state(), {scene: 'Luces', rules: false}, 'back did not close the rules');
  await back();
  assert.deepEqual(await state(), {scene: 'Intro', rules: false}, 'back did not go to the menu');
  // The page's own way back takes its entry with it: back then leaves.
  const again = await button(page, 'Luces');
  await page.mouse.click(again.x, again.y);
  await settle(page);
  await page.keyboard.press('Escape');
  await settle(page);
  await new Promise((r) => setTimeout(r, 150));
  assert.equal(await page.evaluate(() => window.quince.scene()), 'Intro');
  await Promise.all([page.waitForNavigation({timeout: 5000}),
    page.evaluate(() => { setTimeout(() => history.back(), 0); })]);
  assert.equal(page.url(), 'about:blank', 'back at the menu did not leave the page');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a game sent as a link opens in another browser as it was left; a link that is none opens the menu', async () => {
  const {page: a, context: first, errors} = await open();
  // The clipboard as the page would hand it the link (a headless browser
  // has no share sheet, and its clipboard asks for a permission).
  await a.evaluate(() => {
    window.sentLinks = [];
    navigator.clipboard.writeText = (text) => { window.sentLinks.push(text); return Promise.resolve(); };
  });
  const tap = async (page, op) => {
    const key = await button(page, op);
    assert.ok(key, `no key ${op}`);
    await page.mouse.click(key.x, key.y);
    await settle(page);
  };
  for (const op of ['Tateti', 'circulo5', 'circulo1', 'circulo9', 'Informacion', 'Compartir']) await tap(a, op);
  assert.equal(await a.evaluate(() => window.quince.note()), 'Enlace copiado');
  const [link] = await a.evaluate(() => window.sentLinks);
  assert.ok(link && link.startsWith(base.split('#')[0]) && link.includes('#'), `no link sent: ${link}`);
  assert.ok(link.length < 300, `a link of three moves is ${link.length} characters`);
  const left = await a.evaluate(() => window.quince.dump());

  // A friend opens it: the same game, and the address loses its fragment, so
  // that a reload goes on from the game as it is then.
  const second = await browser.createBrowserContext();
  const b = await second.newPage();
  b.on('pageerror', (e) => errors.push(String(e)));
  await b.goto(link, {waitUntil: 'load'});
  await b.waitForFunction(() => window.quince && window.quince.ready);
  await settle(b);
  assert.equal(await b.evaluate(() => window.quince.scene()), 'Tateti');
  assert.equal(await b.evaluate(() => window.quince.dump()), left);
  assert.equal(await b.evaluate(() => location.hash), '');

  // A link pasted into the address bar of the open page, then one that is no game.
  await b.evaluate((l) => { location.hash = l.split('#')[1]; }, link);
  await b.waitForFunction(() => location.hash === '', {timeout: 5000});
  await settle(b);
  assert.equal(await b.evaluate(() => window.quince.dump()), left);
  await b.evaluate(() => { location.hash = 'AQzz'; });
  await b.waitForFunction(() => window.quince.scene() === 'Intro', {timeout: 5000});
  assert.equal(await b.evaluate(() => window.quince.note()), 'Este enlace no es una partida v\u00e1lida');
  assert.deepEqual(errors, []);
  await first.close();
  await second.close();
});

test('a link that cannot be copied goes to the address bar, and a reload goes on with the game', async () => {
  const {page, context, errors} = await open();
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new Error('no permission'));
  });
  for (const op of ['Tateti', 'circulo5', 'Informacion', 'Compartir']) {
    const key = await button(page, op);
    await page.mouse.click(key.x, key.y);
    await settle(page);
  }
  await page.waitForFunction(() => window.quince.note() === 'El enlace est\u00e1 en la barra de direcciones',
    {timeout: 5000});
  assert.ok((await page.evaluate(() => location.hash)).length > 20, 'the link is not in the address bar');
  // A move after it, then a reload: the game as it is now, not the link's.
  await page.evaluate(() => { window.quince.press('Informacion'); window.quince.press('circulo1'); window.quince.frame(); });
  await new Promise((r) => setTimeout(r, 200));
  const now = await page.evaluate(() => window.quince.dump());
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.quince && window.quince.ready);
  await settle(page);
  assert.equal(await page.evaluate(() => window.quince.dump()), now, 'a reload opened the link over the game');
  // A fragment past any game's length is refused without reaching the module.
  await page.evaluate(() => { location.hash = 'A'.repeat(2000000); });
  await page.waitForFunction(() => window.quince.scene() === 'Intro', {timeout: 5000});
  assert.equal(await page.evaluate(() => window.quince.note()), 'Este enlace no es una partida v\u00e1lida');
  assert.deepEqual(errors, []);
  await context.close();
});

test('two phones play a round of Tatetí by turns, each move sent to the other as a link', async () => {
  const errors = [];
  // A phone of its own: a context, and a clipboard the test reads.
  const phone = async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.evaluateOnNewDocument(() => {
      window.sentLinks = [];
      Object.defineProperty(navigator, 'clipboard', {value: {
        writeText: (text) => { window.sentLinks.push(text); return Promise.resolve(); }}});
    });
    return {context, page};
  };
  const tap = async (page, op) => {
    const key = await button(page, op);
    await page.mouse.click(key.x, key.y);
    await settle(page);
  };
  const caption = (page, op) => page.evaluate((op) =>
    (window.quince.layout().find((x) => x.op === op) || {}).caption, op);
  const lastSent = (page) => page.evaluate(() => window.sentLinks[window.sentLinks.length - 1]);
  const ready = (page) => page.waitForFunction(() => window.quince && window.quince.ready);

  const a = await phone(), b = await phone();
  await a.page.goto(base, {waitUntil: 'load'});
  await ready(a.page);
  await tap(a.page, 'Tateti');
  for (let i = 0; i < 6 && await caption(a.page, 'Jugador2') !== 'Dos tel\u00e9fonos'; i++)
    await tap(a.page, 'Jugador2');
  assert.equal(await caption(a.page, 'Jugador2'), 'Dos tel\u00e9fonos');

  // Circles on A, crosses on B, until circles line up 3, 5 and 7.
  const moves = [[a, 5], [b, 1], [a, 3], [b, 2], [a, 7]];
  let link = null;
  for (const [turn, cell] of moves) {
    if (link) {
      const first = turn.page.url() === 'about:blank';
      if (first) await turn.page.goto(link, {waitUntil: 'load'});
      else await turn.page.evaluate((l) => { location.hash = l.split('#')[1]; }, link);
      await ready(turn.page);
      await turn.page.waitForFunction(() => location.hash === '', {timeout: 5000});
      await settle(turn.page);
      assert.equal(await turn.page.evaluate(() => window.quince.note()), 'Te toca a ti');
    }
    const before = (await turn.page.evaluate(() => window.sentLinks)).length;
    await tap(turn.page, 'circulo' + cell);
    const after = await turn.page.evaluate(() => window.sentLinks);
    assert.equal(after.length, before + 1, `the move on ${cell} was not sent`);
    link = after[after.length - 1];
    assert.ok(link.startsWith(base.split('#')[0] + '#') && link.length < 400, link);
    if (cell === 7) break;
    // The other phone's move does nothing here.
    const board = await turn.page.evaluate(() => window.quince.dump());
    await tap(turn.page, 'circulo9');
    assert.equal(await turn.page.evaluate(() => window.quince.dump()), board);
    assert.equal(await turn.page.evaluate(() => window.quince.note()), 'Le toca al otro tel\u00e9fono');
  }
  await b.page.evaluate((l) => { location.hash = l.split('#')[1]; }, link);
  await b.page.waitForFunction(() => location.hash === '', {timeout: 5000});
  await settle(b.page);
  await new Promise((r) => setTimeout(r, 300));
  await settle(b.page);
  await settle(a.page);
  const won = (page) => page.evaluate(() => JSON.parse(window.quince.dump()).fields['Puntaje[1]'].text);
  assert.equal(await won(a.page), '1', 'circles did not win on their phone');
  assert.equal(await won(b.page), '1', 'the winning move did not reach the other phone');
  assert.deepEqual(errors, []);
  await a.context.close();
  await b.context.close();
});

test('the page sounds as the app does once tapped, and its sound key is kept', async () => {
  const {page, context, errors} = await open();
  const played = () => page.evaluate(() => window.quinceSoundsPlayed || 0);
  const tap = async (op) => {
    const at = await button(page, op);
    await page.mouse.click(at.x, at.y);
    await settle(page);
    await new Promise((r) => setTimeout(r, 50));
  };
  assert.equal(await played(), 0, 'a sound before any tap');
  await tap('Tateti');
  await tap('circulo5');
  assert.ok(await played() >= 2, `${await played()} sounds for two taps`);
  assert.equal(await page.evaluate(() => window.quinceAudio().state), 'running');
  await page.keyboard.press('Escape');
  await settle(page);
  await tap('Sonido');
  const quiet = await played();
  await tap('Tateti');
  await tap('circulo1');
  assert.equal(await played(), quiet, 'sounds with the sound key off');
  await page.keyboard.press('Escape');
  await settle(page);
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.quince && window.quince.ready &&
    performance.getEntriesByName('quince-first-frame').length > 0);
  await settle(page);
  assert.equal((await page.evaluate(() => window.quince.layout()))
    .find((b) => b.op === 'Sonido').caption, '\u266a\nno', 'the sound key was not kept');
  assert.deepEqual(errors, []);
  await context.close();
});

// Through the server ./play.sh --web runs (Caddy, with the files' compressed
// copies), on a slow phone: the slow-4G preset and the processor slowed four
// times. Words show before the code has come, with a bar of how much has;
// the figures go to the README.
test('a slow phone sees words at once and the menu soon, the files sent compressed', async () => {
  const port = await new Promise((resolve) => {
    const probe = http.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const caddy = spawn('caddy', ['run', '--adapter', 'caddyfile', '--config',
    path.join(root, 'frontend/web/Caddyfile')],
  {env: {...process.env, QUINCE_WEB_PORT: String(port), QUINCE_SITE: site, HOME: os.tmpdir()},
    stdio: 'ignore'});
  const url = `http://127.0.0.1:${port}/`;
  try {
    for (let i = 0; i < 100; i++) {
      const up = await fetch(url).then((r) => r.ok).catch(() => false);
      if (up) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    const words = [], menus = [];
    for (let run = 0; run < 3; run++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const encodings = {};
      page.on('response', (r) => {
        encodings[r.url().replace(/^.*\//, '') || 'index'] = r.headers()['content-encoding'] || 'none';
      });
      await page.emulateNetworkConditions(PredefinedNetworkConditions['Slow 4G']);
      await page.emulateCPUThrottling(4);
      await page.goto(url, {waitUntil: 'domcontentloaded'});
      const seen = await page.evaluate(() => {
        const loading = document.getElementById('loading');
        return {shown: Boolean(loading) && !loading.hidden && loading.innerText.includes('Cargando'),
          first: performance.getEntriesByName('quince-first-frame').length};
      });
      assert.ok(seen.shown && seen.first === 0, 'no words while the code loads');
      await page.waitForFunction(() => window.quince && window.quince.ready &&
        performance.getEntriesByName('quince-first-frame').length > 0, {timeout: 60000});
      const got = await page.evaluate(() => ({
        words: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime,
        menu: performance.getEntriesByName('quince-first-frame')[0].startTime,
        bar: document.getElementById('loaded').style.width,
        hidden: document.getElementById('loading').hidden}));
      assert.match(got.bar, /^100(\.0)?%$/, 'the bar did not follow the code');
      assert.ok(got.hidden, 'the words stayed over the menu');
      assert.ok(got.words < got.menu);
      words.push(got.words);
      menus.push(got.menu);
      for (const file of ['quince.wasm', 'quince.js', 'page.js', 'index'])
        assert.equal(encodings[file], 'br', `${file} came ${encodings[file]}`);
      await context.close();
    }
    figures.slowPhoneWordsMs = Math.round(median(words));
    figures.slowPhoneMenuMs = Math.round(median(menus));
  } finally {
    caddy.kill();
  }
});

test('a browser without streams or streaming compilation still opens the page', async () => {
  for (const missing of ['TransformStream', 'instantiateStreaming']) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.evaluateOnNewDocument((name) => {
      if (name === 'TransformStream') delete window.TransformStream;
      else delete WebAssembly.instantiateStreaming;
    }, missing);
    await page.goto(base, {waitUntil: 'load'});
    await page.waitForFunction(() => window.quince && window.quince.ready &&
      performance.getEntriesByName('quince-first-frame').length > 0, {timeout: 20000});
    assert.equal(await page.evaluate(() => window.quince.scene()), 'Intro', `without ${missing}`);
    assert.deepEqual(errors, [], `without ${missing}`);
    await context.close();
  }
});

test('a screen reader finds every key by name and plays a round of Tatetí with them alone', async () => {
  const {page, context, errors} = await open();
  const names = async () => {
    const tree = await page.accessibility.snapshot({interestingOnly: true});
    const found = [];
    const walk = (node) => {
      if (node.role === 'button') found.push(node.name);
      for (const child of node.children || []) walk(child);
    };
    walk(tree);
    return found;
  };
  // Every key on show is there, with a name, in the keyboard's order.
  await settle(page);
  const menu = await names();
  const cards = await page.evaluate(() => window.quince.games().map((g) => g.caption));
  for (const caption of cards) assert.ok(menu.includes(caption), `no button for ${caption}`);
  assert.ok(menu.includes('Sonido: s\u00ed'));
  const activate = async (name) => {
    const done = await page.evaluate((n) => {
      const b = [...document.querySelectorAll('#readable button')].find((x) => x.textContent === n);
      if (b) b.click(); // as a screen reader's activation does: no pointer at all
      return Boolean(b);
    }, name);
    assert.ok(done, `no button named ${name}`);
    await settle(page);
    await new Promise((r) => setTimeout(r, 50));
  };
  await activate('Tatet\u00ed');
  const game = await names();
  for (const name of ['Volver al men\u00fa', 'Pista', 'Deshacer', 'Rehacer', 'Nueva', 'Casilla 5'])
    assert.ok(game.includes(name), `no ${name} in ${game.join(', ')}`);
  assert.ok(game.every((n) => n && !n.startsWith('Bot\u00f3n ')), `a key without a name: ${game.join(', ')}`);
  // Every game's keys have names in words.
  for (const scene of await page.evaluate(() => window.quince.games().map((g) => g.scene))) {
    await page.evaluate((s) => { window.quince.load(s); window.quince.frame(); }, scene);
    await settle(page);
    const unnamed = (await names()).filter((n) => !n || n.startsWith('Bot\u00f3n '));
    assert.deepEqual(unnamed, [], `${scene} has keys without a name`);
  }
  await page.evaluate(() => { window.quince.load('Intro'); window.quince.frame(); });
  await settle(page);
  await activate('Tatet\u00ed');
  // Each cell says what is on it, so that the board can be played unseen.
  await activate('Casilla 1');
  const after = await names();
  assert.ok(after.includes('Casilla 1: circulo'), `a taken cell says nothing: ${after.join(', ')}`);
  assert.ok(after.includes('Casilla 4'));
  for (const cell of ['4', '2', '5', '3']) await activate('Casilla ' + cell);
  await new Promise((r) => setTimeout(r, 200));
  await settle(page);
  const said = await page.$eval('#spoken', (s) => s.textContent);
  assert.match(said, /Ganan los c\u00edrculos/, `the result was not announced: ${said}`);
  assert.equal(await page.$eval('#spoken', (s) => s.getAttribute('aria-live')), 'polite');
  assert.deepEqual(errors, []);
  await context.close();
});
