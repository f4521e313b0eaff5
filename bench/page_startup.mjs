// The web page's start-up against its floor: the time from navigation to the
// page's first frame (its `quince-first-frame` mark: the menu drawn on the
// canvas) beside the same mark of bench/floor_page.html, a page that only
// loads, sizes a canvas to the window and draws a few words in the page's own
// web font. Runs are taken in turn (floor, page, floor, page...), each in a
// fresh browser context (no cache, no storage, no service worker), from one
// local server on 127.0.0.1 that sends no-cache; min/median/max of each and
// the ratio of the medians. Then the same again with the CPU slowed 4 times,
// as a slow phone's, unless --no-phone.
//
//   bash scripts/web.sh                          # builds build-web/site
//   node bench/page_startup.mjs [RUNS] [--no-phone] [--detail] [--site DIR] [--compare DIR]
//
// RUNS: runs of each page (default 15). --site: the built site (default
// build-web/site). --compare: another built site (an older version's, say),
// taken in the same turns, floor, page, other, floor, page, other...
// --detail also prints, for each page, the medians of when its files arrived
// and of any other marks it leaves on the way. Uses puppeteer-core from
// tests/web/node_modules (npm ci there) and Debian's chromium, headless, as
// tests/web/browser.test.mjs does, with the same 450 x 800 window. The times
// are a loaded machine's as much as the page's: read the ratio, taken in the
// same turns, rather than the milliseconds.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;

const args = process.argv.slice(2);
let runs = 15, phone = true, detail = false;
let site = path.join(root, 'build-web/site');
let other = null;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--no-phone') phone = false;
  else if (args[i] === '--detail') detail = true;
  else if (args[i] === '--site') site = path.resolve(args[++i]);
  else if (args[i] === '--compare') other = path.resolve(args[++i]);
  else if (/^\d+$/.test(args[i])) runs = Number(args[i]);
  else {
    console.error(`page_startup.mjs: unknown argument ${args[i]}`);
    process.exit(2);
  }
}
for (const folder of [site, other].filter(Boolean)) {
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`page_startup.mjs: no site in ${folder}: run scripts/web.sh`);
    process.exit(2);
  }
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json'};
const floorPath = '/bench-floor.html';
const floorFile = path.join(here, 'floor_page.html');
const otherPrefix = '/compare';

// The site, and the floor page at an address of its own beside it, so that it
// finds the site's font at the same relative path as the page; the other site
// under /compare/.
const server = await new Promise((resolve) => {
  const s = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let folder = site;
    if (other && name.startsWith(otherPrefix + '/')) {
      folder = other;
      name = name.slice(otherPrefix.length);
    }
    const file = name === floorPath ? floorFile
      : path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if ((file !== floorFile && !file.startsWith(folder)) || !fs.existsSync(file) ||
        fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-cache'});
    res.end(body);
  });
  s.listen(0, '127.0.0.1', () => resolve(s));
});
const base = `http://127.0.0.1:${server.address().port}`;

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quince-bench-chromium-'));
const chromeArgs = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) chromeArgs.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: chromeArgs,
  defaultViewport: {width: 450, height: 800, deviceScaleFactor: 1}});

// One load in a context of its own: ms from navigation to the first frame,
// and (for --detail) when each file arrived and the page's own marks.
async function once(url, slowdown) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    if (slowdown > 1) {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
    }
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => performance.getEntriesByName('quince-first-frame').length > 0,
      {timeout: 60000, polling: 50}).catch((e) => {
      throw new Error(`${url}: no first frame${errors.length ? ': ' + errors.join('; ') : ''} (${e.message})`);
    });
    if (errors.length) throw new Error(`${url}: ${errors.join('; ')}`);
    return await page.evaluate(() => {
      const at = {};
      for (const e of performance.getEntriesByType('resource'))
        at['got ' + e.name.replace(/^.*\//, '')] = e.responseEnd;
      for (const e of performance.getEntriesByType('mark'))
        if (e.name !== 'quince-first-frame' && !(e.name in at)) at[e.name] = e.startTime;
      for (const e of performance.getEntriesByType('measure'))
        at[e.name + ' (ms)'] = e.duration;
      return {first: performance.getEntriesByName('quince-first-frame')[0].startTime, at};
    });
  } finally {
    await context.close();
  }
}

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => {
  const s = sorted(xs);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => x.toFixed(1).padStart(7);
const line = (name, xs) => `  ${name.padEnd(6)} min ${ms(Math.min(...xs))}  median ${ms(median(xs))}` +
  `  max ${ms(Math.max(...xs))} ms`;

async function round(label, slowdown) {
  // One load of each first, not counted: the browser's own first start-up
  // (its processes, its compiled code) belongs to neither page.
  const pages = [{name: 'page', url: base + '/'}];
  if (other) pages.push({name: 'other', url: base + otherPrefix + '/'});
  await once(base + floorPath, slowdown);
  for (const p of pages) await once(p.url, slowdown);
  const floor = [];
  for (const p of pages) Object.assign(p, {firsts: [], details: []});
  for (let i = 0; i < runs; i++) {
    floor.push((await once(base + floorPath, slowdown)).first);
    for (const p of pages) {
      const got = await once(p.url, slowdown);
      p.firsts.push(got.first);
      p.details.push(got.at);
    }
  }
  console.log(`${label} (${runs} runs each, in turn):`);
  console.log(line('floor', floor));
  for (const p of pages) console.log(line(p.name, p.firsts));
  for (const p of pages)
    console.log(`  ${p.name}: ratio of the medians to the floor's ${(median(p.firsts) / median(floor)).toFixed(2)} x`);
  if (detail) {
    for (const p of pages) {
      const names = [...new Set(p.details.flatMap((d) => Object.keys(d)))];
      const rows = names.map((n) => [n, median(p.details.filter((d) => n in d).map((d) => d[n]))])
        .sort((a, b) => (a[0].endsWith('(ms)') - b[0].endsWith('(ms)')) || a[1] - b[1]);
      console.log(`  ${p.name} on the way (medians, ms from navigation):`);
      for (const [n, v] of rows) console.log(`    ${ms(v)}  ${n}`);
    }
  }
}

try {
  await round('Desktop', 1);
  if (phone) await round('Slow phone (CPU 4x slower)', 4);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
