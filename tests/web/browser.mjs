// What the page's tests share: a static server for a page folder, Chromium launched with
// its profile in the test's folder, a page opened at a viewport, the picture on the
// screen compared with the exporter's, and a save's downloads compared with its files.
//
// Environment: QUILLANE_WEB (build/web), QUILLANE_EXPORT (the native quillane-export),
// QUILLANE_WEB_TEST_DIR (a folder of the tests' own), CHROMIUM (/usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

export const site = path.resolve(process.env.QUILLANE_WEB ?? 'build/web');
export const exporter = path.resolve(process.env.QUILLANE_EXPORT ?? 'build/release/tools/quillane-export');
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

// Each test file has a folder of its own under the tests' folder, emptied when it starts.
// (The benchmark and the screenshots, which compare with no exporter, say so.)
let work = null;
let folders = 0;
export function useWorkFolder(name, { page = site, withExporter = true } = {}) {
  work = path.resolve(process.env.QUILLANE_WEB_TEST_DIR ?? 'build/web-test/run', name);
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  assert.ok(fs.existsSync(path.join(page, 'index.html')), `no page in ${page}: run scripts/web`);
  if (withExporter) assert.ok(fs.existsSync(exporter), `no exporter at ${exporter}`);
}
export function newFolder(name) {
  const folder = path.join(work, `${++folders}-${name}`);
  fs.mkdirSync(folder, { recursive: true });
  return folder;
}
// A new folder with a copy of the page, but for the files of `without`, and with the
// contents of `files` ({name: contents}) in place of the page's own.
export function copyOfSite(name, { without = [], files = {} } = {}) {
  const folder = newFolder(name);
  for (const file of fs.readdirSync(site)) {
    if (!without.includes(file)) fs.copyFileSync(path.join(site, file), path.join(folder, file));
  }
  for (const [file, contents] of Object.entries(files)) fs.writeFileSync(path.join(folder, file), contents);
  return folder;
}
// How long each save message stays in the status line, read where the program keeps it.
export const statusMilliseconds = Number(/kStatusMilliseconds = (\d+);/.exec(
  fs.readFileSync(new URL('../../app/save_command.h', import.meta.url), 'utf8'))[1]);

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- A static server on 127.0.0.1 -------------------------------------------------------------
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.ico': 'image/x-icon', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
// A file's bytes gzip-compressed, kept while the file stays as it is.
const compressed = new Map();
function gzipped(file, bytes) {
  const { mtimeMs, size } = fs.statSync(file);
  const key = `${file} ${mtimeMs} ${size}`;
  if (!compressed.has(key)) compressed.set(key, zlib.gzipSync(bytes, { level: 9 }));
  return compressed.get(key);
}
// Serves `folder` (which `server.folder = ...` may change later, as a new release put on
// the same server) and records each path asked for in `requested`; with `cacheFor`, each
// file may be kept that many seconds in the browser's HTTP cache. As a host should, it
// names each file's type (the WebAssembly's application/wasm, which lets the browser
// compile it while it arrives) and sends it gzip-compressed to a browser that accepts it.
// `end()` stops it and cuts its connections, as a server that is gone.
const servers = new Set();
export async function serve(folder, { cacheFor } = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    server.requested.push(name);
    const root = server.folder;
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    if (gzip) body = gzipped(file, body);
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Vary': 'Accept-Encoding',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
      ...(cacheFor ? { 'Cache-Control': `max-age=${cacheFor}` } : {}),
    });
    response.end(body);
  });
  server.folder = path.resolve(folder);
  server.requested = [];
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  server.end = () => new Promise((resolve) => {
    servers.delete(server);
    server.close(resolve);
    server.closeAllConnections();
  });
  servers.add(server);
  return server;
}

// Ends the servers still running (a test that failed half way left its own): each test file
// calls it after its tests, as one server left open keeps node from ending.
export const endServers = () => Promise.all([...servers].map((server) => server.end()));

// --- The browser ------------------------------------------------------------------------------
// Its profile, its home and its temporary files in the test's folder; no background
// connections (the machine has no network but its package archives).
// A save downloads two files; the browser asks a user once whether a site may download
// several, and the profile answers as a user who allowed it.
export async function launch(language) {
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

// Resolves once the program has drawn its window: the canvas has its size, the field and
// the status line are there.
export async function waitForWindow(page) {
  await page.waitForFunction(() => {
    const canvas = document.getElementById('picture');
    return canvas && canvas.width > 0 && document.getElementById('depth') &&
      document.getElementById('status')?.textContent.length > 0;
  }, { timeout: 10000 });
}

// Opens the page of `origin` at this viewport (CSS pixels and device pixels per CSS pixel)
// and waits for its first picture; with `touch`, as a phone with a touch screen (its
// primary pointer coarse). The page's errors and console errors gather in `page.errors`.
export async function open(browser, origin,
  { width = 300, height = 380, scale = 1, fragment = '', touch = false } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.errors = errors;
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch });
  await page.goto(`${origin}/${fragment}`, { waitUntil: 'load' });
  await waitForWindow(page);
  return page;
}

