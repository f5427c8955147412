// The web page played as a phone player plays it, in Debian's Chromium driven headless through
// the DevTools protocol (puppeteer-core, which never downloads a browser): first start, the
// privacy notice, level 1 won by a touch drag, then a reload that must keep the progress (the
// returning player lands on the menu, and Play opens level 2). Every wait is on what the game
// writes to the console (its log and its analytics events) or shows; screenshots are kept.
//
// Usage: node play_in_browser.mjs PAGE_FOLDER SCREENSHOT_FOLDER
// Exits 77 (skipped) with a message when emscripten, Chromium, the built page or the npm
// package is missing.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serveFolder } from './static_server.mjs';

const SKIP = 77;
const CHROMIUM = process.env.GRABLINE_CHROMIUM || '/usr/bin/chromium';
const WAIT_LIMIT_MS = 90_000; // a failure deadline for a loaded two-core machine, not a timing
const PHONE = { width: 390, height: 693, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// What a player would see it on: a phone, the game's own shape, a desktop window.
const LOOKS = [
  { name: 'phone_390x844', width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'portrait_540x960', width: 540, height: 960, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  { name: 'desktop_1280x720', width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
];
// The game's console output: its log, debug lines included, and its analytics events.
const GAME_ARGUMENTS = '--debug-log --events-out /dev/stdout --ads nofill';
const CAMERA_HALF_HEIGHT = 8.888889; // the level camera shows 17.8 world units top to bottom

const CONTENT = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'content');

// The hand's and the goal's places in a level, from its file.
function levelLayout(n) {
  const file = join(CONTENT, 'scenes', 'levels', 'level' + String(n).padStart(2, '0') + '.json');
  const scene = JSON.parse(readFileSync(file, 'utf8'));
  const hand = scene.objects[0].overrides['Gameplay/Hand'].transform.position;
  const goal = scene.objects.find((o) => o.name === 'Goal').transform.position;
  return { hand, goal };
}

function skip(message) {
  console.log('skipped: ' + message);
  process.exit(SKIP);
}

function found(program) {
  try {
    execFileSync('sh', ['-c', 'command -v "$0"', program], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

class Failure extends Error {}

// The console of the page, line by line, with waits on what appears in it.
class Console {
  constructor() {
    this.lines = [];
    this.times = []; // when each line arrived, in ms
    this.waiters = [];
  }
  add(text) {
    for (const line of text.split('\n')) {
      this.lines.push(line);
      this.times.push(performance.now());
      this.waiters = this.waiters.filter((waiter) => !waiter.check());
    }
  }
  // The index of the first line from `from` on that `match` accepts, or -1.
  find(match, from = 0) {
    for (let i = from; i < this.lines.length; i++) if (match(this.lines[i])) return i;
    return -1;
  }
  // Resolves to the index of the first line from `from` on that `match` accepts.
  wait(what, match, from = 0) {
    return new Promise((done, fail) => {
      let timer = null;
      const waiter = {
        check: () => {
          const at = this.find(match, from);
          if (at < 0) return false;
          clearTimeout(timer);
          done(at);
          return true;
        },
      };
      if (waiter.check()) return;
      timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        fail(new Failure('timed out waiting for ' + what));
      }, WAIT_LIMIT_MS);
      this.waiters.push(waiter);
    });
  }
  events(from = 0) {
    const names = [];
    for (let i = from; i < this.lines.length; i++) {
      const line = this.lines[i];
      if (!line.startsWith('{"name"')) continue;
      try {
        names.push(JSON.parse(line).name);
      } catch {
        // a log line that only looks like an event
      }
    }
    return names;
  }
  waitEvent(name, from = 0) {
    return this.wait('the event ' + name, (line) => line.startsWith('{"name":"' + name + '"'), from);
  }
}

// A phone's browser keeps every audio context suspended until the page's first user activation,
// and resume() does nothing before that. Headless Chromium lets sound start at once whatever its
// flags say (and puppeteer's evaluations count as activations), so the rule is put back here
// before the page's own scripts run, with the events that activate a page in Chromium: a key, a
// mouse press, a touch's end or a non-mouse pointer's release. A touch's start is not one.
function keepSoundOffUntilAGesture() {
  const Real = window.AudioContext;
  if (!Real) return;
  let activated = false;
  const activate = (event) => {
    if (event.type === 'pointerdown' && event.pointerType !== 'mouse') return;
    if (event.type === 'pointerup' && event.pointerType === 'mouse') return;
    activated = true;
  };
  for (const type of ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend']) {
    window.addEventListener(type, activate, true);
  }
  const Phone = function (options) {
    const context = options === undefined ? new Real() : new Real(options);
    if (!activated) context.suspend();
    const resume = context.resume.bind(context);
    context.resume = () => (activated ? resume() : new Promise(() => {}));
    return context;
  };
  Phone.prototype = Real.prototype;
  window.AudioContext = Phone;
  window.webkitAudioContext = Phone;
}

async function soundState(page) {
  return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
}

// Presses on the page as a finger does, through the DevTools protocol.
class Finger {
  constructor(page, session) {
    this.page = page;
    this.session = session;
  }
  async frame() {
    await this.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  }
  touch(type, point) {
    const touchPoints = point ? [{ x: point.x, y: point.y, radiusX: 4, radiusY: 4, force: 1, id: 1 }] : [];
    return this.session.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async tap(point) {
    await this.touch('touchStart', point);
    await this.frame();
    await this.touch('touchEnd');
    await this.frame();
  }
  // Down on the first point, then through the others in steps of at most `step` CSS pixels,
  // one step per frame of the browser (the game moves the hand once a frame).
  async press(points, step = 4) {
    await this.touch('touchStart', points[0]);
    await this.frame();
    await this.moveThrough(points, step);
  }
  async moveThrough(points, step = 4) {
    for (let leg = 1; leg < points.length; leg++) {
      const a = points[leg - 1];
      const b = points[leg];
      const steps = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / step));
      for (let i = 1; i <= steps; i++) {
        await this.touch('touchMove', { x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps });
        await this.frame();
      }
    }
  }
  release() {
    return this.touch('touchEnd');
  }
}

// Where things are on the canvas, in the page's CSS pixels.
async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}
// Canvas units: 1080 x 1920 with the origin at the centre (or, `top`, at the top edge's centre).
function canvasPoint(box, x, y, top = false) {
  const cy = top ? 960 + y : y;
  return { x: box.left + box.width / 2 + (x * box.width) / 1080, y: box.top + box.height / 2 - (cy * box.height) / 1920 };
}
function worldPoint(box, x, y) {
  const perUnit = box.height / (2 * CAMERA_HALF_HEIGHT);
  return { x: box.left + box.width / 2 + x * perUnit, y: box.top + box.height / 2 - y * perUnit };
}

// The colour of one CSS pixel of the page as shown, read back from a screenshot.
async function pixel(page, point) {
  const data = await page.screenshot({ encoding: 'base64', type: 'png' });
  return page.evaluate(
    async (png, x, y) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const scale = image.width / window.innerWidth;
      const canvas = new OffscreenCanvas(1, 1);
      const context = canvas.getContext('2d');
      context.drawImage(image, Math.round(x * scale), Math.round(y * scale), 1, 1, 0, 0, 1, 1);
      return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));
    },
    data,
    point.x,
    point.y,
  );
}
function near(colour, hex, tolerance) {
  const want = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return colour.every((c, i) => Math.abs(c - want[i]) <= tolerance);
}

