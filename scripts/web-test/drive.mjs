// Plays the browser build (build/web) in headless Chromium: serves it on loopback, runs
// the level-1 solution in the page and reloads after the win to find level 2 open, taps
// ACCEPT on the consent screen, opens links from the menu (a new tab for http, nothing
// for other schemes), points the start-up download at loopback answers that break the
// download limits, resizes the page down to a portrait window, puts two fingers on the
// screen, and takes screenshots of the menu and of level 1. Prints one line per check
// and the figures it measured; exits 1 when any check fails.
//   node drive.mjs WEB_DIR OUT_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [webDir, outDir] = process.argv.slice(2).map(p => path.resolve(p));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };
const sleep = ms => new Promise(r => setTimeout(r, ms));
// Where things are at 1280x720.
const PRIVACY = [450, 480], ACCEPT = [830, 480], PLAY = [600, 462], MORE_GAMES = [340, 630],
      RATE_US = [640, 630];

// --- The loopback server: the build, and answers that test the download limits -------
const kCap = 100000;  // downloads.maxBodyBytes in the limit runs
const served = {};    // route -> {start, bytes, closedAt}: what the server sent, when the client left
function endless(res, route, chunk, everyMs) {
  const s = served[route] = { start: Date.now(), bytes: 0, closedAt: 0 };
  const timer = setInterval(() => { res.write(chunk); s.bytes += chunk.length; }, everyMs);
  res.on('close', () => { clearInterval(timer); s.closedAt = Date.now(); });
}
const routes = {
  // A body over the cap that says its length first.
  '/limits/sized': res => {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': 4 * kCap });
    res.end(Buffer.alloc(4 * kCap, 32));
  },
  // A body without a length that never ends: only the cap stops it.
  '/limits/unsized': res => {
    res.writeHead(200, { 'Content-Type': 'application/json' });
    endless(res, 'unsized', Buffer.alloc(16384, 32), 20);
  },
  // A trickle that never ends: only the total time-out stops it.
  '/limits/slow': res => {
    res.writeHead(200, { 'Content-Type': 'application/json' });
    endless(res, 'slow', Buffer.from(' '), 250);
  },
  '/more-games': res => {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end('<!doctype html><title>More games</title><p>More games');
  },
};
const server = http.createServer((req, res) => {
  const route = new URL(req.url, 'http://x').pathname;
  if (routes[route]) return routes[route](res);
  const file = path.join(webDir, path.normalize(decodeURIComponent(route)));
  if (!file.startsWith(path.resolve(webDir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404); res.end(); return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;
const base = `${origin}/worksite.html`;

const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: 'new', args, protocolTimeout: 900000, defaultViewport: { width: 1280, height: 720 } });
// WEB_TEST_ONLY=limits,resize runs just those sections (solution, first-start, limits,
// resize, fingers, screenshots) while working on one.
const only = (process.env.WEB_TEST_ONLY || '').split(',').filter(Boolean);
const section = name => only.length === 0 || only.includes(name);
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

// --- Helpers ---------------------------------------------------------------------------
// Page options as the game's command line: [['scene', 'Demo'], ['set', 'a=b'], ...].
const query = options => '?' + new URLSearchParams(options).toString();
async function newPage(context = browser) {
  const page = await context.newPage();
  page.on('pageerror', e => console.log('page error: ' + e.message));
  page.on('console', m => { if (process.env.WEB_TEST_VERBOSE) console.log('page: ' + m.text()); });
  // The longest gap between the page's animation frames once the game runs: the game's
  // frames are those frames, so a stalled game shows as a long gap.
  await page.evaluateOnNewDocument(() => {
    const g = window.frameGaps = { frames: 0, max: 0, last: 0 };
    const tick = t => {
      if (window.Module && Module.calledRun) {
        if (g.frames > 10) g.max = Math.max(g.max, t - g.last);
        g.frames++;
        g.last = t;
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  return page;
}
// Opens the page with these options; resolves once the game has started.
async function open(page, options) {
  await page.goto(base + query(options), { waitUntil: 'load' });
  await page.waitForFunction('window.Module && Module.calledRun === true', { timeout: 60000 });
}
async function waitEnd(page, seconds) {
  await page.waitForFunction('Module.ended === true', { timeout: seconds * 1000, polling: 250 });
  return page.evaluate('Module.gameLog');
}
// Waits until a log line matches; returns it, or '' after the time.
async function waitLog(page, pattern, seconds) {
  try {
    await page.waitForFunction(p => Module.gameLog.some(l => new RegExp(p).test(l)),
                               { timeout: seconds * 1000, polling: 100 }, pattern.source);
  } catch { return ''; }
  return (await page.evaluate('Module.gameLog')).find(l => pattern.test(l));
}
const summaryOf = (log, script) =>
  log.find(l => l.startsWith(`script ${script}:`)) || '(no summary)';
const framesOf = log => Number((log.join('\n').match(/window run, (\d+) frames/) || [0, 0])[1]);

// Pixel figures of a screenshot, counted in the page on a 2D canvas: for each rectangle
// [x0, y0, x1, y1), the distinct colours and the share of pixels that are not black.
async function pixelStats(page, png, rects) {
  return page.evaluate(async (b64, rects) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return rects.map(([x0, y0, x1, y1]) => {
      const d = g.getImageData(x0, y0, x1 - x0, y1 - y0).data;
      const seen = new Set();
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) {
        seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        if (d[i] + d[i + 1] + d[i + 2] > 24) lit++;
      }
      return { colours: seen.size, lit: lit / (d.length / 4) };
    });
  }, png.toString('base64'), rects);
}
async function shot(page, name) {
  const png = await page.screenshot({ path: path.join(outDir, name) });
  const vp = page.viewport();
  const [all] = await pixelStats(page, png, [[0, 0, vp.width, vp.height]]);
  check(all.colours >= 500, `screenshot ${name} is a picture`, `${all.colours} colours`);
  return png;
}
// Waits until the pixel at (x, y) of the page is near the colour [r, g, b].
async function waitPixel(page, x, y, rgb, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 } });
    const [px] = await page.evaluate(async b64 => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = c.height = 1;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return [Array.from(g.getImageData(0, 0, 1, 1).data)];
    }, png.toString('base64'));
    if (px.slice(0, 3).every((v, i) => Math.abs(v - rgb[i]) < 40)) return true;
    await sleep(250);
  }
  return false;
}
// Pages opened while `during` runs: their addresses and whether they can reach the game.
async function tabsOpenedBy(during, waitMs) {
  const opened = [];
  const onTarget = t => { if (t.type() === 'page') opened.push(t); };
  browser.on('targetcreated', onTarget);
  await during();
  await sleep(waitMs);
  browser.off('targetcreated', onTarget);
  const tabs = [];
  for (const t of opened) {
    const p = await t.page();
    tabs.push({ url: p.url(), opener: await p.evaluate('window.opener !== null') });
    await p.close();
  }
  return tabs;
}

