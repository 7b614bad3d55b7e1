// The web page in headless Chromium, worked through the browser's real input (mouse,
// keyboard, viewport changes) over the DevTools protocol:
// - at scales 1, 1.25, 1.5 and 2 and several sizes, the screen's device pixels show the
//   exporter's image for the same inner size, scale and depth, one to one;
// - a save's two downloads are the exporter's files, byte for byte, and the status line
//   says so, in English and for a German browser in German;
// - #depth=N opens at depth N, the address follows the depth without new history entries,
//   and a fragment that is no depth opens at 0;
// - every control has its accessible name, the picture says what it shows, the status
//   line is announced;
// - nothing is written outside the build and the test's own folder.
//
//   node --test tests/web/page_test.mjs   (QUILLANE_WEB: build/web, QUILLANE_EXPORT: the
//   native quillane-export, QUILLANE_WEB_TEST_DIR: a folder of the test's own)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

const site = path.resolve(process.env.QUILLANE_WEB ?? 'build/web');
const exporter = path.resolve(process.env.QUILLANE_EXPORT ?? 'build/release/tools/quillane-export');
const work = path.resolve(process.env.QUILLANE_WEB_TEST_DIR ?? 'build/web-test/run');
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
let folders = 0;
const newFolder = (name) => {
  const folder = path.join(work, `${++folders}-${name}`);
  fs.mkdirSync(folder, { recursive: true });
  return folder;
};

// --- A static server for build/web on 127.0.0.1 --------------------------------------------
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.ico': 'image/x-icon', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
let server, origin;
const requested = [];

// --- The browser ------------------------------------------------------------------------------
// Its profile, its home and its temporary files in the test's folder; no background
// connections (the machine has no network but its package archives).
// A save downloads two files; the browser asks a user once whether a site may download
// several, and the profile answers as a user who allowed it.
async function launch(language) {
  const home = newFolder(`chromium-${language}`);
  const profile = path.join(home, 'profile');
  fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
  fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({
    profile: { default_content_setting_values: { automatic_downloads: 1 } },
  }));
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    env: { ...process.env, HOME: home, TMPDIR: home, LANGUAGE: language, LANG: 'C.UTF-8' },
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic',
      `--lang=${language}`, `--accept-lang=${language}`],
  });
}

// Opens the page at this viewport (CSS pixels and device pixels per CSS pixel) and waits
// for its first picture.
async function open(browser, { width = 300, height = 380, scale = 1, fragment = '' } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.errors = errors;
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  await page.goto(`${origin}/${fragment}`, { waitUntil: 'load' });
  await page.waitForFunction(() => {
    const canvas = document.getElementById('picture');
    return canvas && canvas.width > 0 && document.getElementById('depth') &&
      document.getElementById('status')?.textContent.length > 0;
  }, { timeout: 10000 });
  return page;
}

// The picture's place in the canvas's device pixels: the canvas is clear but for it.
async function pictureRect(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const { width, height } = canvas;
    const alpha = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    let left = width, top = height, right = -1, bottom = -1;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        if (alpha[(y * width + x) * 4 + 3] === 0) continue;
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
    }
    return { canvas: [width, height], x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
  });
}

function exportFiles(args, folder) {
  execFileSync(exporter, [...args, '--out', folder], { env: { ...process.env, LANG: 'C.UTF-8' } });
  return fs.readdirSync(folder).sort();
}

// Waits until the screen shows exactly the exporter's image for this inner size, scale and
// depth, one image pixel to one device pixel, and answers what it compared; fails with the
// number of differing pixels when it does not within a few seconds.
async function expectExporterPicture(page, depth, scale) {
  let last = '';
  for (let attempt = 0; attempt < 20; ++attempt) {
    const rect = await pictureRect(page);
    const [width, height] = rect.canvas;
    const folder = newFolder(`expected-${depth}-${width}x${height}`);
    const [file] = exportFiles(['--depth', String(depth), '--client', `${width}x${height}`,
      '--dpi', String(Math.round(96 * scale)), '--png'], folder);
    const expected = decodePng(fs.readFileSync(path.join(folder, file)));
    const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
    if (shot.width !== width || shot.height !== height) {
      last = `the screenshot is ${shot.width}x${shot.height} device pixels, the canvas ${width}x${height}`;
    } else if (rect.width !== expected.width || rect.height !== expected.height) {
      last = `the picture is ${rect.width}x${rect.height}, the exporter's ${expected.width}x${expected.height}`;
    } else {
      let differing = 0;
      for (let y = 0; y < expected.height; ++y) {
        for (let x = 0; x < expected.width; ++x) {
          const a = expected.pixel(x, y), b = shot.pixel(rect.x + x, rect.y + y);
          if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) ++differing;
        }
      }
      if (differing === 0) return { width, height, side: expected.width, file };
      last = `${differing} of the picture's ${expected.width * expected.height} pixels differ ` +
        `from the exporter's ${file}`;
    }
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
  assert.fail(`depth ${depth} at scale ${scale}: ${last}`);
}

