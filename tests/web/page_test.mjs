// The web page in headless Chromium, worked through the browser's real input (mouse,
// keyboard, viewport changes) over the DevTools protocol:
// - at scales 1, 1.25, 1.5 and 2 and several sizes, the screen's device pixels show the
//   exporter's image for the same inner size, scale and depth, one to one;
// - a save's two downloads are the exporter's files, byte for byte, and the status line
//   says so, in English and for a German browser in German;
// - #depth=N opens at depth N, the address follows the depth without new history entries,
//   and a fragment that is no depth opens at 0;
// - the texts grow with the scale as the controls do;
// - an arrow held down steps again and again; pressed by the keyboard or by an assistive
//   technology (a click with no pointer), it steps once;
// - every control has its accessible name, the field tells its depth (aria-valuenow), the
//   page its language, the picture says what it shows, the status line is announced;
// - before its program runs the page shows the window's frame and the status line's first
//   words, the program's own; without its WebAssembly, or with one that is no gzip or cut
//   short, it says so there; a browser without Uint8Array.fromBase64 takes the module all
//   the same;
// - nothing is written outside the build and the test's own folder.
//
//   node --test tests/web/page_test.mjs   (QUILLANE_WEB: build/web, QUILLANE_EXPORT: the
//   native quillane-export, QUILLANE_WEB_TEST_DIR: a folder of the test's own)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  checkBothFormats, copyOfSite, downloadsTo, endServers, expectExporterFiles,
  expectExporterPicture, fieldText, finishedDownloads, launch, open as openAt, serve, site, sleep,
  statusMilliseconds, statusText, useWorkFolder,
} from './browser.mjs';

let server;
const open = (browser, options) => openAt(browser, server.origin, options);

before(async () => {
  useWorkFolder('page');
  server = await serve(site);
});

after(endServers);

