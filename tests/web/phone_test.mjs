// The web build on an emulated phone in a real browser (Debian's chromium, software WebGL 2): the
// page loads, the home screen shows, a tap plays, the knife's swipe kills, the weapon bar's tap
// equips the pistol and a tap shoots, the weapon bar stays on screen in landscape, and the progress
// survives a reload. The game's own event timeline (window.gk.events) is the witness.
//   node tests/web/phone_test.mjs [BUILD_DIR]     (default build/web; scripts/web --build-only makes it)
// Screenshots go to BUILD_DIR/../web-test/ for a look after a failure.
import fs from 'node:fs';
import path from 'node:path';
import { launch, phone, readPng, serveBuild } from './browser.mjs';

const root = process.argv[2] || 'build/web';
// Each frame advances the game a fixed step, however long the software renderer took to draw it: the
// game moves on only as fast as the browser draws, never ahead of the taps.
const play = '?seed=3&fixed-step=0.04';
const shots = path.join(path.dirname(path.resolve(root)), 'web-test');
fs.mkdirSync(shots, { recursive: true });

const began = Date.now();
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failures += 1;
  return ok;
}

const events = (page) => page.evaluate(() => window.gk.events);
const has = (list, name, pred = () => true) => list.some((e) => e.name === name && pred(e.fields || {}));
// The game's own account of where things are, in CSS pixels (web/page.js).
const points = (page) => page.evaluate(() => window.gk.scenePoints());

// Until the game has drawn another frame, so it has seen every input given before: the game's loop
// and this both run on the browser's animation frames, and the second of two comes after a game frame
// whichever of the two ran first.
const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// Whether the timeline holds the event within so many of the game's frames. Each frame is a fixed
// step of game time, so this asks for the same game time however slowly the browser draws.
async function waitForEvent(page, name, pred = () => true, frameCount = 50) {
  for (let i = 0; i <= frameCount; ++i) {
    if (has(await events(page), name, pred)) return true;
    await nextFrame(page);
  }
  return false;
}
async function frames(page, n) {
  for (let i = 0; i < n; ++i) await nextFrame(page);
}

// Until the game's clock reaches the time (it runs a fixed step per frame, so this counts frames).
async function gameTime(page, seconds, timeout = 120000) {
  await page.waitForFunction((t) => { const p = window.gk.scenePoints(); return p && p.time >= t; }, seconds, { timeout });
}

// Touches through the browser's own input pipeline, as a finger on a phone makes them. The browser
// answers a touch once the page has taken it, at its next frame: a page that stopped drawing never
// answers, and the test says so instead of waiting for ever.
async function touch(cdp, type, x, y) {
  let timer;
  const stuck = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`the page took no ${type} in 60 s: has the game stopped drawing?`)), 60000);
  });
  try {
    await Promise.race([cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] }), stuck]);
  } finally {
    clearTimeout(timer);
  }
}
// A finger on the glass for a frame: long enough for the game to see it down, as any real tap is.
async function tap(page, cdp, x, y) {
  await touch(cdp, 'touchStart', x, y);
  await nextFrame(page);
  await touch(cdp, 'touchEnd', x, y);
}
const middle = (r) => [r.x + r.w / 2, r.y + r.h / 2];
// The monster nearest the gate, where the game has it now.
async function target(page) {
  const p = await points(page);
  return p && p.monsters.length ? p.monsters[0] : null;
}

// Shares of pixels matching a test in a box given as fractions of the image.
function share(img, x0, y0, x1, y1, test) {
  let n = 0, hit = 0;
  for (let y = Math.floor(y0 * img.height); y < Math.floor(y1 * img.height); ++y)
    for (let x = Math.floor(x0 * img.width); x < Math.floor(x1 * img.width); ++x) {
      const i = (y * img.width + x) * 4;
      n += 1;
      if (test(img.pixels[i], img.pixels[i + 1], img.pixels[i + 2])) hit += 1;
    }
  return n ? hit / n : 0;
}

