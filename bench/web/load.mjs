// Measures how fast the page loads in headless Chromium, served gzip-compressed from
// 127.0.0.1 by the page tests' own server (tests/web/browser.mjs):
// - as a phone on a slow network: Chromium's own throttling through the DevTools protocol
//   (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip, the processor four times slower), a
//   viewport of 390 × 844 CSS pixels at a ratio of 3 with touch, each load in a fresh browser
//   context (no cache, no service worker): the first contentful paint, the first picture (when
//   the frame after the program's mark quillane-first-picture, the one that shows it, is
//   made) and the
//   total blocking time (each long task's time beyond 50 ms, from the first contentful paint
//   until the main thread has had no long task for 5 s); after one such load that is shown
//   but not judged, as a phone's browser is running already when a link is opened: in a
//   browser just started, its own start-up work shares the two processors with the page;
//   beside them the program's start (from the mark quillane-instantiated to its first
//   picture), which runs in the microtasks after the module's compiling and which Chromium
//   counts as no long task, so that it is in no total blocking time;
// - on the desktop, no throttling: the time from the navigation's start to the first picture
//   (the mark) at 300 × 380, ratio 1, over 15 loads in one profile, as a user's visits: the
//   first without a cache, the others from the service worker; beside it, the same for a page
//   that lays out one line of text in the window's font and then makes the mark: the
//   browser's own part of that time on this machine (the new tab, the navigation's commit,
//   the script's context, the font's first use), which no page that shows text is below.
// Prints one line per throttled load and one for the desktop, each with its goals; exits 1
// when a goal is missed.
//
//   node load.mjs WEB_DIR [THROTTLED_LOADS]   (build/web; 3 throttled loads unless given)
import fs from 'node:fs';
import path from 'node:path';
import { launch, newFolder, serve, useWorkFolder } from './browser.mjs';

const site = path.resolve(process.argv[2] ?? 'build/web');
const throttledLoads = Number(process.argv[3] ?? 3);
const goals = { contentful: 1800, picture: 2500, blocking: 200, desktop: 100 };
const quietFor = 5000;

useWorkFolder('load', { page: site, withExporter: false });
const server = await serve(site);
const browser = await launch('en-US');

// Runs in the page before its own scripts: gathers the long tasks, the paints, the mark and
// the time of the frame that shows the first picture.
function watchLoad() {
  const seen = window.quillaneLoad = { longTasks: [], paints: {}, mark: null, firstPicture: null };
  new PerformanceObserver((list) => {
    for (const task of list.getEntries()) seen.longTasks.push([task.startTime, task.duration]);
  }).observe({ type: 'longtask', buffered: true });
  new PerformanceObserver((list) => {
    for (const paint of list.getEntries()) seen.paints[paint.name] = paint.startTime;
  }).observe({ type: 'paint', buffered: true });
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    const entry = mark(name, ...rest);
    if (name === 'quillane-first-picture' && seen.mark === null) {
      seen.mark = entry.startTime;
      // The frame's own time may be older than the task that drew it: the time now.
      requestAnimationFrame(() => { seen.firstPicture = performance.now(); });
    }
    return entry;
  };
}

async function throttledLoad() {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.evaluateOnNewDocument(watchLoad);
    await page.goto(server.origin, { waitUntil: 'load', timeout: 60000 });
    await page.waitForFunction(() => window.quillaneLoad.firstPicture !== null,
      { timeout: 60000, polling: 100 });
    await page.waitForFunction((quiet) => {
      const seen = window.quillaneLoad;
      const last = Math.max(seen.firstPicture, ...seen.longTasks.map(([start, length]) => start + length));
      return performance.now() - last >= quiet;
    }, { timeout: 60000, polling: 250 }, quietFor);
    const seen = await page.evaluate(() => window.quillaneLoad);
    const contentful = seen.paints['first-contentful-paint'];
    // Lighthouse's rule: the part of each long task after the first contentful paint,
    // beyond 50 ms.
    const blocking = seen.longTasks.reduce((sum, [start, length]) =>
      sum + Math.max(0, start + length - Math.max(start, contentful) - 50) *
        (start + length > contentful), 0);
    // The program's start, from its module instantiated to its first picture drawn: one
    // stretch of the main thread, in the microtasks after the compiling's end, which
    // Chromium reports as no long task.
    const start = await page.evaluate(() =>
      performance.getEntriesByName('quillane-first-picture')[0].startTime -
      performance.getEntriesByName('quillane-instantiated')[0].startTime);
    return { contentful, picture: seen.firstPicture, blocking, longTasks: seen.longTasks, start };
  } finally {
    await context.close();
  }
}

async function desktopLoads(count, origin = server.origin) {
  const times = [];
  for (let load = 0; load < count; ++load) {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 300, height: 380, deviceScaleFactor: 1 });
    await tab.goto(origin, { waitUntil: 'load' });
    await tab.waitForFunction(() => performance.getEntriesByName('quillane-first-picture').length > 0);
    times.push(await tab.evaluate(() => performance.getEntriesByName('quillane-first-picture')[0].startTime));
    await tab.close();
  }
  return times.sort((a, b) => a - b);
}

const ms = (value) => `${value.toFixed(0)} ms`;
const verdict = (ok) => (ok ? 'met' : 'MISSED');
let missed = 0;
try {
  for (let load = 0; load <= throttledLoads; ++load) {
    const { contentful, picture, blocking, longTasks, start } = await throttledLoad();
    const ok = contentful <= goals.contentful && picture <= goals.picture && blocking <= goals.blocking;
    if (load > 0) missed += !ok;
    console.log(`${load ? `throttled load ${load}` : 'throttled load in the browser just started'}: ` +
      `first contentful paint ${ms(contentful)}, first picture ` +
      `${ms(picture)}, total blocking time ${ms(blocking)} (goals ${goals.contentful}, ` +
      `${goals.picture}, ${goals.blocking} ms: ${load ? verdict(ok) : 'not judged'}); long tasks ` +
      (longTasks.map(([at, length]) => `${ms(length)} at ${at.toFixed(0)}`).join(', ') || 'none') +
      `; the program's start ${ms(start)}, no long task to Chromium`);
  }
  const times = await desktopLoads(15);
  const median = times[7];
  missed += median > goals.desktop;
  console.log(`desktop first picture, 15 loads: least ${ms(times[0])}, median ${ms(median)}, ` +
    `most ${ms(times.at(-1))} (goal: a median of at most ${goals.desktop} ms: ` +
    `${verdict(median <= goals.desktop)})`);
  const oneLine = newFolder('one-line');
  fs.writeFileSync(path.join(oneLine, 'index.html'), '<!DOCTYPE html><html lang="en">' +
    '<meta charset="utf-8"><title>One line</title>' +
    '<p style="font: 12px system-ui, sans-serif">Depth 280 x 280</p>' +
    '<script>document.body.offsetWidth; performance.mark("quillane-first-picture")</script></html>');
  const lineServer = await serve(oneLine);
  const floor = await desktopLoads(15, lineServer.origin);
  await lineServer.end();
  console.log(`  for comparison, a page of one line of text in the window's font, laid out, then ` +
    `the mark, 15 loads: least ${ms(floor[0])}, median ${ms(floor[7])}, most ${ms(floor.at(-1))}`);
} finally {
  await browser.close();
  await server.end();
}
process.exitCode = missed ? 1 : 0;
