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
const shots = path.join(path.dirname(path.resolve(root)), 'web-test');
fs.mkdirSync(shots, { recursive: true });

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failures += 1;
  return ok;
}

const events = (page) => page.evaluate(() => window.gk.events);
const has = (list, name, pred = () => true) => list.some((e) => e.name === name && pred(e.fields || {}));

// Waits until the timeline holds the event, or the time runs out (software rendering is slow).
async function waitForEvent(page, name, pred = () => true, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (has(await events(page), name, pred)) return true;
    await page.waitForTimeout(200);
  }
  return false;
}

// Touches through the browser's own input pipeline, as a finger on a phone makes them.
async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}
async function tap(cdp, x, y) {
  await touch(cdp, 'touchStart', x, y);
  await touch(cdp, 'touchEnd', x, y);
}
async function swipe(page, cdp, x1, y1, x2, y2, steps = 12) {
  await touch(cdp, 'touchStart', x1, y1);
  for (let i = 1; i <= steps; ++i) {
    await touch(cdp, 'touchMove', x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
    await page.waitForTimeout(25);
  }
  await touch(cdp, 'touchEnd', x2, y2);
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
  if (!(await loaded(page, url + '?seed=3'))) throw new Error('the game did not start');
  const size = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio, document.getElementById('canvas').width]);
  check(size[0] === 390 && size[1] === 844 && size[2] === 3 && size[3] === 1170, 'a phone-sized page drawn at full resolution',
        size.join(' '));
  const noScroll = await page.evaluate(() => [getComputedStyle(document.body).overflow, getComputedStyle(document.body).touchAction,
                                               getComputedStyle(document.body).userSelect].join(' '));
  check(noScroll === 'hidden none none', 'the page neither scrolls, pans, zooms nor selects', noScroll);

  // Home: the title's gold in the upper middle.
  check(await waitForEvent(page, 'wave_prepared', () => true, 30), 'the home screen is up with the first wave prepared');
  await page.waitForTimeout(1000);
  const home = await shot(page, 'home.png');
  check(share(home, 0.05, 0.25, 0.95, 0.5, (r, g, b) => r > 200 && g > 160 && b < 130) > 0.03, 'the title shows on the home screen');

  const audioState = () => page.evaluate(() => (window.Module.gkAudio ? window.Module.gkAudio.state : 'none'));
  // A phone holds the page's sound until a tap; this browser may not, so the test holds it the same way.
  await page.evaluate(() => window.Module.gkAudio && window.Module.gkAudio.suspend());
  const before = await audioState();
  check(before === 'suspended', 'the sound waits for a tap', before);
  await tap(cdp, 195, 540);
  check(await waitForEvent(page, 'play_started', () => true, 20), 'a tap plays');
  await page.waitForFunction(() => window.Module.gkAudio && window.Module.gkAudio.state === 'running', null, { timeout: 5000 }).catch(() => {});
  const after = await audioState();
  check(after === 'running', 'the first tap unlocked the sound', after);

  // The knife: swipes across the lanes at the heights the first row walks through, until one falls.
  check(await waitForEvent(page, 'row_released', (f) => f.row === 0, 60), 'the first row walks');
  // Software rendering draws few frames a second, and the game's clock slows with them: the loops
  // run on the wall clock with room to spare.
  let killed = false, killY = 0;
  for (const until = Date.now() + 150000; !killed && Date.now() < until;) {
    for (let y = 250; y <= 470 && !killed; y += 30) {
      await swipe(page, cdp, 15, y, 375, y);
      killed = has(await events(page), 'monster_killed');
      killY = y;
    }
  }
  check(killed || (await waitForEvent(page, 'monster_killed', () => true, 3)), 'a knife swipe across a row kills a monster');

  // The pistol: the second of the weapon bar's four buttons, then taps over the lanes.
  await tap(cdp, 0.37 * 390, 0.935 * 844);
  check(await waitForEvent(page, 'weapon_equipped', (f) => f.weapon === 'Colt', 10), 'the bar\'s tap equips the pistol');
  // The rest of the row walks where the knife found the first: a finger held there until the pistol
  // fires (it keeps its own rate of fire), nearest heights first and further down as the row comes on.
  let hit = false;
  const pistolShots = async () => (await events(page)).filter((e) => e.name === 'shot');
  const heights = [0, 20, 40, -20].map((d) => killY + d);
  for (const until = Date.now() + 120000; !hit && Date.now() < until;) {
    for (const y of heights) {
      for (let x = 40; x <= 350 && !hit && Date.now() < until; x += 30) {
        const before = (await pistolShots()).length;
        await touch(cdp, 'touchStart', x, y);
        await page.waitForFunction((n) => window.gk.events.filter((e) => e.name === 'shot').length > n, before,
                                   { timeout: 3000 }).catch(() => {});
        await touch(cdp, 'touchEnd', x, y);
        hit = (await pistolShots()).some((f) => f.fields.weapon === 'Colt' && f.fields.hit === true);
      }
      if (hit) break;
    }
    if (has(await events(page), 'end_screen')) break;
  }
  const list = await events(page);
  fs.writeFileSync(path.join(shots, 'events.json'), JSON.stringify(list, null, 1));
  const story = list.filter((e) => ['monster_killed', 'weapon_equipped', 'shot', 'gate_hit', 'end_screen'].includes(e.name))
    .slice(-6).map((e) => `${e.t.toFixed(1)} ${e.name} ${JSON.stringify(e.fields)}`).join('; ');
  check(has(list, 'shot', (f) => f.weapon === 'Colt'), 'a tap with the pistol shoots', story);
  check(hit, 'a tap on a monster hits it', `knife's row at ${killY}`);

  // Turned to landscape: the canvas follows and the whole weapon bar stays inside the view.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 2532, null, { timeout: 10000 }).catch(() => {});
  await page.waitForTimeout(1500);
  const land = await shot(page, 'landscape.png');
  check(land.width === 2532 && land.height === 1170, 'the landscape screenshot is the full view', `${land.width}x${land.height}`);
  // The bar's dark buttons (and the pistol's gold highlight) in the bottom band: present, wide, and
  // clear of the view's left, right and bottom edges.
  const dark = (r, g, b) => Math.max(r, g, b) < 70;
  const gold = (r, g, b) => r > 130 && r > b + 60 && g > 90;
  const columns = [];
  for (let x = 0; x < land.width; ++x) {
    let n = 0;
    for (let y = Math.floor(0.72 * land.height); y < land.height; ++y) {
      const i = (y * land.width + x) * 4;
      if (dark(land.pixels[i], land.pixels[i + 1], land.pixels[i + 2]) || gold(land.pixels[i], land.pixels[i + 1], land.pixels[i + 2])) n += 1;
    }
    columns.push(n / (0.28 * land.height));
  }
  const barCols = columns.map((v, x) => (v > 0.35 ? x : -1)).filter((x) => x >= 0);
  const left = barCols.length ? barCols[0] : -1, right = barCols.length ? barCols[barCols.length - 1] : -1;
  check(barCols.length > 0.25 * land.width, 'the weapon bar shows along the bottom', `${barCols.length} columns`);
  check(left > 0.01 * land.width && right < 0.99 * land.width, 'the weapon bar is clear of the left and right edges', `${left}..${right}`);
  check(share(land, 0, 0.995, 1, 1, dark) < 0.2, 'the weapon bar is clear of the bottom edge');
  check(share(land, 0.2, 0.72, 0.8, 1, gold) > 0.01, 'the equipped weapon is highlighted in the bar');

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
    await page.waitForTimeout(1500);
    const paused = brightness(await shot(page, 'paused.png'));
    check(paused < 0.8 * playing, `the game pauses when the tab ${how}`, `brightness ${playing.toFixed(0)} -> ${paused.toFixed(0)}`);
    await tap(cdp, 422, 195);
    await page.waitForTimeout(1500);
  }

  // Progress: a start the player picked is saved, and a reload of the plain page comes back to it.
  await page.setViewportSize(phone.viewport);
  const saves = await page.evaluate(() => window.gk.saves);
  if (await loaded(page, url + '?seed=3&wave=2')) {
    await page.waitForFunction(() => window.gk.saves > 0, null, { timeout: 20000 }).catch(() => {});
    check(await page.evaluate(() => window.gk.saves > 0), 'the progress is stored in the browser', `${saves} before`);
    await page.reload();
    await page.waitForFunction(() => window.gk && window.gk.firstFrameMs !== null, null, { timeout: 120000 });
    check(await waitForEvent(page, 'wave_prepared', (f) => f.level === 1 && f.wave === 2, 30),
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
  check(false, 'the test ran to its end', e.message);
} finally {
  await close();
  server.close();
}
console.log(failures ? `browser test: ${failures} failed (screenshots in ${shots})` : 'browser test: all passed');
process.exit(failures ? 1 : 0);
