// Runs inside the game's script, before the program starts: the store's folder on IndexedDB,
// and the command line from the page's address.
//
// The store keeps its file in $XDG_DATA_HOME/grabline/. The page's file system lives in memory
// and goes with the page, so that folder is mounted on IndexedDB (IDBFS) and filled from it
// before main runs; after every commit the engine copies it back (engine/src/store/).
(function () {
  'use strict';
  if (typeof window !== 'object') return; // a program run by node keeps its own files and argv
  var DATA_HOME = '/data';
  var STORE_FOLDER = DATA_HOME + '/grabline';
  var STORE_DEPENDENCY = 'grabline-store';

  function notice(text) {
    if (typeof Module.showNotice === 'function') Module.showNotice(text);
  }

  function describe(error) {
    if (error && error.name && error.message) return error.name + ': ' + error.message;
    if (error && error.errno !== undefined) return 'file system error ' + error.errno;
    return String(error);
  }

  function mountStore() {
    ENV.XDG_DATA_HOME = DATA_HOME;
    FS.mkdirTree(STORE_FOLDER);
    try {
      FS.mount(IDBFS, {}, STORE_FOLDER);
    } catch (error) {
      console.error('prefs: cannot mount ' + STORE_FOLDER + ' on IndexedDB: ' + describe(error) +
                    '; progress is kept only until the page closes');
      notice('This browser cannot keep your progress: it lasts until the page closes.');
      return;
    }
    addRunDependency(STORE_DEPENDENCY);
    FS.syncfs(true, function (error) {
      if (error) {
        // Copying an empty store back would replace the progress kept there: the folder stays
        // in memory only for this visit, and the kept progress waits for the next one.
        FS.unmount(STORE_FOLDER);
        FS.mkdirTree(STORE_FOLDER);
        console.error('prefs: cannot read the kept store from IndexedDB: ' + describe(error) +
                      '; this visit plays on a store of its own, and IndexedDB is left as it was');
        notice('Your saved progress could not be read. It is kept for your next visit; ' +
               'this one starts afresh.');
      }
      removeRunDependency(STORE_DEPENDENCY);
    });
  }

  // "?args=--debug-log --ads nofill" passes those words to the program, as on a command line,
  // on a page served from this machine (a developer's or a test's server) only. Elsewhere a link
  // could name the store's own file to an option that writes one (--log, --state-out, ...) and
  // wipe a player's progress, so a served page ignores them.
  function servedFromThisMachine() {
    var host = location.hostname;
    return host === '127.0.0.1' || host === 'localhost' || host === '[::1]' || host === '::1';
  }

  function argumentsFromAddress() {
    if (typeof URLSearchParams === 'undefined') return [];
    var text = new URLSearchParams(location.search).get('args');
    if (!text) return [];
    if (!servedFromThisMachine()) {
      console.warn('page: ignoring the command line in the address: it is taken only from a page ' +
                   'served on this machine');
      return [];
    }
    return text.split(/\s+/).filter(function (word) { return word.length > 0; });
  }

  var args = argumentsFromAddress();
  // The game draws at the canvas's size in device pixels (sharp on a phone), unless told.
  if (args.indexOf('--window') < 0 && typeof Module.gameWindowSize === 'function') {
    args = ['--window', Module.gameWindowSize()].concat(args);
  }
  if (args.length > 0) Module.arguments = (Module.arguments || []).concat(args);

  if (!Module.preRun) Module.preRun = [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(mountStore);
})();