async function main() {
  const [pageFolderArgument, shotsArgument] = process.argv.slice(2);
  if (!pageFolderArgument || !shotsArgument) {
    console.log('usage: node play_in_browser.mjs PAGE_FOLDER SCREENSHOT_FOLDER');
    return 2;
  }
  const pageFolder = resolve(pageFolderArgument);
  const shots = resolve(shotsArgument);
  if (!found('emcc')) skip('emscripten is not installed (scripts/install-deps.sh installs it)');
  if (!existsSync(CHROMIUM)) skip(CHROMIUM + ' is not installed (scripts/install-deps.sh installs it)');
  const pageFile = ['grabline.html', 'index.html'].find((name) => existsSync(join(pageFolder, name)));
  if (!pageFile) skip('no page in ' + pageFolder + ' (make web builds it)');
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    skip('puppeteer-core is not installed in tests/web (scripts/install-deps.sh runs npm ci there)');
  }

  rmSync(shots, { recursive: true, force: true });
  mkdirSync(shots, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), 'grabline-web-test-'));
  const server = await serveFolder(pageFolder);
  const started = Date.now();
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile, // one profile for the whole run: the reload keeps its IndexedDB
    args: [
      '--no-sandbox', // root in a container
      '--use-angle=swiftshader', // WebGL without a graphics card
      '--enable-unsafe-swiftshader',
      '--no-first-run',
      '--no-default-browser-check',
      '--host-resolver-rules=MAP grabline.test 127.0.0.1', // a page served from elsewhere
    ],
  });
  const log = new Console();
  let shotCount = 0;
  let page = null;
  const screenshot = async (name) => {
    shotCount += 1;
    const path = join(shots, String(shotCount).padStart(2, '0') + '_' + name + '.png');
    await page.screenshot({ path });
    return path;
  };
  try {
    // A browser without WebAssembly gets the page's own card that says so, not a blank page.
    page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      delete window.WebAssembly;
    });
    await page.goto(server.url + pageFile);
    await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: WAIT_LIMIT_MS });
    const card = await page.evaluate(() => document.getElementById('failure').innerText);
    if (!/WebAssembly/.test(card)) throw new Failure('the card without WebAssembly says: ' + card);
    await screenshot('without_webassembly');
    await page.close();

    // A page served from another machine takes no command line from its address: a link could
    // otherwise point an option that writes a file (--log) at the store's own file.
    page = await browser.newPage();
    const elsewhere = new Console();
    page.on('console', (message) => elsewhere.add(message.text()));
    await page.goto(server.url.replace('127.0.0.1', 'grabline.test') + pageFile + '?args=' +
                    encodeURIComponent('--log /data/grabline/prefs.sqlite --debug-log'));
    await elsewhere.wait('the page to refuse the command line in its address',
                         (line) => line.includes('ignoring the command line in the address'));
    await page.close();

    page = await browser.newPage();
    page.on('console', (message) => log.add(message.text()));
    page.on('pageerror', (error) => log.add('pageerror: ' + error.message));
    await page.setViewport(PHONE);
    const session = await page.createCDPSession();
    const finger = new Finger(page, session);
    await page.evaluateOnNewDocument(keepSoundOffUntilAGesture);
    const address = server.url + pageFile + '?args=' + encodeURIComponent(GAME_ARGUMENTS);

    // First start: the page loads, the store's folder comes up empty from IndexedDB.
    await page.goto(address);
    await log.wait('the game to start', (line) => line.includes('prefs: copied the store\'s folder to IndexedDB'));
    const layout = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { width: r.width, height: r.height, left: r.left, top: r.top, scrollable: document.scrollingElement.scrollHeight > innerHeight };
    });
    if (Math.abs(layout.width / layout.height - 9 / 16) > 0.01) throw new Failure('the canvas is not 9:16: ' + JSON.stringify(layout));
    if (layout.width < PHONE.width - 1) throw new Failure('the canvas does not fill the phone\'s width: ' + JSON.stringify(layout));
    if (layout.scrollable) throw new Failure('the page scrolls');

    // The privacy notice: Accept, tapped until the game moves on (a level or the menu).
    let box = await canvasBox(page);
    const accept = canvasPoint(box, 215, -370);
    await screenshot('first_start');
    let soundBefore = await soundState(page);
    for (let i = 0; i < 600 && soundBefore === 'none'; i++) {
      await finger.frame();
      soundBefore = await soundState(page);
    }
    if (soundBefore !== 'suspended') throw new Failure('before any tap the sound is ' + soundBefore + ', not suspended');
    const movedOn = (line) => line.startsWith('{"name":"level_started_1"') || line.startsWith('{"name":"main_menu_screen"');
    while (log.find(movedOn) < 0) {
      await finger.tap(accept);
      await Promise.race([log.wait('the privacy notice to go', movedOn), new Promise((done) => setTimeout(done, 1000))]);
    }
    let soundAfter = await soundState(page);
    for (let i = 0; i < 60 && soundAfter !== 'running'; i++) {
      await finger.frame();
      soundAfter = await soundState(page);
    }
    if (soundAfter !== 'running') throw new Failure('after the first taps the sound is ' + soundAfter + ', not running');
    if (log.find((line) => line.startsWith('{"name":"level_started_1"')) < 0) {
      const play = canvasPoint(box, -230, -240);
      await finger.tap(play);
      await log.waitEvent('level_started_1');
    }

    // Level 1, won by a touch drag from the hand to the gem, held until the level is won.
    await screenshot('level1');
    box = await canvasBox(page);
    const layout1 = levelLayout(1);
    const hand = worldPoint(box, layout1.hand[0], layout1.hand[1]);
    const goal = worldPoint(box, layout1.goal[0], layout1.goal[1]);
    const before = log.lines.length;
    await finger.press([hand, goal]);
    await log.waitEvent('level_completed_1', before);
    await finger.release();
    // The won panel shows "Level Complete!" over its green Next button; its store writes follow.
    const nextFace = canvasPoint(box, -210, 40);
    const savedAt = await log.wait('the won level in the store', (line) => line.includes('prefs: saved') && line.includes('"Level01":1'), before);
    let shown = false;
    for (let i = 0; i < 120 && !shown; i++) {
      shown = near(await pixel(page, nextFace), '#48bb78', 60);
      if (!shown) await finger.frame();
    }
    await screenshot('level1_won');
    if (!shown) throw new Failure('the won panel with its Next button did not show');
    // The copy to IndexedDB that started after that save, and its end.
    const copyStarted = await log.wait('a copy of the store after the win', (line) => line.includes('prefs: copying the store\'s folder to IndexedDB'), savedAt);
    await log.wait('the copy to end', (line) => line.includes('prefs: copied the store\'s folder to IndexedDB'), copyStarted);

    // A reload: the same player comes back. The splash sends a returning player to the menu,
    // and Play opens the level after the last one won.
    const reloadedAt = log.lines.length;
    await page.reload();
    await log.waitEvent('main_menu_screen', reloadedAt);
    if (log.find((line) => line.includes('not a readable store') || line.includes('cannot read the kept store'), reloadedAt) >= 0) {
      throw new Failure('the kept store was refused after the reload');
    }
    await screenshot('menu_after_reload');
    // Play on the menu, tapped until a level starts; the level's number.
    const playFromMenu = async () => {
      const play = canvasPoint(await canvasBox(page), -230, -240);
      const menuAt = log.lines.length;
      const started = (line) => line.startsWith('{"name":"level_started_');
      while (log.find(started, menuAt) < 0) {
        await finger.tap(play);
        await Promise.race([log.wait('a level after Play', started, menuAt), new Promise((done) => setTimeout(done, 1000))]);
      }
      return log.events(menuAt).find((name) => name.startsWith('level_started_'));
    };
    let level = await playFromMenu();
    await screenshot('play_after_reload');
    if (level !== 'level_started_2') throw new Failure('Play after the reload opened ' + level + ', not level 2: the progress was lost');

    // A visit whose read from IndexedDB fails (once: later writes would go through) plays on a
    // store of its own, says so, and leaves the kept store alone: the next visit finds the
    // progress again.
    const refusal = await page.evaluateOnNewDocument(() => {
      const open = IDBFactory.prototype.open;
      let refused = false;
      IDBFactory.prototype.open = function (...args) {
        if (refused) return open.apply(this, args);
        refused = true;
        throw new DOMException('refused by the test', 'UnknownError');
      };
    });
    const refusedAt = log.lines.length;
    await page.reload();
    await log.wait('the failed read to be reported', (line) => line.includes('cannot read the kept store from IndexedDB: UnknownError: refused by the test'), refusedAt);
    const ownSave = await log.wait('a save in the visit that could not read', (line) => line.includes('prefs: saved'), refusedAt);
    const ownCopy = await log.wait('its copy to start', (line) => line.includes('prefs: copying the store\'s folder'), ownSave);
    await log.wait('its copy to end', (line) => line.includes('prefs: copied the store\'s folder'), ownCopy);
    if (log.find((line) => line.startsWith('{"name":"main_menu_screen"'), refusedAt) >= 0) {
      throw new Failure('the visit that could not read the store still found the progress');
    }
    await screenshot('store_unreadable_notice');
    await page.removeScriptToEvaluateOnNewDocument(refusal.identifier);
    const keptAt = log.lines.length;
    await page.reload();
    await log.waitEvent('main_menu_screen', keptAt);
    level = await playFromMenu();
    if (level !== 'level_started_2') throw new Failure('after a visit that could not read the store, Play opened ' + level + ', not level 2');

    // The full-screen button: a tap puts the page in full screen, a second one takes it back.
    const button = await page.evaluate(() => {
      const b = document.getElementById('fullscreen');
      const r = b.getBoundingClientRect();
      return { shown: !b.hidden && r.width > 0, x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    if (!button.shown) throw new Failure('no full-screen button');
    for (const want of [true, false]) {
      await finger.tap(button);
      let state = null;
      for (let i = 0; i < 120 && state !== want; i++) {
        await finger.frame();
        state = await page.evaluate(() => document.fullscreenElement !== null && document.getElementById('fullscreen').classList.contains('on'));
      }
      if (state !== want) throw new Failure('the full-screen button did not ' + (want ? 'enter' : 'leave') + ' full screen');
    }

    // A notch and a home bar on the phone: the game moves clear of both and shrinks, still 9:16.
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await finger.frame();
    await finger.frame();
    const inside = await canvasBox(page);
    if (inside.top < insets.top - 0.5 || inside.top + inside.height > PHONE.height - insets.bottom + 0.5 ||
        Math.abs(inside.width / inside.height - 9 / 16) > 0.01) {
      throw new Failure('the canvas leaves the safe area ' + JSON.stringify(insets) + ': ' + JSON.stringify(inside));
    }
    await screenshot('safe_area');
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });

    // How the page looks on other screens.
    // A change between phone and desktop makes puppeteer load the page again: then the shot
    // waits for the menu the returning player lands on.
    for (const look of LOOKS) {
      await page.evaluate(() => { window.sameLoad = true; });
      const lookAt = log.lines.length;
      await page.setViewport(look);
      if (!(await page.evaluate(() => window.sameLoad === true))) await log.waitEvent('main_menu_screen', lookAt);
      await finger.frame();
      await finger.frame();
      await screenshot('look_' + look.name);
    }
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const errors = log.lines.filter((line) => line.startsWith('[error]') || line.startsWith('pageerror:'));
    writeFileSync(join(shots, 'console.log'), log.lines.join('\n') + '\n');
    console.log('sound before the first tap: ' + soundBefore + ', after: ' + soundAfter);
    // How long the copies to IndexedDB took, as the console saw them (a figure, not a check).
    const copies = [];
    let copyStart = -1;
    log.lines.forEach((line, i) => {
      if (line.includes("prefs: copying the store's folder")) copyStart = log.times[i];
      if (line.includes("prefs: copied the store's folder") && copyStart >= 0) {
        copies.push(log.times[i] - copyStart);
        copyStart = -1;
      }
    });
    copies.sort((a, b) => a - b);
    if (copies.length) {
      const at = (q) => copies[Math.min(copies.length - 1, Math.floor(q * copies.length))].toFixed(1);
      console.log(`copies to IndexedDB: ${copies.length}, median ${at(0.5)} ms, 90th percentile ${at(0.9)} ms, longest ${at(1)} ms`);
    }
    if (errors.length) console.log('error lines in the console:\n  ' + errors.join('\n  '));
    console.log(`passed in ${seconds} s; screenshots in ${shots}`);
    return 0;
  } catch (error) {
    console.log('FAIL: ' + (error instanceof Failure ? error.message : error.stack || error));
    console.log('console (last lines):\n' + log.lines.slice(-40).join('\n'));
    writeFileSync(join(shots, 'console.log'), log.lines.join('\n') + '\n');
    if (page) await screenshot('at_failure').catch(() => {});
    console.log('screenshots: ' + shots);
    return 1;
  } finally {
    await browser.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

process.exitCode = await main();