const fieldText = (page) => page.$eval('#depth', (field) => field.value);
const statusText = (page) => page.$eval('#status', (status) => status.textContent);
// Ticks both format boxes by the mouse, as a user who wants both files.
async function checkBothFormats(page) {
  for (const box of ['#svg', '#png']) {
    if (!(await page.$eval(box, (input) => input.checked))) await page.click(box);
    assert.ok(await page.$eval(box, (input) => input.checked), `${box} stays unticked`);
  }
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run scripts/web`);
  assert.ok(fs.existsSync(exporter), `no exporter at ${exporter}`);
  server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requested.push(name);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
});

after(() => server?.close());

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
    for (const { scale, width, height } of cases) {
      const page = await open(browser, { width, height, scale });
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

  it('downloads the exporter files on Save and says so in the status line', async () => {
    for (const scale of [1, 1.5]) {
      const page = await open(browser, { width: 432, height: 502, scale });
      const downloads = newFolder(`downloads-${scale}`);
      const session = await browser.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.focus('#depth');
      for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowUp');
      const shown = await expectExporterPicture(page, 3, scale);
      await checkBothFormats(page);
      await page.click('#save');
      const expected = exportFiles(['--depth', '3', '--client', `${shown.width}x${shown.height}`,
        '--dpi', String(Math.round(96 * scale))], newFolder('expected-save'));
      const expectedFolder = path.join(work, `${folders}-expected-save`);
      const seen = new Set();
      for (let waited = 0; waited < 100; ++waited) {
        seen.add(await statusText(page));
        const done = fs.readdirSync(downloads).filter((name) => !name.endsWith('.crdownload'));
        if (done.length === 2 && [...seen].some((text) => text.includes('.png'))) break;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.deepEqual(fs.readdirSync(downloads).sort(), expected);
      for (const name of expected) {
        assert.ok(fs.readFileSync(path.join(downloads, name)).equals(
          fs.readFileSync(path.join(expectedFolder, name))), `${name} differs from the exporter's`);
      }
      // The status line named each file as saved, the SVG file first.
      const messages = [...seen];
      const svg = messages.findIndex((text) => text.includes(`${expected[1]}' saved.`));
      const png = messages.findIndex((text) => text.includes(`${expected[0]}' saved.`));
      assert.ok(svg >= 0 && png > svg, `status lines seen: ${JSON.stringify(messages)}`);
      await session.detach();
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
    assert.ok(named('image', 'Koch snowflake, depth 3') ?? named('img', 'Koch snowflake, depth 3'),
      `pictures: ${JSON.stringify(nodes.filter((n) => n.role === 'img' || n.role === 'image'))}`);
    assert.ok(nodes.some((node) => node.role === 'status'), 'no status region');
    assert.equal(await page.$eval('#status', (s) => s.getAttribute('aria-live')), 'polite');
    // The picture's name follows the depth.
    await page.focus('#depth');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() =>
      document.getElementById('picture').getAttribute('aria-label') === 'Koch snowflake, depth 2');
    await page.close();
  });
});

describe('the page for a German browser', () => {
  let browser;
  before(async () => { browser = await launch('de-DE'); });
  after(async () => { await browser?.close(); });

  it('speaks German and saves the same files', async () => {
    const page = await open(browser, { scale: 1.25, fragment: '#depth=-2' });
    assert.equal(await page.$eval('#save', (b) => b.textContent.trim()), 'Speichern');
    assert.match(await page.$eval('#label', (l) => l.textContent), /^Iterationen\n?\(-5 bis \+5\):$/);
    const downloads = newFolder('downloads-de');
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const shown = await expectExporterPicture(page, -2, 1.25);
    await checkBothFormats(page);
    await page.click('#save');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('gespeichert'));
    const expectedFolder = newFolder('expected-de');
    const expected = exportFiles(['--depth', '-2', '--client', `${shown.width}x${shown.height}`,
      '--dpi', '120'], expectedFolder);
    for (let waited = 0; waited < 100; ++waited) {
      if (fs.readdirSync(downloads).filter((n) => !n.endsWith('.crdownload')).length === 2) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.deepEqual(fs.readdirSync(downloads).sort(), expected);
    for (const name of expected) {
      assert.ok(fs.readFileSync(path.join(downloads, name)).equals(
        fs.readFileSync(path.join(expectedFolder, name))), `${name} differs from the exporter's`);
    }
    await session.detach();
    await page.close();
  });
});

describe('the page needs nothing but build/web', () => {
  it('asked the server for its own files only', () => {
    const files = new Set(fs.readdirSync(site).map((name) => `/${name}`));
    const foreign = requested.filter((name) => name !== '/' && !files.has(name));
    assert.deepEqual(foreign, []);
  });
});
