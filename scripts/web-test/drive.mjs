// Plays the browser build (build/web) in headless Chromium: serves it on loopback,
// runs the level-1 solution in the page, taps ACCEPT on the consent screen, takes
// screenshots of the menu and of level 1, and reloads after the win to find level 2
// open. Prints one line per check; exits 1 when any fails.
//   node drive.mjs WEB_DIR OUT_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [webDir, outDir] = process.argv.slice(2).map(p => path.resolve(p));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };
const server = http.createServer((req, res) => {
  const file = path.join(webDir, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
  if (!file.startsWith(path.resolve(webDir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404); res.end(); return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/worksite.html`;

const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: 'new', args, protocolTimeout: 900000, defaultViewport: { width: 1280, height: 720 } });
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

// Opens the page with these options; resolves once the run ended (or the time passed).
async function open(page, query) {
  await page.goto(`${base}${query}`, { waitUntil: 'load' });
  await page.waitForFunction('window.Module && Module.calledRun === true', { timeout: 60000 });
}
async function waitEnd(page, seconds) {
  await page.waitForFunction('Module.ended === true', { timeout: seconds * 1000, polling: 250 });
  return page.evaluate('Module.gameLog');
}
// Distinct colours of a screenshot, counted in the page on a 2D canvas.
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}
async function shot(page, name) {
  const png = await page.screenshot({ path: path.join(outDir, name) });
  const n = await colours(page, png);
  check(n >= 500, `screenshot ${name} is a picture`, `${n} colours`);
}

try {
  const page = await browser.newPage();
  page.on('pageerror', e => console.log('page error: ' + e.message));
  page.on('console', m => { if (process.env.WEB_TEST_VERBOSE) console.log('page: ' + m.text()); });

  // 1. The level-1 solution, then a reload finds level 2 still open.
  await open(page, '?script=content/solutions/level01.json&dt=0.0166667');
  let log = await waitEnd(page, 400);
  const held = log.find(l => l.startsWith('script content/solutions/level01.json:')) || '(no summary)';
  check(/all held$/.test(held), 'level-1 solution in the page', held);
  await page.waitForFunction('(Module.savesStored || 0) > 0 && !Module.saveSync.running', { timeout: 10000 });
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction('window.Module && Module.calledRun === true', { timeout: 60000 });
  await page.goto(`${base}?script=tests/web/level2_still_open.json`, { waitUntil: 'load' });
  log = await waitEnd(page, 60);
  const open2 = log.find(l => l.startsWith('script tests/web/level2_still_open.json:')) || '(no summary)';
  check(/all held$/.test(open2), 'after a reload level 2 is still open', open2);

  // 2. A first start elsewhere (no saves): start-up to the consent screen, the ACCEPT
  // tap, the splash; the frame rate at 1280x720.
  const fresh = await (await browser.createIncognitoBrowserContext()).newPage();
  const t0 = Date.now();
  await open(fresh, '?seconds=12&frame-stats');
  const consentMs = Date.now() - t0;
  await new Promise(r => setTimeout(r, 3000));
  await fresh.touchscreen.tap(830, 480);  // ACCEPT, at 1280x720
  log = await waitEnd(fresh, 60);
  const summary = log.join('\n');
  check(/scenes loaded: Consent, Splash/.test(summary), 'a touch tap on ACCEPT leads to the splash',
        (summary.match(/^scenes.*$/m) || [''])[0]);
  console.log(`start-up to the consent screen (page load to the first frame): ${consentMs} ms`);
  (summary.match(/^.*(window run|frame stats).*$/gm) || []).forEach(l => console.log('  ' + l));

  // 3. Screenshots.
  await open(page, '?scene=MainMenu');
  await new Promise(r => setTimeout(r, 4000));
  await shot(page, 'web-menu.png');
  await open(page, '?scene=GamePlay');
  await new Promise(r => setTimeout(r, 6000));
  await shot(page, 'web-level1.png');
} catch (e) {
  check(false, 'the page run', e.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
