// Writes quillane-wasm.js, the script that carries the program's WebAssembly for the page:
// the module gzip-compressed, as base64, handed to quillaneWasm(), which loader.js defines.
// The page loads it as a script, from a server and from a disk alike.
//   node make_wasm_script.mjs quillane.wasm quillane-wasm.js
import fs from 'node:fs';
import zlib from 'node:zlib';

const [input, output] = process.argv.slice(2);
const compressed = zlib.gzipSync(fs.readFileSync(input), { level: 9 });
fs.writeFileSync(output, '// The program\'s WebAssembly, gzip-compressed, in base64: see loader.js.\n' +
  `quillaneWasm("${compressed.toString('base64')}");\n`);
