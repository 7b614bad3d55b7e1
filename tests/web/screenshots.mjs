// Screenshots of the page once its program has drawn, for comparing two builds of it pixel
// for pixel (a change that must leave the page as it looks): at the ratios 1, 1.25, 1.5 and
// 2, in English and German, at the opening window's 300 × 380 CSS pixels and at 640 × 520,
// at depth 3. Run by hand, from build/web-test (tests/web/run.sh copies it there):
//
//   node screenshots.mjs take WEB_DIR OUT_DIR      (the screenshots as PNG files)
//   node screenshots.mjs compare DIR_A DIR_B       (exits 1 when a pair differs)
import fs from 'node:fs';
import path from 'node:path';
import { launch, open, serve, useWorkFolder } from './browser.mjs';
import { decodePng } from './png.mjs';

const [command, first, second] = process.argv.slice(2);
if (command === 'take') {
  useWorkFolder('screenshots', { page: first, withExporter: false });
  fs.mkdirSync(second, { recursive: true });
  const server = await serve(first);
  for (const language of ['en-US', 'de-DE']) {
    const browser = await launch(language);
    for (const scale of [1, 1.25, 1.5, 2]) {
      for (const [width, height] of [[300, 380], [640, 520]]) {
        const page = await open(browser, server.origin, { width, height, scale, fragment: '#depth=3' });
        // Two frames more: whatever the program drew last is on the screen.
        await page.evaluate(() => new Promise((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const name = `${language}-${scale}-${width}x${height}.png`;
        fs.writeFileSync(path.join(second, name), await page.screenshot({ type: 'png' }));
        if (page.errors.length) console.log(`${name}: ${page.errors.join('; ')}`);
        await page.close();
      }
    }
    await browser.close();
  }
  await server.end();
  console.log(`screenshots in ${second}`);
} else if (command === 'compare') {
  let differing = 0;
  for (const name of fs.readdirSync(first).filter((file) => file.endsWith('.png')).sort()) {
    const a = decodePng(fs.readFileSync(path.join(first, name)));
    const b = decodePng(fs.readFileSync(path.join(second, name)));
    let pixels = 0;
    if (a.width !== b.width || a.height !== b.height) {
      pixels = -1;
    } else {
      for (let y = 0; y < a.height; ++y) {
        for (let x = 0; x < a.width; ++x) {
          const p = a.pixel(x, y), q = b.pixel(x, y);
          if (p[0] !== q[0] || p[1] !== q[1] || p[2] !== q[2]) ++pixels;
        }
      }
    }
    if (pixels) ++differing;
    console.log(`${name}: ${pixels < 0 ? 'sizes differ' : pixels ? `${pixels} pixels differ` : 'identical'}`);
  }
  process.exit(differing ? 1 : 0);
} else {
  console.error('usage: screenshots.mjs take WEB_DIR OUT_DIR | compare DIR_A DIR_B');
  process.exit(2);
}