async function shot(page, name) {
  const file = path.join(shots, name);
  const png = await page.screenshot({ path: file });
  return readPng(png);
}

async function loaded(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.gk && (window.gk.firstFrameMs !== null || !document.getElementById('message').hidden),
                             null, { timeout: 120000 });
  const message = await page.evaluate(() => (document.getElementById('message').hidden ? '' : document.getElementById('message').textContent));
  return check(!message, 'the page starts the game', message);
}

const { server, url } = await serveBuild(root);
const { context, close } = await launch(phone);
const page = context.pages()[0] || (await context.newPage());
const consoleErrors = [];
page.on('console', (m) => {
  if (m.type() === 'error') consoleErrors.push(m.text());
});
page.on('pageerror', (e) => consoleErrors.push(String(e)));
try {
  const cdp = await context.newCDPSession(page);
  if (!(await loaded(page, url + play))) throw new Error('the game did not start');
  const size = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio, document.getElementById('canvas').width]);
  check(size[0] === 390 && size[1] === 844 && size[2] === 3 && size[3] === 1170, 'a phone-sized page drawn at full resolution',
        size.join(' '));
  const noScroll = await page.evaluate(() => [getComputedStyle(document.body).overflow, getComputedStyle(document.body).touchAction,
                                               getComputedStyle(document.body).userSelect].join(' '));
  check(noScroll === 'hidden none none', 'the page neither scrolls, pans, zooms nor selects', noScroll);

  // Home: the title's gold in the upper half, below the purse's row, once its entrance is over (no
  // other gold is drawn there: the field and the level line are other colours).
  check(await waitForEvent(page, 'wave_prepared', () => true, 25), 'the home screen is up with the first wave prepared');
  await gameTime(page, 1.0);
  const home = await shot(page, 'home.png');
  check(share(home, 0.05, 0.08, 0.95, 0.5, (r, g, b) => r > 200 && g > 160 && b < 130) > 0.02, 'the title shows on the home screen');

  const audioState = () => page.evaluate(() => (window.Module.gkAudio ? window.Module.gkAudio.state : 'none'));
  // A phone holds the page's sound until a tap; this browser may not, so the test holds it the same way.
  await page.evaluate(() => window.Module.gkAudio && window.Module.gkAudio.suspend());
  const before = await audioState();
  check(before === 'suspended', 'the sound waits for a tap', before);
  const playButton = (await points(page)).buttons.play;
  if (!check(!!playButton, 'the home screen shows its play button')) throw new Error('nothing to tap to play');
  await tap(page, cdp, ...middle(playButton));
  check(await waitForEvent(page, 'play_started', () => true, 10), 'a tap plays');
  await page.waitForFunction(() => window.Module.gkAudio && window.Module.gkAudio.state === 'running', null, { timeout: 5000 }).catch(() => {});
  const after = await audioState();
  check(after === 'running', 'the first tap unlocked the sound', after);

  // The knife: a finger across the row through the monster nearest the gate, one point a frame so
  // the knife sees each of them, there and back until it falls. The points follow the monster as it
  // walks, so a pass always crosses it.
  check(await waitForEvent(page, 'row_released', (f) => f.row === 0, 250), 'the first row walks');
  let killed = false, passes = 0;
  for (; !killed && passes < 8; ++passes) {
    const reach = [-90, -60, -30, 0, 30, 60, 90].map((d) => (passes % 2 ? -d : d));
    let m = await target(page);
    if (!m) break;
    // On the glass, whatever lane the monster walks.
    const across = (d) => Math.min(phone.viewport.width - 1, Math.max(1, m.x + d));
    await touch(cdp, 'touchStart', across(reach[0]), m.y);
    for (const d of reach) {
      m = (await target(page)) || m;
      await touch(cdp, 'touchMove', across(d), m.y);
      await nextFrame(page);
    }
    await touch(cdp, 'touchEnd', across(reach[reach.length - 1]), m.y);
    await nextFrame(page);
    killed = has(await events(page), 'monster_killed');
  }
  check(killed, 'a knife swipe across a row kills a monster', `${passes} passes`);
  await shot(page, 'portrait.png');

  // The pistol: the weapon bar's button for it, where the game has laid it out, then a tap on the
  // monster nearest the gate.
  const pistolButton = (await points(page)).buttons.pistol;
  if (!check(!!pistolButton, 'the weapon bar shows the pistol\'s button')) throw new Error('no pistol to take');
  await tap(page, cdp, ...middle(pistolButton));
  check(await waitForEvent(page, 'weapon_equipped', (f) => f.weapon === 'Colt', 10), 'the bar\'s tap equips the pistol');
  const pistolShots = async () => (await events(page)).filter((e) => e.name === 'shot' && e.fields.weapon === 'Colt');
  // A second try only if the first tap's shot went wide (the monster stepped out from under it).
  for (let tries = 0; tries < 3 && !(await pistolShots()).some((e) => e.fields.hit === true); ++tries) {
    const m = await target(page);
    if (!m) break;
    const fired = (await pistolShots()).length;
    await tap(page, cdp, m.x, m.y);
    for (let i = 0; i < 10 && (await pistolShots()).length === fired; ++i) await nextFrame(page);
  }
  const list = await events(page);
  fs.writeFileSync(path.join(shots, 'events.json'), JSON.stringify(list, null, 1));
  const story = list.filter((e) => ['monster_killed', 'weapon_equipped', 'shot', 'gate_hit', 'end_screen'].includes(e.name))
    .slice(-6).map((e) => `${e.t.toFixed(2)} ${e.name} ${JSON.stringify(e.fields)}`).join('; ');
  check(has(list, 'shot', (f) => f.weapon === 'Colt'), 'a tap with the pistol shoots', story);
  check(has(list, 'shot', (f) => f.weapon === 'Colt' && f.hit === true), 'a tap on a monster hits it', story);

  // Turned to landscape, the wave still on: the canvas follows and the whole weapon bar stays inside
  // the view, both where the game lays it out and in the picture drawn there.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 2532, null, { timeout: 10000 }).catch(() => {});
  // A frame to lay the screens out for the new size, one more to draw them.
  await frames(page, 3);
  const landPoints = await points(page);
  const land = await shot(page, 'landscape.png');
  check(!has(await events(page), 'end_screen'), 'the wave is still on when the phone turns', story);
  check(land.width === 2532 && land.height === 1170, 'the landscape screenshot is the full view', `${land.width}x${land.height}`);
  const bar = ['knife', 'pistol', 'minigun', 'flamethrower'].map((name) => [name, landPoints.buttons[name]]);
  const missing = bar.filter(([, r]) => !r).map(([name]) => name);
  check(missing.length === 0, 'the weapon bar shows all four buttons', missing.join(' '));
  const inView = (r) => r.x >= 0 && r.y >= 0 && r.x + r.w <= 844 && r.y + r.h <= 390;
  const outside = bar.filter(([, r]) => r && !inView(r)).map(([name, r]) => `${name} ${[r.x, r.y, r.w, r.h].map(Math.round)}`);
  check(missing.length === 0 && outside.length === 0, 'the weapon bar is laid out inside the view', outside.join('; '));
  // In the picture: each button's box (in screenshot pixels) is mostly the bar's dark button face or,
  // for the pistol, its gold highlight, not the field behind.
  const dark = (r, g, b) => Math.max(r, g, b) < 70;
  const gold = (r, g, b) => r > 130 && r > b + 60 && g > 90;
  const inPicture = (r) => [r.x / 844, r.y / 390, (r.x + r.w) / 844, (r.y + r.h) / 390];
  for (const [name, r] of bar) {
    if (!r || !inView(r)) continue;
    const face = share(land, ...inPicture(r), (red, g, b) => dark(red, g, b) || gold(red, g, b));
    check(face > 0.4, `the ${name} button is drawn where it is laid out`, `${(100 * face).toFixed(0)}% of its box`);
  }
  const pistolBox = landPoints.buttons.pistol;
  check(pistolBox && share(land, ...inPicture(pistolBox), gold) > 0.05, 'the equipped weapon is highlighted in the bar');

  // A tab that loses the focus, or is hidden, pauses: the pause screen dims the view; a tap resumes.
  const brightness = (img) => {
    let sum = 0, n = 0;
    for (let i = 0; i < img.pixels.length; i += 4 * 97) {
      sum += img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2];
      n += 1;
    }
    return sum / n;
  };
  for (const [how, send] of [
    ['loses the focus', () => window.dispatchEvent(new Event('blur'))],
    ['is hidden', () => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.hidden;
      delete document.visibilityState;
    }],
  ]) {
    const playing = brightness(await shot(page, 'playing.png'));
    await page.evaluate(send);
    await frames(page, 3);
    const paused = brightness(await shot(page, 'paused.png'));
    check(paused < 0.8 * playing, `the game pauses when the tab ${how}`, `brightness ${playing.toFixed(0)} -> ${paused.toFixed(0)}`);
    await tap(page, cdp, 422, 195);
    await frames(page, 3);
  }

  // Progress: a start the player picked is saved, and a reload of the plain page comes back to it.
  await page.setViewportSize(phone.viewport);
  const saves = await page.evaluate(() => window.gk.saves);
  if (await loaded(page, url + play + '&wave=2')) {
    await page.waitForFunction(() => window.gk.saves > 0, null, { timeout: 20000 }).catch(() => {});
    check(await page.evaluate(() => window.gk.saves > 0), 'the progress is stored in the browser', `${saves} before`);
    // Reloaded without the wave in the address: only the saved progress can say wave 2.
    await page.evaluate((plain) => history.replaceState(null, '', plain), play);
    await page.reload();
    await page.waitForFunction(() => window.gk && window.gk.firstFrameMs !== null, null, { timeout: 120000 });
    check(!(await page.evaluate(() => location.search)).includes('wave'), 'the reloaded page names no wave');
    check(await waitForEvent(page, 'wave_prepared', (f) => f.level === 1 && f.wave === 2, 25),
          'after a reload the game goes on from the saved wave', JSON.stringify((await events(page)).find((e) => e.name === 'wave_prepared')));
  }
  // A browser without WebGL 2 gets a message on the page instead of a blank canvas.
  const bare = await context.newPage();
  await bare.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : real.call(this, type, ...rest);
    };
  });
  await bare.goto(url);
  const said = await bare.evaluate(() => (document.getElementById('message').hidden ? '' : document.getElementById('message').textContent));
  check(said.includes('WebGL 2') && !(await bare.evaluate(() => !!document.querySelector('script[src="gatekeeper.js"]'))),
        'without WebGL 2 the page says so and loads nothing more', said.slice(0, 60));
  await bare.close();
  check(consoleErrors.length === 0, 'no errors on the console', consoleErrors.slice(0, 3).join(' | '));
} catch (e) {
  const last = await page.evaluate(() => window.gk && window.gk.scenePoints()).catch(() => null);
  check(false, 'the test ran to its end', `${e.message}; the game at frame ${last ? last.frame : '?'}` +
        (consoleErrors.length ? `; console: ${consoleErrors.slice(0, 3).join(' | ')}` : ''));
} finally {
  await close();
  server.close();
}
const took = `${((Date.now() - began) / 1000).toFixed(0)} s`;
console.log(failures ? `browser test: ${failures} failed in ${took} (screenshots in ${shots})` : `browser test: all passed in ${took}`);
process.exit(failures ? 1 : 0);
