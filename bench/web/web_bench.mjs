// Figures of the web build, measured in one run beside the native build on the same scene:
//   time to the first frame   from the navigation's start to the first frame the game drew (median of loads)
//   transfer size             js + wasm + data as served (the goal is at most 8 MiB), and gzipped
//   frame time ratio          web / native frame work time, same seed, same autoplay, same frames
//                             and the same drawable size (390x844 at device scale 3 = 1170x2532)
//   node bench/web/web_bench.mjs BUILD_DIR NATIVE_BINARY [FRAMES]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, phone, serveBuild } from '../../tests/web/browser.mjs';

const [root = 'build/web', native = 'build/default/app/gatekeeper', framesArg = '180'] = process.argv.slice(2);
const frames = Number(framesArg);
const MiB = 1024 * 1024;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const statsLine = /frame-stats: (\d+) frames at (\d+)x(\d+), median ([\d.]+) ms, p95 ([\d.]+) ms/;

const files = ['gatekeeper.js', 'gatekeeper.wasm', 'gatekeeper.data'];
const sizes = Object.fromEntries(files.map((f) => [f, fs.statSync(path.join(root, f)).size]));
const total = files.reduce((s, f) => s + sizes[f], 0);
const gzipped = files.reduce((s, f) => s + zlib.gzipSync(fs.readFileSync(path.join(root, f)), { level: 9 }).length, 0);

const { server, url } = await serveBuild(root);
const { context, close } = await launch(phone);
const page = context.pages()[0] || (await context.newPage());
const firstFrames = [];
let transferred = 0;
let web = null;
try {
  for (let i = 0; i < 3; ++i) {
    // --no-save: the loads must not differ by what an earlier one stored.
    await page.goto(url + '?seed=3&no-save');
    await page.waitForFunction(() => window.gk && window.gk.firstFrameMs !== null, null, { timeout: 120000 });
    firstFrames.push(await page.evaluate(() => window.gk.firstFrameMs));
    transferred = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => /gatekeeper\.(js|wasm|data)$/.test(e.name))
      .reduce((s, e) => s + (e.encodedBodySize || e.transferSize || 0), 0));
  }
  await page.goto(url + `?seed=3&no-save&autoplay&frame-stats&frames=${frames}`);
  await page.waitForFunction(() => window.gk && window.gk.log.some((l) => l.startsWith('frame-stats:')), null,
                             { timeout: 60000 + frames * 3000 });
  web = statsLine.exec(await page.evaluate(() => window.gk.log.find((l) => l.startsWith('frame-stats:'))));
} finally {
  await close();
  server.close();
}

const out = execFileSync(native, ['--seed', '3', '--no-save', '--autoplay', '--frame-stats', '--frames', String(frames),
                                  '--size', '1170x2532'], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } }).toString();
const nat = statsLine.exec(out);

console.log('| figure | goal | web | native | ratio |');
console.log('|---|---|---|---|---|');
console.log(`| time to the first frame (median of ${firstFrames.length} loads) |  | ${median(firstFrames).toFixed(0)} ms |  |  |`);
console.log(`| transfer size, js + wasm + data | ≤ 8 MiB | ${(total / MiB).toFixed(2)} MiB (js ${(sizes['gatekeeper.js'] / 1024).toFixed(0)} KiB, wasm ${(sizes['gatekeeper.wasm'] / MiB).toFixed(2)} MiB, data ${(sizes['gatekeeper.data'] / MiB).toFixed(2)} MiB; the page fetched ${(transferred / MiB).toFixed(2)} MiB) |  | ${total <= 8 * MiB ? 'met' : 'over'} |`);
console.log(`|   same, gzipped as a compressing server sends it |  | ${(gzipped / MiB).toFixed(2)} MiB |  |  |`);
if (web && nat) {
  console.log(`| frame work time, ${web[1]} autoplay frames at ${web[2]}x${web[3]} (median) |  | ${web[4]} ms | ${nat[4]} ms | ${(Number(web[4]) / Number(nat[4])).toFixed(2)}x |`);
  console.log(`|   p95 |  | ${web[5]} ms | ${nat[5]} ms | ${(Number(web[5]) / Number(nat[5])).toFixed(2)}x |`);
} else {
  console.log(`| frame work time | | ${web ? web[4] + ' ms' : 'no figure'} | ${nat ? nat[4] + ' ms' : 'no figure'} | |`);
  process.exitCode = 1;
}
