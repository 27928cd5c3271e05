// The page around the game: checks for WebGL 2, shows the download's progress, unlocks sound on the
// first tap, restores the saved progress from IndexedDB before the game starts, and keeps what the
// game reports where a test or a curious player can read it: window.gk.events is the game's event
// timeline ({t, name, fields}), the same events the desktop writes with --events.
'use strict';
(function () {
  const gk = (window.gk = { events: [], saves: 0, firstFrameMs: null, errors: [], log: [] });
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGL2()) {
    showMessage('Gatekeeper needs WebGL 2, which this browser does not offer (or has switched off). ' +
                'Try a current Chrome, Firefox, Edge or Safari, and check that hardware acceleration is on.');
    return;
  }

  // Options from the address: ?seed=3&level=2 and so on. Only the ones that mean something in a page.
  const allowed = { seed: true, level: true, wave: true, frames: true };
  const flags = { autoplay: true, 'no-save': true, 'hand-cursor': true, 'frame-stats': true };
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (allowed[key]) args.push('--' + key, value);
    else if (flags[key]) args.push('--' + key);
  }

  // Browsers let sound start only from a user gesture: the first tap, click or key resumes it.
  function unlockAudio() {
    const ctx = window.Module && Module.gkAudio;
    if (ctx && ctx.state !== 'running') ctx.resume().catch(() => {});
  }
  for (const type of ['touchend', 'pointerdown', 'keydown'])
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  // Long presses and double taps must not open menus or zoom.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault(), { passive: false });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print(text) {
      gk.log.push(text);
      console.log(text);
    },
    printErr(text) {
      gk.errors.push(text);
      console.error(text);
    },
    setStatus(text) {
      // The package loader reports "Downloading data... (loaded/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        const pct = Math.min(100, Math.round((100 * Number(m[1])) / Math.max(1, Number(m[2]))));
        fill.style.width = pct + '%';
        loading.setAttribute('aria-valuenow', String(pct));
        loadingText.textContent = 'Loading… ' + pct + '%';
      } else if (text) {
        loadingText.textContent = text;
      }
    },
    preRun: [
      function () {
        // The save folder lives in IndexedDB; it is read back before the game starts.
        FS.mkdir('/save');
        FS.mount(IDBFS, {}, '/save');
        Module.addRunDependency('restore-save');
        FS.syncfs(true, (err) => {
          if (err) console.error('gatekeeper: the saved progress could not be read from the browser: ' + err);
          Module.removeRunDependency('restore-save');
        });
      },
    ],
    postRun: [
      function () {
        // main() came back without starting the frame loop: the game could not start.
        if (!Module.gkLoopStarted)
          showMessage('Gatekeeper could not start: ' + (gk.errors.slice(-3).join(' ') || 'see the console'));
      },
    ],
    onAbort(what) {
      showMessage('Gatekeeper stopped with an error: ' + what);
    },
    gkLoopStarted: false,
    gkFirstFrame() {
      gk.firstFrameMs = performance.now();
      loading.hidden = true;
      canvas.focus();
    },
    gkEvent(line) {
      // "<seconds> <name> <fields as JSON>"
      const a = line.indexOf(' ');
      const b = line.indexOf(' ', a + 1);
      let fields = null;
      try {
        fields = JSON.parse(line.slice(b + 1));
      } catch (e) {
        fields = line.slice(b + 1);
      }
      gk.events.push({ t: Number(line.slice(0, a)), name: line.slice(a + 1, b), fields: fields });
    },
    gkSaved() {
      gk.saves += 1;
    },
  };

  const script = document.createElement('script');
  script.src = 'gatekeeper.js';
  script.async = true;
  script.onerror = () => showMessage('The game could not be downloaded; check the connection and reload.');
  document.body.appendChild(script);
})();