try {
  const page = await newPage();

  // 1. The level-1 solution, then a reload finds level 2 still open. The solution runs
  // headless in the page (the game's code, its scripted input and its saves, without
  // drawing), so its frames run back to back rather than at the renderer's pace; the
  // drawn game is checked below.
  if (section('solution')) {
    let t0 = Date.now();
    await open(page, [['headless', ''], ['script', 'content/solutions/level01.json']]);
    let log = await waitEnd(page, 400);
    check(/all held$/.test(summaryOf(log, 'content/solutions/level01.json')), 'level-1 solution in the page',
          summaryOf(log, 'content/solutions/level01.json'));
    console.log(`  (${((Date.now() - t0) / 1000).toFixed(0)} s)`);
    await page.waitForFunction('(Module.savesStored || 0) > 0 && !Module.saveSync.running', { timeout: 10000 });
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction('window.Module && Module.calledRun === true', { timeout: 60000 });
    await open(page, [['script', 'tests/web/level2_still_open.json']]);
    log = await waitEnd(page, 60);
    check(/all held$/.test(summaryOf(log, 'tests/web/level2_still_open.json')),
          'after a reload level 2 is still open', summaryOf(log, 'tests/web/level2_still_open.json'));
  }

  // 2. A first start elsewhere (no saves): start-up to the consent screen; the privacy
  // link, made a store link, opens nothing in a browser; a touch tap on ACCEPT leads to
  // the splash and the menu. There MORE GAMES opens its http link in a new tab that
  // cannot reach the game's page, and RATE US, made a javascript: link, opens nothing.
  if (section('first-start')) {
    const fresh = await newPage(await browser.createIncognitoBrowserContext());
    const t0 = Date.now();
    await open(fresh, [['seconds', '30'], ['set', 'flow.privacyPolicyUrl=market://details?id=worksite'],
                       ['set', `PelmoSdk.gpMoreFunURL=${origin}/more-games`],
                       ['set', 'PelmoSdk.gpRateUsURL=javascript:alert(1)//']]);
    console.log(`start-up to the consent screen (page load to the game's first frame): ${Date.now() - t0} ms`);
    await sleep(3000);
    const storeTabs = await tabsOpenedBy(() => fresh.touchscreen.tap(...PRIVACY), 1500);
    const storeLine = await waitLog(fresh, /Open URL: market:\/\/details\?id=worksite: a browser page opens only http and https links/, 3);
    check(storeTabs.length === 0 && !!storeLine, 'a store link opens no tab in a browser',
          storeTabs.map(t => t.url).join(' ') || storeLine || 'no refusal logged');
    await fresh.touchscreen.tap(...ACCEPT);
    check(await waitPixel(fresh, ...PLAY, [240, 184, 0], 30), 'the menu shows after the consent (PLAY is drawn)');
    const moreTabs = await tabsOpenedBy(() => fresh.touchscreen.tap(...MORE_GAMES), 2500);
    check(moreTabs.length === 1 && moreTabs[0].url === `${origin}/more-games` && !moreTabs[0].opener,
          'MORE GAMES opens its link in a new tab without a handle on the game', JSON.stringify(moreTabs));
    const scriptTabs = await tabsOpenedBy(() => fresh.mouse.click(...RATE_US), 2500);
    const scriptLine = await waitLog(fresh, /Open URL refused \(only http, https and market links\): javascript:alert\(1\)/, 3);
    check(scriptTabs.length === 0 && !!scriptLine, 'a javascript: link opens nothing',
          scriptTabs.map(t => t.url).join(' ') || scriptLine || 'no refusal logged');
    const log = await waitEnd(fresh, 60);
    const scenes = log.find(l => l.startsWith('scenes loaded:')) || '(no summary)';
    check(/^scenes loaded: Consent, Splash, MainMenu/.test(scenes), 'a touch tap on ACCEPT leads to the splash', scenes);
    await fresh.close();
  }

  // 3. The download limits: the start-up download of the ad sequences pointed at
  // loopback answers over the cap, at a trickle, or at a non-web address. Each ends with
  // its error logged, the server sees the browser leave, and the frames never stop.
  if (section('limits')) {
    const limits = await newPage(await browser.createIncognitoBrowserContext());
    const cases = [
      { name: 'a body over the cap with a Content-Length is refused', url: `${origin}/limits/sized`,
        log: `Error in Fetching Json :  response body larger than the limit of ${kCap} bytes` },
      { name: 'a body over the cap without a length is cut at the cap', url: `${origin}/limits/unsized`,
        log: `Error in Fetching Json :  response body larger than the limit of ${kCap} bytes`,
        server: s => s.closedAt > 0 && s.bytes < 20 * kCap,
        detail: s => `the server sent ${s.bytes} bytes before the browser left` },
      { name: 'an endless trickle ends at the total time-out', url: `${origin}/limits/slow`,
        log: 'Error in Fetching Json :  the download timed out after 2 s',
        server: s => s.closedAt > 0 && s.closedAt - s.start >= 1500 && s.closedAt - s.start < 5000,
        detail: s => `the browser left after ${s.closedAt - s.start} ms` },
      { name: 'a file: address is not fetched', url: 'file:///etc/passwd',
        log: 'Error in Fetching Json :  only http and https addresses can be downloaded' },
    ];
    for (const c of cases) {
      await open(limits, [['scene', 'Consent'], ['seconds', '5'], ['set', `PelmoSdk.JsonAddress=${c.url}`],
                          ['set', `downloads.maxBodyBytes=${kCap}`], ['set', 'downloads.totalTimeoutSeconds=2']]);
      const log = await waitEnd(limits, 60);
      const gaps = await limits.evaluate('window.frameGaps');
      const route = c.url.split('/limits/')[1];
      const s = served[route];
      const logged = log.some(l => l.endsWith(c.log));
      const frames = framesOf(log);
      const ok = logged && (!c.server || (s && c.server(s))) && frames >= 60 && gaps.max < 1000;
      check(ok, c.name, `${logged ? 'logged' : 'NOT logged: ' + c.log}; ` +
            (c.detail && s ? c.detail(s) + '; ' : '') +
            `${frames} game frames in 5 s, longest frame gap ${gaps.max.toFixed(0)} ms`);
    }
  }

  // 4. The page follows resizes; in portrait the landscape game is a centred 16:9 band
  // between black bars.
  if (section('resize')) {
    const sized = await newPage();
    await open(sized, [['scene', 'MainMenu'], ['seconds', '40']]);
    const steps = [[900, 600, /Window: resized to 900x600$/],
                   [400, 800, /Window: resized to 400x800 \(game 400x225 letterboxed\)$/]];
    for (const [w, h, line] of steps) {
      await sized.setViewport({ width: w, height: h });
      const seen = await waitLog(sized, line, 10);
      const canvas = await sized.evaluate('[canvas.width, canvas.height]');
      check(!!seen && canvas[0] === w && canvas[1] === h, `the game follows a resize to ${w}x${h}`,
            `${seen || 'no log line ' + line.source}; canvas ${canvas.join('x')}`);
    }
    await sleep(1500);
    const portrait = await shot(sized, 'web-portrait.png');
    const [top, band, bottom] = await pixelStats(sized, portrait, [[0, 0, 400, 280], [0, 295, 400, 505],
                                                                   [0, 520, 400, 800]]);
    check(top.lit < 0.01 && bottom.lit < 0.01 && band.colours >= 100 && band.lit > 0.5,
          'portrait shows the landscape menu letterboxed',
          `bars ${(100 * top.lit).toFixed(1)}% / ${(100 * bottom.lit).toFixed(1)}% lit, ` +
          `band ${band.colours} colours, ${(100 * band.lit).toFixed(0)}% lit`);
    await sized.close();
  }

  // 5. Two fingers through the devtools protocol's touch events: level 1's orbit view
  // zooms in by the ratio of their spans (300 px spread to 600 px halves the distance),
  // and the game counts both fingers while they are held (tests/web/pinch.json).
  if (section('fingers')) {
    const touch = await newPage();
    const cdp = await touch.target().createCDPSession();
    await open(touch, [['scene', 'GamePlay'], ['script', 'tests/web/pinch.json']]);
    const started = Date.now();  // the game's first frame, near enough
    const fingers = d => [{ x: 490 - d, y: 360, id: 0 }, { x: 790 + d, y: 360, id: 1 }];
    await sleep(2000);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(0) });
    await sleep(300);
    for (let d = 15; d <= 150; d += 15) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
      await sleep(30);
    }
    await sleep(Math.max(0, 7000 - (Date.now() - started)));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const log = await waitEnd(touch, 60);
    check(/all held$/.test(summaryOf(log, 'tests/web/pinch.json')), 'two fingers pinch the orbit view',
          summaryOf(log, 'tests/web/pinch.json'));
    log.filter(l => l.startsWith('FAILED')).forEach(l => console.log('  ' + l));
    await touch.close();
  }

  // 6. A run that cannot start tells the page it ended; screenshots, and the frame rate
  // of level 1 at 1280x720.
  if (section('screenshots')) {
    await open(page, [['scene', 'NoSuchScene']]);
    const failed = await waitEnd(page, 20);
    const code = await page.evaluate('Module.exitCode');
    check(code === 2 && failed.some(l => l.startsWith('worksite: cannot load scene NoSuchScene')),
          'a run that cannot start ends the page run with status 2', `status ${code}`);
    await open(page, [['scene', 'MainMenu']]);
    await sleep(4000);
    await shot(page, 'web-menu.png');
    await open(page, [['scene', 'GamePlay'], ['seconds', '10'], ['frame-stats', '']]);
    await sleep(6000);
    await shot(page, 'web-level1.png');
    const log = await waitEnd(page, 30);
    console.log(`level 1 at 1280x720: ${framesOf(log)} frames in 10 s (${(framesOf(log) / 10).toFixed(1)} fps)`);
    (log.join('\n').match(/^.*frame stats: \d+ frames.*$/gm) || []).forEach(l => console.log('  ' + l));
  }
} catch (e) {
  check(false, 'the page run', e.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