describe('the page in English', () => {
  let browser;
  before(async () => { browser = await launch('en-US'); });
  after(async () => { await browser?.close(); });

  it('shows the exporter picture pixel for pixel at every scale and size', async () => {
    // A real screen has whole device pixels; the protocol's emulated scale gives a
    // viewport of whole CSS pixels, so the sizes are those whose device sizes are whole
    // (at 1.25 multiples of 4, at 1.5 of 2), as a real screen's would be.
    const cases = [
      { scale: 1, width: 300, height: 380 }, { scale: 1, width: 641, height: 517 },
      { scale: 1.25, width: 300, height: 380 }, { scale: 1.25, width: 532, height: 612 },
      { scale: 1.5, width: 418, height: 390 }, { scale: 2, width: 361, height: 451 },
    ];
    // The texts grow with the controls: the status line's and Save's caption's font, in
    // device pixels, is the one at scale 1 times the scale.
    const fontSizes = (page) => page.evaluate(() => ['#status', '#save .caption'].map((selector) =>
      parseFloat(getComputedStyle(document.querySelector(selector)).fontSize) * devicePixelRatio));
    let atOne;
    for (const { scale, width, height } of cases) {
      const page = await open(browser, { width, height, scale });
      const sizes = await fontSizes(page);
      atOne ??= sizes;
      assert.deepEqual(sizes.map((size) => Math.round(size * 100) / 100),
        atOne.map((size) => Math.round(size * scale * 100) / 100),
        `the texts' device pixels at scale ${scale} (status line, Save)`);
      await expectExporterPicture(page, 0, scale);
      // The keyboard steps the depth; the picture follows.
      await page.focus('#depth');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('ArrowUp');
      await expectExporterPicture(page, 2, scale);
      // A smaller and a larger viewport: the same queued size change as a window's.
      await page.setViewport({ width: width + 96, height: height + 40, deviceScaleFactor: scale });
      await expectExporterPicture(page, 2, scale);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it('keeps the smallest window in a smaller viewport, which then scrolls', async () => {
    const page = await open(browser, { width: 200, height: 120, fragment: '#depth=1' });
    const extent = await page.evaluate(() =>
      [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
    assert.ok(extent[0] >= 300 && extent[1] >= 180, `the page scrolls over ${extent.join(' x ')}`);
    // Save, at the window's far corner, scrolled to, is there to be pressed.
    assert.ok(await page.$eval('#save', (save) => {
      save.scrollIntoView({ block: 'end', inline: 'end' });
      const box = save.getBoundingClientRect();
      return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)?.closest('#save') === save;
    }), 'Save cannot be reached');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('takes typed text by the field rule and steps from the depth in force', async () => {
    const page = await open(browser, { scale: 1.25 });
    // A lone "-" is no depth and goes back to the depth in force, so a user types the
    // digits first and then the sign before them.
    await page.click('#depth', { clickCount: 3 });
    await page.keyboard.type('4');
    await page.keyboard.press('Home');
    await page.keyboard.type('-');
    await page.waitForFunction(() => document.getElementById('depth').value === '-4');
    await expectExporterPicture(page, -4, 1.25);
    // Text that is no depth goes back to the depth in force.
    for (const typed of ['7', 'x', '+3']) {
      await page.click('#depth', { clickCount: 3 });
      await page.keyboard.type(typed);
      await page.waitForFunction(() => document.getElementById('depth').value === '-4');
      await expectExporterPicture(page, -4, 1.25);
    }
    // An emptied field stays empty; the up arrow, clicked, steps from -4.
    await page.click('#depth', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    assert.equal(await fieldText(page), '');
    await page.click('#depth-up');
    await page.waitForFunction(() => document.getElementById('depth').value === '-3');
    await expectExporterPicture(page, -3, 1.25);
    // The range's ends hold.
    for (let i = 0; i < 4; ++i) await page.click('#depth-down');
    await page.waitForFunction(() => document.getElementById('depth').value === '-5');
    await expectExporterPicture(page, -5, 1.25);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('steps by an arrow held, pressed by the keyboard or by an assistive technology, and tells a screen reader the depth', async () => {
    const page = await open(browser, { scale: 1.25 });
    const depthRead = () => page.$eval('#depth', (field) =>
      [field.value, field.getAttribute('aria-valuenow'), field.getAttribute('aria-valuemin'),
        field.getAttribute('aria-valuemax')].join(' '));
    assert.equal(await depthRead(), '0 0 -5 5');
    // Held down, the up arrow steps again and again up to the top; released, it stops.
    const box = await (await page.$('#depth-up')).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    const held = await page.waitForFunction(() => document.getElementById('depth').value === '5',
      { timeout: 5000 }).then(() => '', async () => `held for 5 s, the field shows ${await fieldText(page)}`);
    await page.mouse.up();
    assert.equal(held, '');
    await page.focus('#depth');
    await page.keyboard.press('ArrowDown');
    await sleep(500);
    assert.equal(await depthRead(), '4 4 -5 5', 'the arrow steps on once released');
    // The keyboard on the arrow itself (Enter, Space), and a screen reader's press of it:
    // clicks with no pointer before them.
    await page.$eval('#depth-down', (arrow) => arrow.focus());
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('depth').value === '3', { timeout: 2000 })
      .catch(async () => assert.fail(`Enter on the down arrow: ${await depthRead()}`));
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.getElementById('depth').value === '2', { timeout: 2000 })
      .catch(async () => assert.fail(`Space on the down arrow: ${await depthRead()}`));
    await page.$eval('#depth-up', (arrow) => arrow.click());
    await page.waitForFunction(() => document.getElementById('depth').value === '3', { timeout: 2000 })
      .catch(async () => assert.fail(`an assistive technology's press of the up arrow: ${await depthRead()}`));
    assert.equal(await depthRead(), '3 3 -5 5');
    await expectExporterPicture(page, 3, 1.25);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('downloads the exporter files on Save and says so in the status line', async () => {
    for (const scale of [1, 1.5]) {
      const page = await open(browser, { width: 432, height: 502, scale });
      const downloads = await downloadsTo(browser, `downloads-${scale}`);
      await page.focus('#depth');
      for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowUp');
      const shown = await expectExporterPicture(page, 3, scale);
      await checkBothFormats(page);
      await page.click('#save');
      const seen = new Set();
      // The two messages' time and as much again to spare.
      for (let waited = 0; waited * 100 < 5 * statusMilliseconds; ++waited) {
        seen.add(await statusText(page));
        if (finishedDownloads(downloads).length === 2 &&
          [...seen].some((text) => text.includes('.png'))) break;
        await sleep(100);
      }
      const expected = expectExporterFiles(downloads,
        { depth: 3, width: shown.width, height: shown.height, scale });
      // The status line named each file as saved, the SVG file first.
      const messages = [...seen];
      const svg = messages.findIndex((text) => text.includes(`${expected[1]}' saved.`));
      const png = messages.findIndex((text) => text.includes(`${expected[0]}' saved.`));
      assert.ok(svg >= 0 && png > svg, `status lines seen: ${JSON.stringify(messages)}`);
      await page.close();
    }
  });

  it('opens at the depth of its address and keeps the address at the depth', async () => {
    const cases = [['#depth=3', 3], ['#depth=-5', -5], ['#depth=9', 0], ['#depth=abc', 0],
      ['#depth=', 0], ['#something', 0]];
    for (const [fragment, depth] of cases) {
      const page = await open(browser, { fragment });
      assert.equal(await fieldText(page), String(depth), fragment);
      await expectExporterPicture(page, depth, 1);
      assert.deepEqual(page.errors, [], fragment);
      await page.close();
    }
    const page = await open(browser, { fragment: '#depth=1' });
    const entries = await page.evaluate(() => history.length);
    await page.focus('#depth');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => location.hash === '#depth=3');
    assert.equal(await page.evaluate(() => history.length), entries);
    await page.close();
  });

  it('names every control for a screen reader and announces the status line', async () => {
    const page = await open(browser, { fragment: '#depth=3' });
    // Read in English, with the field's value as the depth.
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await page.$eval('#depth', (field) => field.getAttribute('aria-valuenow')), '3');
    const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
    const nodes = [];
    const walk = (node) => { nodes.push(node); (node.children ?? []).forEach(walk); };
    walk(snapshot);
    const named = (role, name) => nodes.find((node) => node.role === role && node.name === name);
    assert.ok(named('spinbutton', 'Iterations (-5 to +5):') ?? named('spinbutton', 'Iterations\n(-5 to +5):'),
      `no spin button named by the label: ${JSON.stringify(nodes.filter((n) => n.role === 'spinbutton'))}`);
    assert.ok(named('checkbox', 'SVG file'));
    assert.ok(named('checkbox', 'PNG file'));
    assert.ok(named('button', 'Save'));
    // The arrows by what each does.
    assert.deepEqual(await page.$$eval('#depth-up, #depth-down', (arrows) =>
      arrows.map((arrow) => `${arrow.id}: ${arrow.getAttribute('aria-label')}`).sort()),
    ['depth-down: Decrease', 'depth-up: Increase']);
    assert.ok(named('image', 'Koch snowflake, depth 3') ?? named('img', 'Koch snowflake, depth 3'),
      `pictures: ${JSON.stringify(nodes.filter((n) => n.role === 'img' || n.role === 'image'))}`);
    assert.ok(nodes.some((node) => node.role === 'status'), 'no status region');
    assert.equal(await page.$eval('#status', (s) => s.getAttribute('aria-live')), 'polite');
    // The picture's name and the field's value follow the depth, by the keyboard and typed.
    await page.focus('#depth');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() =>
      document.getElementById('picture').getAttribute('aria-label') === 'Koch snowflake, depth 2');
    assert.equal(await page.$eval('#depth', (field) => field.getAttribute('aria-valuenow')), '2');
    await page.click('#depth', { clickCount: 3 });
    await page.keyboard.type('4');
    await page.waitForFunction(() =>
      document.getElementById('picture').getAttribute('aria-label') === 'Koch snowflake, depth 4');
    assert.equal(await page.$eval('#depth', (field) => field.getAttribute('aria-valuenow')), '4');
    await page.close();
  });
});

describe('the page for a German browser', () => {
  let browser;
  before(async () => { browser = await launch('de-DE'); });
  after(async () => { await browser?.close(); });

  it('speaks German and saves the same files', async () => {
    const page = await open(browser, { scale: 1.25, fragment: '#depth=-2' });
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de', 'read with an English voice');
    assert.equal(await page.$eval('#save', (b) => b.textContent.trim()), 'Speichern');
    assert.match(await page.$eval('#label', (l) => l.textContent), /^Iterationen\n?\(-5 bis \+5\):$/);
    const downloads = await downloadsTo(browser, 'downloads-de');
    const shown = await expectExporterPicture(page, -2, 1.25);
    await checkBothFormats(page);
    await page.click('#save');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('gespeichert'));
    for (let waited = 0; waited < 100 && finishedDownloads(downloads).length < 2; ++waited) await sleep(100);
    expectExporterFiles(downloads, { depth: -2, width: shown.width, height: shown.height, scale: 1.25 });
    await page.close();
  });
});

describe('the page before its program runs', () => {
  let browser;
  before(async () => { browser = await launch('en-US'); });
  after(async () => { await browser?.close(); });

  it('paints the frame and the status line\'s first words, and says so when its WebAssembly is missing', async () => {
    // The page's folder without the file that carries the module: the program never runs.
    const folder = copyOfSite('no-module', { without: ['quillane-wasm.js'] });
    const broken = await serve(folder);
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.setViewport({ width: 300, height: 380, deviceScaleFactor: 1 });
    await page.goto(broken.origin, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('quillane-wasm.js'));
    assert.match(await statusText(page), /quillane-wasm\.js could not be loaded/);
    assert.deepEqual(errors, [], 'no uncaught error');
    assert.equal(await page.$('#depth'), null);
    const painted = await page.evaluate(() =>
      performance.getEntriesByName('first-contentful-paint').length);
    assert.equal(painted, 1, 'nothing was painted');
    await page.close();
    await broken.end();

    // The words it shows while loading are those the program's status line begins with,
    // in the same place: nothing moves when the program takes over.
    const loading = await browser.newPage();
    await loading.setViewport({ width: 300, height: 380, deviceScaleFactor: 1 });
    await loading.setRequestInterception(true);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    loading.on('request', async (request) => {
      if (request.url().endsWith('/quillane-wasm.js')) await held;
      request.continue();
    });
    // Not to the load event, which waits for the module's script.
    await loading.goto(server.origin, { waitUntil: 'domcontentloaded' });
    await loading.waitForFunction(() => document.getElementById('status'));
    const frame = () => loading.$eval('#status', (status) => {
      const box = status.getBoundingClientRect();
      return { text: status.textContent, box: [box.x, box.y, box.width, box.height] };
    });
    const before = await frame();
    assert.equal(await loading.$('#depth'), null, 'the program ran without its module');
    release();
    await loading.waitForFunction(() => document.getElementById('depth'));
    const after = await frame();
    assert.ok(before.text.trim().length > 0 && after.text.startsWith(before.text),
      `loading: ${JSON.stringify(before.text)}, running: ${JSON.stringify(after.text)}`);
    assert.deepEqual(after.box, before.box);
    await loading.close();
  });

  it('takes its module by either way of decoding it, and says so when the module is no gzip', async () => {
    // A browser without Uint8Array.fromBase64 decodes through a data: address; a module
    // whose bytes are no gzip, or whose gzip ends too soon, stops in the inflating, a
    // piece at a time, and is said.
    const module = fs.readFileSync(path.join(site, 'quillane-wasm.js'), 'latin1');
    const gzipped = Buffer.from(module.match(/quillaneWasm\("([^"]*)"\)/)[1], 'base64');
    const servers = {};
    for (const [name, bytes] of [['no-gzip', Buffer.alloc(40000, 'not a module ')],
      ['cut-short', gzipped.subarray(0, gzipped.length >> 1)]]) {
      servers[name] = await serve(copyOfSite(`module-${name}`,
        { files: { 'quillane-wasm.js': `quillaneWasm("${bytes.toString('base64')}");\n` } }));
    }
    const cases = [
      { name: 'no fromBase64', origin: server.origin, withoutDecoder: true, works: true },
      { name: 'no gzip', origin: servers['no-gzip'].origin, withoutDecoder: false, works: false },
      { name: 'no gzip, no fromBase64', origin: servers['no-gzip'].origin, withoutDecoder: true, works: false },
      { name: 'gzip cut short', origin: servers['cut-short'].origin, withoutDecoder: false, works: false },
    ];
    for (const { name, origin, withoutDecoder, works } of cases) {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      if (withoutDecoder) await page.evaluateOnNewDocument(() => { delete Uint8Array.fromBase64; });
      await page.setViewport({ width: 300, height: 380, deviceScaleFactor: 1 });
      await page.goto(`${origin}/#depth=1`, { waitUntil: 'load' });
      if (works) {
        await page.waitForFunction(() => document.getElementById('depth'), { timeout: 10000 });
        await expectExporterPicture(page, 1, 1);
      } else {
        await page.waitForFunction(() =>
          /quillane-wasm\.js holds no gzip-compressed module/.test(document.getElementById('status').textContent),
          { timeout: 10000 }).catch(() => assert.fail(`${name}: nothing said`));
        assert.equal(await page.$('#depth'), null, name);
      }
      assert.deepEqual(errors, [], `${name}: no uncaught error`);
      await page.close();
    }
    for (const broken of Object.values(servers)) await broken.end();
  });
});

describe('the page needs nothing but build/web', () => {
  it('asked the server for its own files only', () => {
    const files = new Set(fs.readdirSync(site).map((name) => `/${name}`));
    const foreign = server.requested.filter((name) => name !== '/' && !files.has(name));
    assert.deepEqual(foreign, []);
  });
});
