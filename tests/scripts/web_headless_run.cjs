// Runs the web build's page headless under node: the game's own options after "--", with the
// files named by --in copied into the page's file system first and those named by --out copied
// out after the run (host paths; the page sees /in/NAME and /out/NAME).
//
//   node --no-experimental-fetch web_headless_run.cjs PAGE_DIR --in A.json --out state.json -- OPTIONS
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const argv = process.argv.slice(2);
const split = argv.indexOf('--');
const own = argv.slice(0, split);
const gameArguments = argv.slice(split + 1);
const page = path.resolve(own[0]);
const ins = [], outs = [];
for (let i = 1; i < own.length; i += 2) (own[i] === '--in' ? ins : outs).push(path.resolve(own[i + 1]));

globalThis.Module = {
  arguments: gameArguments,
  preRun: [() => {
    FS.mkdir('/in');
    FS.mkdir('/out');
    for (const file of ins) FS.writeFile('/in/' + path.basename(file), fs.readFileSync(file));
  }],
  // main's end comes here (exit), with the page's files still there to copy.
  quit: (status) => {
    for (const file of outs) {
      const inside = '/out/' + path.basename(file);
      if (FS.analyzePath(inside).exists) fs.writeFileSync(file, FS.readFile(inside));
    }
    process.exit(status);
  },
  onAbort: (what) => { console.error('the page aborted: ' + what); process.exit(3); },
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
};
// The page's script declares `var Module`: run it as a script of this context, so that it picks
// the object above up, as it does in a browser.
const script = path.join(page, 'grabline.js');
process.chdir(page);
process.argv = process.argv.slice(0, 2);
globalThis.require = require;
globalThis.__dirname = page;
vm.runInThisContext(fs.readFileSync(script, 'utf8'), { filename: script });