// The inner area's size and the picture's place in it, in device pixels: the canvas lies at
// the window's corner and is clear but for the picture.
export async function pictureRect(page) {
  return page.evaluate(() => {
    const inner = document.getElementById('window').getBoundingClientRect();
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
    return {
      inner: [Math.round(inner.width * devicePixelRatio), Math.round(inner.height * devicePixelRatio)],
      canvas: [width, height], x: left, y: top, width: right - left + 1, height: bottom - top + 1,
    };
  });
}

export function exportFiles(args, folder) {
  execFileSync(exporter, [...args, '--out', folder], { env: { ...process.env, LANG: 'C.UTF-8' } });
  return fs.readdirSync(folder).sort();
}

// The exporter's options for a window's layout: the touch layout's where the page was
// opened as a phone's.
const layoutArgs = (touch) => (touch ? ['--touch'] : []);

// Waits until the screen shows exactly the exporter's image for this inner size, scale,
// layout and depth, one image pixel to one device pixel, and answers what it compared;
// fails with the number of differing pixels when it does not within a few seconds.
export async function expectExporterPicture(page, depth, scale, { touch = false } = {}) {
  let last = '';
  for (let attempt = 0; attempt < 20; ++attempt) {
    const rect = await pictureRect(page);
    const [width, height] = rect.inner;
    const folder = newFolder(`expected-${depth}-${width}x${height}`);
    const [file] = exportFiles(['--depth', String(depth), '--client', `${width}x${height}`,
      '--dpi', String(Math.round(96 * scale)), ...layoutArgs(touch), '--png'], folder);
    const expected = decodePng(fs.readFileSync(path.join(folder, file)));
    const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
    if (shot.width !== width || shot.height !== height) {
      last = `the screenshot is ${shot.width}x${shot.height} device pixels, the window ${width}x${height}`;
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
      if (differing === 0) {
        // The canvas reaches no further than a few pixels past the picture where the window
        // goes on: a canvas of the whole window costs every frame of a new picture dearly.
        for (const axis of [0, 1]) {
          const end = axis ? rect.y + rect.height : rect.x + rect.width;
          if (rect.inner[axis] - end >= 8 * scale) {
            assert.ok(rect.canvas[axis] < end + 8 * scale,
              `the canvas is ${rect.canvas.join('x')} for a picture ending at ${end} in ${rect.inner.join('x')}`);
          }
        }
        return { width, height, side: expected.width, file };
      }
      last = `${differing} of the picture's ${expected.width * expected.height} pixels differ ` +
        `from the exporter's ${file}`;
    }
    await sleep(150);
  }
  assert.fail(`depth ${depth} at scale ${scale}: ${last}`);
}

// The browser's downloads go to a new folder, which this answers (for as long as the
// browser runs or until the next call).
export async function downloadsTo(browser, name) {
  const downloads = newFolder(name);
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  return downloads;
}
// The finished downloads in the folder, by name.
export const finishedDownloads = (folder) =>
  fs.readdirSync(folder).filter((name) => !name.endsWith('.crdownload')).sort();

// Asserts that the folder holds exactly the exporter's files for this window and layout, byte
// for byte.
export function expectExporterFiles(downloads, { depth, width, height, scale, touch = false }) {
  const expectedFolder = newFolder('expected-save');
  const expected = exportFiles(['--depth', String(depth), '--client', `${width}x${height}`,
    '--dpi', String(Math.round(96 * scale)), ...layoutArgs(touch)], expectedFolder);
  assert.deepEqual(finishedDownloads(downloads), expected);
  for (const name of expected) {
    assert.ok(fs.readFileSync(path.join(downloads, name)).equals(
      fs.readFileSync(path.join(expectedFolder, name))), `${name} differs from the exporter's`);
  }
  return expected;
}

export const fieldText = (page) => page.$eval('#depth', (field) => field.value);
export const statusText = (page) => page.$eval('#status', (status) => status.textContent);
// Ticks both format boxes by the mouse, as a user who wants both files.
export async function checkBothFormats(page) {
  for (const box of ['#svg', '#png']) {
    if (!(await page.$eval(box, (input) => input.checked))) await page.click(box);
    assert.ok(await page.$eval(box, (input) => input.checked), `${box} stays unticked`);
  }
}
