// The page as a phone with a touch screen (its primary pointer coarse) in headless
// Chromium, upright, sideways and small, at a device pixel ratio of 3, in English and
// German, worked by taps on the touch screen:
// - every control's touch area, the box of the element a tap lands on, is at least 44 × 44
//   CSS pixels, inside the viewport, and overlaps no other; taps at its corners reach it;
// - every text is at least 12 CSS pixels;
// - taps on − and + step the depth both ways, taps tick and clear both format boxes;
// - the screen shows the exporter's picture for the same window, scale and touch layout,
//   one picture pixel per device pixel, and Save's downloads are the exporter's files.
//
//   node --test tests/web/touch_test.mjs   (the environment of browser.mjs)
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  downloadsTo, endServers, expectExporterFiles, expectExporterPicture, fieldText,
  finishedDownloads, launch, open as openAt, serve, site, sleep, useWorkFolder,
} from './browser.mjs';

const phones = [
  { name: 'upright', width: 390, height: 844 },
  { name: 'sideways', width: 844, height: 390 },
  { name: 'small', width: 360, height: 640 },
];
const scale = 3;
// The elements a finger aims at: the field and its − and +, each format's box with its
// caption (a <label> around the check box), Save.
const targets = ['#depth', '#depth-down', '#depth-up', '#svg-box', '#png-box', '#save'];

let server;
before(async () => {
  useWorkFolder('touch');
  server = await serve(site);
});
after(endServers);

// Each target's box in CSS pixels, and whether the points just inside its corners and its
// centre land on it (or on what it holds) when the browser hit-tests them.
const measure = (page) => page.evaluate((selectors) => selectors.map((selector) => {
  const element = document.querySelector(selector);
  const r = element.getBoundingClientRect();
  const points = [[0.5, 0.5], [1, 1], [r.width - 1, 1], [1, r.height - 1], [r.width - 1, r.height - 1]]
    .map(([x, y], i) => (i === 0 ? [r.x + r.width / 2, r.y + r.height / 2] : [r.x + x, r.y + y]));
  const missed = points.filter(([x, y]) => !element.contains(document.elementFromPoint(x, y)));
  return { selector, x: r.x, y: r.y, width: r.width, height: r.height, missed };
}), targets);

// The computed font sizes of every element that shows text, in CSS pixels.
const textSizes = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#window *')]
    .filter((element) => [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim()) ||
      element.matches('input[type=text]'))
    .map((element) => [element.id || element.className, parseFloat(getComputedStyle(element).fontSize)]));

const center = (box) => [box.x + box.width / 2, box.y + box.height / 2];
async function tap(page, selector) {
  const box = (await measure(page)).find((target) => target.selector === selector);
  await page.touchscreen.tap(...center(box));
}
// Taps − or + and answers the depth after it. A tap steps once; a touch held past the
// arrow's repeat delay (300 ms) steps on as a held finger does, in the same direction. The
// hold is what the page's own repeat timer sees: from the press's handler to the release's,
// on the page's clock. The events' time stamps say when the touches arrived, and a busy page
// handles the release later than that: the timer may already have stepped again by then.
async function tapStep(page, selector, delta) {
  const before = Number(await fieldText(page));
  await page.evaluate(() => {
    window.touchHeld = null;
    document.addEventListener('pointerdown', () => { window.touchDown = performance.now(); },
      { capture: true, once: true });
    document.addEventListener('pointerup', () => { window.touchHeld = performance.now() - window.touchDown; },
      { capture: true, once: true });
  });
  await tap(page, selector);
  await page.waitForFunction((from) => window.touchHeld !== null && document.getElementById('depth').value !== from,
    { timeout: 3000 }, String(before)).catch(() => {});
  await sleep(150);
  const held = await page.evaluate(() => window.touchHeld);
  const after = Number(await fieldText(page));
  const end = delta > 0 ? 5 : -5;
  if (held !== null && held < 300) {
    assert.equal(after, before === end ? end : before + delta, `a tap on ${selector} from ${before}`);
  } else {
    assert.ok(delta > 0 ? after > before : after < before, `a tap held ${held} ms on ${selector} from ${before}: ${after}`);
  }
  return after;
}

const checked = (page) => page.evaluate(() => ['svg', 'png'].map((id) => document.getElementById(id).checked));

for (const language of ['en-US', 'de-DE']) {
  describe(`a phone with touch, ${language}`, () => {
    let browser;
    before(async () => { browser = await launch(language); });
    after(async () => { await browser?.close(); });

    for (const phone of phones) {
      it(`${phone.name} (${phone.width} x ${phone.height}): targets for a finger, taps, the exporter's picture and files`, async () => {
        const page = await openAt(browser, server.origin,
          { width: phone.width, height: phone.height, scale, touch: true, fragment: '#depth=2' });
        assert.ok(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), 'the pointer is not coarse');

        const boxes = await measure(page);
        for (const box of boxes) {
          assert.ok(box.width >= 44 && box.height >= 44, `${box.selector} is ${box.width} x ${box.height}`);
          assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= phone.width &&
            box.y + box.height <= phone.height, `${box.selector} lies outside the viewport`);
          assert.deepEqual(box.missed, [], `taps at ${box.selector}'s corners land elsewhere`);
        }
        for (const [i, a] of boxes.entries()) {
          for (const b of boxes.slice(i + 1)) {
            const overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            assert.ok(!overlap, `${a.selector} and ${b.selector} overlap`);
          }
        }
        for (const [element, size] of await textSizes(page)) {
          assert.ok(size >= 12, `${element}'s text is ${size} CSS pixels`);
        }
        // The boxes themselves are large enough to see ticked, not only their captions' rows;
        // the arrows show what they do.
        for (const id of ['svg', 'png']) {
          const { width, height } = await page.$eval(`#${id}`, (box) => box.getBoundingClientRect().toJSON());
          assert.ok(width >= 20 && height >= 20, `the ${id} box is ${width} x ${height}`);
        }
        assert.deepEqual(await page.$$eval('#depth-down, #depth-up', (arrows) =>
          arrows.map((arrow) => `${arrow.id} ${arrow.textContent}`).sort()),
        ['depth-down \u2212', 'depth-up +']);

        // − and + step the depth both ways; the picture follows.
        let depth = await tapStep(page, '#depth-up', 1);
        for (let i = 0; i < 4; ++i) depth = await tapStep(page, '#depth-down', -1);
        assert.ok(depth < 2, `four taps on − left the depth at ${depth}`);
        const shown = await expectExporterPicture(page, depth, scale, { touch: true });

        // A tap on a box's caption ticks it and a second clears it; SVG starts ticked.
        assert.deepEqual(await checked(page), [true, false]);
        await tap(page, '#png-box');
        await page.waitForFunction(() => document.getElementById('png').checked);
        await tap(page, '#svg-box');
        await page.waitForFunction(() => !document.getElementById('svg').checked);
        assert.ok(await page.$eval('#save', (save) => !save.disabled), 'Save is disabled with PNG ticked');
        await tap(page, '#svg-box');
        await page.waitForFunction(() => document.getElementById('svg').checked);
        assert.deepEqual(await checked(page), [true, true]);

        // Save, tapped: the exporter's two files for this window in its touch layout.
        const downloads = await downloadsTo(browser, `downloads-${language}-${phone.name}`);
        await tap(page, '#save');
        for (let waited = 0; waited < 100 && finishedDownloads(downloads).length < 2; ++waited) await sleep(100);
        expectExporterFiles(downloads, { depth, width: shown.width, height: shown.height, scale, touch: true });
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  });
}
