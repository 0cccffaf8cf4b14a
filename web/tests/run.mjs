// The browser build played in Debian's headless Chromium (SwiftShader's WebGL 2), as a player
// would: the page loads with no error in the console, a tap starts the play, a drag walks the
// woodcutter, hiding the page pauses it, and values saved on the settings panel are there
// again after a reload (read back from the page's save file and from the panel itself).
// Prints the load time to the first frame and the frame rate, then "N passed, N failed".
//   node web/tests/run.mjs [PAGE_FOLDER]     (default: build/web beside this repository)
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(process.argv[2] || path.join(here, '..', '..', 'build', 'web'));
const chromium = process.env.ISLAND_CHROMIUM || '/usr/bin/chromium';
const width = 540, height = 960;  // a portrait phone's page, the game's own shape

if (!fs.existsSync(path.join(pageDir, 'island.html'))) {
  console.error(`test-web: no ${pageDir}/island.html: build it with scripts/web`);
  process.exit(2);
}

// ---- The page, served on the loopback as a browser must have it (IndexedDB needs an origin).
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '-d', dir],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/island.html` });
    });
    server.on('exit', (code) => reject(new Error(`the web server stopped (exit code ${code})`)));
    setTimeout(() => reject(new Error('the web server did not start within 10 s')), 10000);
  });
}

// ---- Pixels of a screenshot.
function decode(buffer) { return PNG.sync.read(buffer); }
function pixel(png, x, y) {
  const i = (png.width * y + x) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}
// The share of pixels inside the box that changed by more than a faint shimmer.
function changed(a, b, box = { x: 0, y: 0, w: a.width, h: a.height }) {
  let n = 0;
  for (let y = box.y; y < box.y + box.h; ++y)
    for (let x = box.x; x < box.x + box.w; ++x) {
      const p = pixel(a, x, y), q = pixel(b, x, y);
      if (Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2])) > 40) ++n;
    }
  return n / (box.w * box.h);
}
const isRed = ([r, g, b]) => r > 150 && g < 110 && b < 110;
const isWhite = ([r, g, b]) => r > 225 && g > 225 && b > 225;
const shown = (rgb) => `rgb(${rgb.join(', ')})`;

// ---- The checks.
const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'island-web-'));
const { server, url } = await serve(pageDir);
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,  // one profile for both visits: the reload finds the same IndexedDB
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         `--window-size=${width},${height}`, '--autoplay-policy=user-gesture-required'],
});
const consoleErrors = [];
let lines = [];
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push('uncaught: ' + e.message));

  const frames = () => page.evaluate(() => Module.frames);
  const waitFrames = async (n) => {
    const target = (await frames()) + n;
    await page.waitForFunction((t) => Module.frames >= t, { timeout: 120000, polling: 50 }, target);
  };
  const shot = async () => decode(await page.screenshot({ type: 'png' }));
  // The page is up once the start-up scene has handed over to "Main" and it has drawn a while.
  const load = async (visit) => {
    lines = [];
    const startedAt = Date.now();
    if (visit === 1) await page.goto(url, { waitUntil: 'load' });
    else await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => Module.frames > 0, { timeout: 120000, polling: 50 });
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    const deadline = Date.now() + 60000;
    while (!lines.some((l) => l.startsWith('AB:TestABVariable')) && Date.now() < deadline)
      await new Promise((r) => setTimeout(r, 100));
    await waitFrames(30);
    console.log(`visit ${visit}: first frame ${firstFrame.toFixed(0)} ms after the page was asked for ` +
                `(${((Date.now() - startedAt) / 1000).toFixed(1)} s to the start screen)`);
    return firstFrame;
  };
  const rate = async (seconds) => {
    const f0 = await frames(), t0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    return ((await frames()) - f0) / ((Date.now() - t0) / 1000);
  };

  // 1. The page loads, with nothing in the console's error list.
  const firstLoad = await load(1);
  const start = await shot();
  check('the page loads and draws the start screen', firstLoad > 0 && !isRed(pixel(start, 490, 60)),
        `top right ${shown(pixel(start, 490, 60))}`);
  const startFps = await rate(3);

  // 2. A tap starts the play: the HUD's red pause button stands where the sound switch was.
  await page.mouse.click(270, 700);
  await waitFrames(20);
  const playing = await shot();
  check('a tap starts the play', isRed(pixel(playing, 490, 60)), `top right ${shown(pixel(playing, 490, 60))}`);
  const playFps = await rate(3);

  // 3. A drag walks the woodcutter: the view follows him, so far more of the picture changes
  // than in the same time without a finger (the rivals wander, the clock ticks).
  const still1 = await shot();
  await waitFrames(45);
  const still2 = await shot();
  const idle = changed(still1, still2);
  await page.mouse.move(270, 700);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) await page.mouse.move(270, 700 - 8 * i);  // up: away from the camera
  await waitFrames(45);
  await page.mouse.up();
  await waitFrames(10);  // the joystick's ring is gone again
  const walked = await shot();
  const walking = changed(still2, walked);
  check('a drag moves the character', walking > 0.05 && walking > 3 * idle,
        `${(100 * walking).toFixed(1)} % of the picture changed, ${(100 * idle).toFixed(1)} % standing still`);

  // 4. Hiding the page pauses the play (and commits and copies the save).
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFrames(10);
  // A hidden page draws nothing; back on it, the player finds the pause card.
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFrames(10);
  const paused = await shot();
  check('hiding the page pauses the play', isWhite(pixel(paused, 90, 690)),
        `pause card ${shown(pixel(paused, 90, 690))}`);
  await page.mouse.click(270, 560);  // RESUME
  await waitFrames(10);

  // 5. Coins and level set on the settings panel (F1) are kept over a reload.
  // At a person's pace: a key a frame at most (the field reads each key's press once a frame).
  const typeInto = async (x, y, text) => {
    await page.mouse.click(x, y);
    await waitFrames(3);
    await page.keyboard.press('End');
    await waitFrames(1);
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press('Backspace');
      await waitFrames(1);
    }
    for (const ch of text) {
      await page.keyboard.type(ch);
      await waitFrames(1);
    }
    await waitFrames(2);
  };
  await page.keyboard.press('F1');
  await waitFrames(10);
  const rows = { x: 290, y: 155, w: 200, h: 110 };  // the COINS, DIAMONDS and LEVEL values
  const before = await shot();
  await typeInto(390, 172, '4321');
  await typeInto(390, 248, '3');
  await page.mouse.click(270, 830);  // SAVE
  await waitFrames(5);
  await page.mouse.click(428, 830);  // DONE
  await waitFrames(10);
  await page.keyboard.press('F1');  // open again: nothing focused, no caret
  await waitFrames(10);
  const saved = await shot();
  await page.keyboard.press('F1');
  await waitFrames(90);  // past the copy's interval: the periodic copy has happened
  check('the settings panel took the new values', changed(before, saved, rows) > 0.01,
        `${(100 * changed(before, saved, rows)).toFixed(1)} % of the rows changed`);

  const secondLoad = await load(2);
  const stored = await page.evaluate(() => Array.from(FS.readFile('/save/save.db')));
  const file = path.join(profile, 'save.db');
  fs.writeFileSync(file, Buffer.from(stored));
  const query = (key) =>
    execFileSync('sqlite3', [file, `SELECT value FROM entries WHERE key = '${key}'`]).toString().trim();
  check('the reloaded page has the coins and the level in its save',
        query('Coin') === '4321' && query('Level') === '3', `Coin ${query('Coin')}, Level ${query('Level')}`);
  await page.keyboard.press('F1');
  await waitFrames(10);
  const reloaded = await shot();
  check('the game read them back: the panel shows what was saved',
        changed(saved, reloaded, rows) < 0.002 && changed(before, reloaded, rows) > 0.01,
        `${(100 * changed(saved, reloaded, rows)).toFixed(2)} % differs from before the reload`);
  await page.keyboard.press('F1');
  await waitFrames(5);

  const distinct = [...new Set(consoleErrors)];
  check('no error in the console', consoleErrors.length === 0,
        `${consoleErrors.length} errors: ${distinct.slice(0, 5).join(' | ')}`);
  console.log(`load time to the first frame: ${firstLoad.toFixed(0)} ms (first visit), ` +
              `${secondLoad.toFixed(0)} ms (reload)`);
  console.log(`frame rate in headless Chromium (SwiftShader, ${width}x${height}): ` +
              `${startFps.toFixed(1)} fps on the start screen, ${playFps.toFixed(1)} fps in play`);
  if (process.env.ISLAND_WEB_SHOTS) {  // the pictures, for a person to look at
    const dir = process.env.ISLAND_WEB_SHOTS;
    fs.mkdirSync(dir, { recursive: true });
    for (const [name, png] of Object.entries({ start, playing, walked, paused, saved, reloaded }))
      fs.writeFileSync(path.join(dir, `${name}.png`), PNG.sync.write(png));
  }
} catch (e) {
  check('the test ran to its end', false, e.stack || String(e));
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
