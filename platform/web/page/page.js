// The demo's page: the setup form (the desktop's dialog), or options in the address that skip it
// (?size=640x360&fullscreen&low&no-music&start=247, the command line's options by name); the
// demo's files and the soundtrack from files.js; then a fresh instance of the program
// (orbidane.js) started with the choices as its command line, fitted to the window, with a control
// bar over it. The program calls back through `orbidanePage` (see page_calls.js). The page's own
// names stay inside one function.
(function () {
  'use strict';

  const settings = orbidaneSettings;  // settings.js, made from the program's settings table
  const demoFiles = orbidaneFiles;    // files.js
  // Address options that only ask for a report or a way of drawing (the gentle picture among them):
  // the form still comes first, as on the command line.
  const formOptions = ['load-times', 'scale', 'gentle', 'stretch'];
  const controlsShownMilliseconds = 3000;
  // A sound output that has not started this long after the click or key is taken for none (a
  // browser without a sound device may never settle resume()): the run goes on silent.
  const soundStartMilliseconds = 1500;

  const byId = (id) => document.getElementById(id);
  const show = (id, shown) => { byId(id).hidden = !shown; };

  // What the address asks for, as command-line arguments: `name` is --name, `name=value` is --name
  // value.
  function addressArguments() {
    const args = [];
    for (const part of location.search.slice(1).split('&')) {
      if (!part) continue;
      const [name, ...value] = part.split('=');
      args.push('--' + decodeURIComponent(name.replace(/\+/g, ' ')));
      if (value.length) args.push(decodeURIComponent(value.join('=').replace(/\+/g, ' ')));
    }
    return args;
  }

  // A WebGL 2 context on a scratch canvas, given back at once.
  function webgl2Available() {
    try {
      const context = document.createElement('canvas').getContext('webgl2');
      if (!context) return false;
      const lose = context.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (error) {
      return false;
    }
  }

  // ---- The program ----------------------------------------------------------------------------

  // Compiled once; each run instantiates it afresh, so that a run starts from the program's first
  // state whatever the run before left.
  let compiled = null;
  function compileProgram() {
    if (!compiled) {
      compiled = fetch('orbidane.wasm').then((response) => WebAssembly.compileStreaming
        ? WebAssembly.compileStreaming(response)
        : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    }
    return compiled;
  }

  let printed = null;  // the program's output lines while main runs, for a usage message
  let scriptLoaded = null;  // orbidane.js, which defines createOrbidane
  async function newProgram() {
    await scriptLoaded;
    return createOrbidane({
      print: (line) => {
        if (printed) printed.push(line);
        console.log(line);
      },
      printErr: (line) => {
        if (printed) printed.push(line);
        console.error(line);
      },
      instantiateWasm: (imports, receive) => {
        compileProgram().then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance));
        return {};
      },
    });
  }

  let program = null;  // the running instance
  let audioContext = null;
  let lastRun = null;  // {args, fullscreen}: what Play again repeats

  // The program's command line for what the page asked: fullscreen is the page's (the browser's
  // window covers the screen, no display mode changes), and the drawing size is the page's own
  // with size=window.
  function programArguments(args) {
    const out = [];
    for (let i = 0; i < args.length; ++i) {
      if (args[i] === '--fullscreen') continue;
      if (args[i] === '--size' && args[i + 1] === 'window') {
        out.push('--size', pageDrawingSize().join('x'));
        ++i;
        continue;
      }
      out.push(args[i]);
    }
    // Fullscreen alone still starts at once, in the opening size.
    if (args.includes('--fullscreen') && !out.includes('--size'))
      out.push('--size', `${settings.opening.width}x${settings.opening.height}`);
    return out;
  }

  function drawsAtPageSize(args) {
    return args.some((arg, i) => arg === '--size' && args[i + 1] === 'window');
  }

  // The stage's size in device pixels.
  function pageDrawingSize() {
    const stage = byId('stage');
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(stage.clientWidth * ratio)), Math.max(1, Math.round(stage.clientHeight * ratio))];
  }

  function wantsMusic(args) {
    return !['--no-music', '--benchmark', '--help', '--version'].some((option) => args.includes(option));
  }

  // What only a click or a key may do: sound, and fullscreen.
  function inGesture(runArgs) {
    if (wantsMusic(runArgs.args)) {
      if (!audioContext) audioContext = new AudioContext({sampleRate: 44100});
      audioContext.resume().catch(() => {});
    }
    if (runArgs.fullscreen) enterFullscreen();
  }

  // Whether the page's sound output runs, within soundStartMilliseconds; true without a context
  // of the page's (the program then goes without music on its own).
  function soundStarted() {
    if (!audioContext) return Promise.resolve(true);
    const started = audioContext.resume().then(() => audioContext.state === 'running', () => false);
    const late = new Promise((resolve) => setTimeout(() => resolve(false), soundStartMilliseconds));
    return Promise.race([started, late]);
  }

  // Whether the browser would hold the sound back until a click or key on the page.
  function soundHeldBack() {
    if (navigator.getAutoplayPolicy) return navigator.getAutoplayPolicy('audiocontext') !== 'allowed';
    return !(navigator.userActivation && navigator.userActivation.hasBeenActive);
  }

  function writeFiles(instance, all) {
    instance.FS.mkdir('/resources');
    for (const [name, bytes] of all)
      if (bytes) instance.FS.writeFile('/resources/' + name, new Uint8Array(bytes));
  }

  // While the form is open (once the files are in) the program waits at its dialog, making its
  // pictures' textures meanwhile as the desktop does during its dialog; Start answers it. Its
  // instance, or null when it could not start there (the files failed, a bad option).
  let waiting = null;
  function waitAtForm() {
    const entry = {};
    entry.ready = Promise.all([newProgram(), demoFiles.all()]).then(([instance, all]) => {
      if (waiting !== entry) return null;  // the form was left first
      writeFiles(instance, all);
      printed = [];
      const status = instance.callMain(programArguments(reportArgs));
      printed = null;
      return status ? null : instance;
    }, () => null);
    waiting = entry;
  }

  // Answers the program waiting at the form (Start: 1, then the choices as backendDialogAnswered
  // takes them; Exit: 0).
  function answerForm(entry, answer) {
    return entry.ready.then((instance) => {
      if (instance) instance.ccall('backendDialogAnswered', null, answer.map(() => 'number'), answer);
      return instance;
    });
  }

  // Starts a run once the program, its files and (with music) the soundtrack are there; the clock
  // starts with the sound, so a context that does not run yet is waited for. `atForm` is the
  // program waiting at the form, when the run starts from there.
  async function run(runArgs, atForm = null) {
    lastRun = runArgs;
    performance.mark('orbidane-start');
    for (const id of ['ended', 'after', 'usage', 'gesture', 'silent']) show(id, false);
    byId('errors').replaceChildren();
    show('errors', false);
    show('stage', true);
    const args = programArguments(runArgs.args);  // with size=window, the stage's size now
    show('fetching', !demoFiles.complete());
    const music = wantsMusic(runArgs.args);
    // Without a sound output the run goes on silent, as the desktop's does without a sound device.
    const heard = music ? soundStarted() : Promise.resolve(true);
    const silent = () => heard.then((started) => {
      show('silent', !started);
      return !started;
    });
    const waited = atForm ? await atForm.ready : null;
    if (waited) {
      try {
        await Promise.all([music ? demoFiles.decodeSoundtrack(true) : null, heard]);
      } catch (error) {
        // The program goes on without music, as it would with a track that does not decode.
      }
      show('fetching', false);
      program = {instance: waited, pageSize: false, ended: false, clock: null};
      const [start, ...choices] = runArgs.answer;
      answerForm(atForm, [start, choices[0] && !(await silent()), ...choices.slice(1)].map(Number));
      return;
    }
    let instance, all;
    try {
      [instance, all] = await Promise.all([newProgram(), demoFiles.all(),
                                           music ? demoFiles.decodeSoundtrack(true) : null, heard]);
    } catch (error) {
      orbidanePage.showError(demoFiles.failure(error, 'Play again'));
      show('fetching', false);
      show('stage', false);
      leaveFullscreen();
      afterRun(true);
      return;
    }
    writeFiles(instance, all);
    show('fetching', false);
    if (await silent()) args.push('--no-music');
    program = {instance, pageSize: drawsAtPageSize(runArgs.args), ended: false, clock: null};
    printed = [];
    const status = instance.callMain(args);
    // A usage error (or help or the version) ends main before any frame: say what it said.
    if (status || args.includes('--help') || args.includes('--version')) showUsage(printed, status);
    printed = null;
  }

  // ---- The address's own words for the usage -------------------------------------------------

  const openingSize = `${settings.opening.width} x ${settings.opening.height}`;
  const usage = `Usage: this page's address with options: ?option&option=value...
Plays the Orbidane demo. Without options the setup form comes first; size, fullscreen, low,
no-music, start and benchmark start the presentation instead (${openingSize}, high quality
and music on unless said otherwise), after the warning about flashing unless gentle is
given. For example: ?size=640x360&start=247

  size=WxH      draw the frames at W x H pixels; the page fits the picture to the window
                (or the screen), keeping its shape
  size=window   draw at the window's own size in device pixels, following its resizes
                (with scale=auto, how a slow graphics card keeps up)
  fullscreen    fill the screen (from a click or a key, as the browser asks)
  low           low picture quality
  no-music      without the soundtrack
  start=T       begin at demo time T seconds (0 to 500)
  benchmark     play a few seconds of every scene at a fixed step, without music, and
                write the frame times to the browser's console (takes size, low, fullscreen, scale)
  scale=F       draw the frames at F (0.1 to 1) times the size and stretch them: fewer pixels
                for a slow graphics card (default 1)
  scale=auto    per scene, the largest scale that holds 30 frames per second
  gentle        hold every part of the picture to changes too slow to flash (for viewers
                sensitive to flashing lights; smears fast movement)
  stretch=S     how a frame drawn below the window's size is stretched: linear (the
                default) or edge (keeps clear edges sharper; costs more per frame)
  load-times    write where the time from Start to the first frame went to the browser's console
  help          this text
  version       the program's version

Keys: Escape ends, Space pauses and resumes, Left and Right seek 10 s, Home goes back to the
start. Moving the mouse or a tap shows the controls, with a seek bar over the scenes.`;

  // The program's own complaint in the address's words ("--size needs ..." is "size needs ..."),
  // then the page's usage.
  function showUsage(lines, status) {
    let text;
    if (lines.some((line) => line.startsWith('Usage:')) || status) {
      const complaint = lines.filter((line) => line.startsWith('orbidane: '))
        .map((line) => 'In the address: ' + line.slice('orbidane: '.length).replace(/--([a-z][a-z-]*)/g, '$1'));
      text = complaint.concat(complaint.length ? [''] : [], [usage]).join('\n');
    } else {
      text = lines.join('\n');  // the version
    }
    byId('usage').textContent = text;
    show('usage', true);
    show('stage', false);
    program = null;
    afterRun(false);
  }

  // ---- Fullscreen -----------------------------------------------------------------------------

  let leavingFullscreen = false;  // the page itself leaves it (its button), not the browser
  let fullscreenRun = false;      // the run was asked for in fullscreen: leaving it is its Escape

  function enterFullscreen() {
    const stage = byId('stage');
    stage.hidden = false;
    if (!document.fullscreenElement && stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }

  function leaveFullscreen() {
    if (!document.fullscreenElement) return;
    leavingFullscreen = true;
    document.exitFullscreen().catch(() => {});
  }

  // The browser leaves fullscreen on Escape itself and does not pass the key on: in a run asked for
  // in fullscreen, leaving it is that Escape (a desktop run ends there).
  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement) return;
    if (!leavingFullscreen && fullscreenRun && program && !program.ended)
      program.instance.ccall('backendKeyPressed', null, ['string'], ['Escape']);
    leavingFullscreen = false;
    fullscreenRun = false;
  });

  // ---- The control bar ------------------------------------------------------------------------

  let hideTimer = 0;

  function showControls() {
    if (!program || program.ended || byId('controls').hidden) return;
    byId('controls').classList.remove('away');
    byId('stage').classList.remove('cursor-hidden');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideControls, controlsShownMilliseconds);
  }

  function hideControls() {
    clearTimeout(hideTimer);
    // The bar stays while the keyboard is in it: a control the focus is on is never invisible.
    if (byId('controls').querySelector(':focus-visible')) {
      hideTimer = setTimeout(hideControls, controlsShownMilliseconds);
      return;
    }
    byId('controls').classList.add('away');
    if (program && !program.ended) byId('stage').classList.add('cursor-hidden');
  }

  function press(key) {
    if (program && !program.ended) program.instance.ccall('backendKeyPressed', null, ['string'], [key]);
    showControls();
  }

  function formatTime(seconds) {
    const whole = Math.max(0, Math.floor(seconds));
    return String(Math.floor(whole / 60)).padStart(2, '0') + ':' + String(whole % 60).padStart(2, '0');
  }

  function clockNow() {
    const clock = program && program.clock;
    if (!clock) return null;
    return clock.paused ? clock.seconds : clock.seconds + (performance.now() - clock.at) / 1000;
  }

  function showClock() {
    const clock = program && program.clock;
    if (!clock) return;
    const now = clockNow();
    byId('time').textContent = formatTime(now);
    showSeekPosition(now);
    const button = byId('play-pause');
    const label = clock.paused ? 'Play' : 'Pause';
    if (button.getAttribute('aria-label') !== label) {
      button.setAttribute('aria-label', label);
      button.title = label + ' (Space)';
      byId('play-pause-icon').setAttribute('d', clock.paused ? 'M4 2l10 6-10 6z' : 'M3 2h4v12H3zM9 2h4v12H9z');
    }
  }

  const stage = byId('stage');
  stage.addEventListener('pointermove', (event) => { if (event.pointerType === 'mouse') showControls(); });
  stage.addEventListener('pointerdown', showControls);
  // Tab into the bar shows it.
  byId('controls').addEventListener('focusin', showControls);
  // A click on a button leaves the focus where it was, so that Space stays the demo's key (a tap
  // keeps its default: without it no click follows).
  for (const [id, action] of [['play-pause', () => press(' ')], ['back', () => press('ArrowLeft')],
                              ['forward', () => press('ArrowRight')], ['fullscreen-toggle', toggleFullscreen],
                              ['end', () => press('Escape')]]) {
    const button = byId(id);
    button.addEventListener('pointerdown', (event) => { if (event.pointerType === 'mouse') event.preventDefault(); });
    button.addEventListener('click', (event) => {
      event.stopPropagation();
      action();
    });
  }

  // A key for the control the keyboard is on goes to that control, not to the demo (which listens
  // on the document, ahead of the control): Space and Enter press a focused button, the seek
  // bar's keys move it. This listener runs first, on the window.
  const controlKeys = {button: [' ', 'Enter'], range: ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
                                                        'Home', 'End', 'PageUp', 'PageDown']};
  window.addEventListener('keydown', (event) => {
    const focused = document.activeElement;
    if (!focused || !stage.contains(focused)) return;
    const keys = controlKeys[focused.type];
    if (!keys || !keys.includes(event.key)) return;
    event.stopPropagation();
    if (focused.id === 'seek') {
      event.preventDefault();
      seekByKey(event.key);
    }
  }, true);

  // ---- The seek bar ---------------------------------------------------------------------------

  const seekBar = byId('seek');
  const timelineEnd = settings.scenes[settings.scenes.length - 1].end;
  seekBar.max = String(timelineEnd);
  for (const [index, scene] of settings.scenes.entries()) {
    const mark = document.createElement('span');
    mark.style.width = `${(100 * (scene.end - scene.start)) / timelineEnd}%`;
    mark.title = `Scene ${index + 1}`;
    byId('scene-marks').append(mark);
  }

  function sceneNumberAt(seconds) {
    const index = settings.scenes.findIndex((scene) => seconds < scene.end);
    return (index < 0 ? settings.scenes.length - 1 : index) + 1;
  }

  let seekHeld = false;  // the visitor holds the thumb: the clock does not move it meanwhile
  function showSeekPosition(seconds) {
    const shown = Math.min(timelineEnd, Math.max(0, seconds));
    if (!seekHeld) seekBar.value = String(Math.floor(shown));
    const at = seekHeld ? Number(seekBar.value) : shown;
    byId('scene-marks').style.setProperty('--played', `${(100 * at) / timelineEnd}%`);
    const text = `${formatTime(at)} of ${formatTime(timelineEnd)}, scene ${sceneNumberAt(at)} of ${settings.scenes.length}`;
    if (seekBar.getAttribute('aria-valuetext') !== text) seekBar.setAttribute('aria-valuetext', text);
  }

  // One seek a frame while the thumb moves: the last place asked for wins.
  let seekWanted = null;
  function seekTo(seconds) {
    if (!program || program.ended) return;
    const first = seekWanted === null;
    seekWanted = Math.min(timelineEnd, Math.max(0, seconds));
    if (first) {
      requestAnimationFrame(() => {
        if (program && !program.ended) program.instance.ccall('backendSeek', null, ['number'], [seekWanted]);
        seekWanted = null;
      });
    }
    showControls();
  }

  // Arrows 5 s, Page Up and Down a scene, Home and End the timeline's ends.
  function seekByKey(key) {
    const now = clockNow() || 0;
    const sceneStarts = settings.scenes.map((scene) => scene.start);
    const targets = {
      ArrowLeft: now - 5, ArrowDown: now - 5, ArrowRight: now + 5, ArrowUp: now + 5, Home: 0, End: timelineEnd,
      PageUp: sceneStarts.filter((start) => start < now - 1).pop() || 0,
      PageDown: sceneStarts.find((start) => start > now) || timelineEnd,
    };
    seekBar.value = String(Math.floor(targets[key]));
    seekTo(targets[key]);
  }

  // The time a mouse over the bar points at, where it points: what a click there goes to.
  const thumbWidth = 16;  // the CSS's: the thumb's centre travels the bar less half a thumb each end
  seekBar.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'mouse') return;
    const box = seekBar.getBoundingClientRect();
    const share = (event.clientX - box.left - thumbWidth / 2) / (box.width - thumbWidth);
    const seconds = Math.min(1, Math.max(0, share)) * timelineEnd;
    const hover = byId('seek-hover');
    hover.textContent = `${formatTime(seconds)} \u00b7 Scene ${sceneNumberAt(seconds)}`;
    hover.style.left = `${event.clientX - box.left}px`;
    hover.hidden = false;
  });
  seekBar.addEventListener('pointerleave', () => { byId('seek-hover').hidden = true; });
  seekBar.addEventListener('pointerdown', () => { seekHeld = true; });
  for (const type of ['pointerup', 'pointercancel', 'change'])
    seekBar.addEventListener(type, () => { seekHeld = false; });
  // After the mouse the keys are the demo's again, as after a click on a button.
  seekBar.addEventListener('pointerup', (event) => { if (event.pointerType === 'mouse') seekBar.blur(); });
  seekBar.addEventListener('input', () => seekTo(Number(seekBar.value)));

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      leaveFullscreen();
    } else {
      fullscreenRun = false;
      enterFullscreen();
    }
    showControls();
  }

  // ---- After a run: Play again, Settings ------------------------------------------------------

  // The focus goes to the next thing to do, not to the page's body.
  function afterRun(again) {
    show('again', again && lastRun);
    show('after', true);
    byId(again && lastRun ? 'again' : 'settings').focus();
  }

  byId('again').addEventListener('click', () => {
    inGesture(lastRun);
    fullscreenRun = lastRun.fullscreen;
    run(lastRun);
  });
  byId('settings').addEventListener('click', () => {
    for (const id of ['ended', 'after', 'usage']) show(id, false);
    openForm();
  });

  // ---- Address runs: the warning, and a click or key where the browser asks for one -----------

  // The program's own parser (it stops at --version): a bad option is told before anything
  // else, as on the command line. True when the address is sound.
  async function addressAccepted(args) {
    printed = [];
    const status = (await newProgram()).callMain(programArguments(args).concat('--version'));
    const lines = printed;
    printed = null;
    if (status) showUsage(lines, status);
    return !status;
  }

  // Words for the pointer the visitor has.
  function startWords() {
    return matchMedia('(pointer: coarse)').matches ? 'Tap to start' : 'Click or press a key to start';
  }

  async function startFromAddress(args) {
    const runArgs = {args, fullscreen: args.includes('--fullscreen')};
    const flashes = !['--gentle', '--help', '--version'].some((option) => args.includes(option));
    if (!flashes && !runArgs.fullscreen && !(wantsMusic(args) && soundHeldBack())) {
      run(runArgs);
      return;
    }
    if (!(await addressAccepted(args))) return;
    // Sound and clock start together from the gesture, at the start time; fullscreen needs it
    // too. A run that can flash says so first, with the gentle picture as the other way in.
    show('stage', true);
    show('gesture', true);
    show('gesture-warning', flashes);
    show('begin-gentle', flashes);
    byId('begin').textContent = startWords();
    demoFiles.all();
    if (wantsMusic(args)) demoFiles.decodeSoundtrack();
    const begin = (event, gentle) => {
      if (event.type === 'keydown' &&
          (['Escape', 'Tab', 'Shift', 'Control', 'Alt', 'Meta'].includes(event.key) || event.repeat))
        return;
      event.preventDefault();
      document.removeEventListener('keydown', begin);
      byId('gesture').removeEventListener('click', begin);
      byId('begin-gentle').removeEventListener('click', beginGentle);
      show('gesture', false);
      const chosen = gentle ? {args: args.concat('--gentle'), fullscreen: runArgs.fullscreen} : runArgs;
      inGesture(chosen);
      fullscreenRun = chosen.fullscreen;
      run(chosen);
    };
    const beginGentle = (event) => {
      event.stopPropagation();
      begin(event, true);
    };
    document.addEventListener('keydown', begin);
    byId('gesture').addEventListener('click', begin);
    byId('begin-gentle').addEventListener('click', beginGentle);
    byId('begin').focus();
  }

  // ---- The setup form -------------------------------------------------------------------------

  const form = byId('setup');
  let reportArgs = [];
  let gentleAsked = false;  // ?gentle: the form opens with the gentle picture ticked

  function openForm() {
    const opening = settings.opening;
    byId('music').checked = opening.musicOn;
    byId('fullscreen').checked = opening.fullscreen;
    byId('low').checked = opening.lowQuality;
    // A browser asked for less motion opens the form with the gentle picture ticked.
    byId('gentle').checked = gentleAsked || matchMedia('(prefers-reduced-motion: reduce)').matches;
    byId('size').selectedIndex = Math.max(0, settings.sizes.findIndex(
      (size) => size.width === opening.width && size.height === opening.height));
    form.hidden = false;
    show('fetching', true);
    demoFiles.all();
    if (opening.musicOn) demoFiles.decodeSoundtrack();
    document.addEventListener('keydown', onFormKey);
    byId('start').focus();
    waitAtForm();
    performance.mark('orbidane-form');
  }

  function startFromForm() {
    const size = settings.sizes[byId('size').selectedIndex];
    const args = ['--size', `${size.width}x${size.height}`];
    if (byId('fullscreen').checked) args.push('--fullscreen');
    if (byId('low').checked) args.push('--low');
    if (!byId('music').checked) args.push('--no-music');
    if (byId('gentle').checked) args.push('--gentle');
    // Fullscreen is the page's, as in programArguments: the program draws in its window's size.
    const answer = [1, byId('music').checked, false, byId('low').checked, byId('size').selectedIndex,
                    byId('gentle').checked].map(Number);
    const runArgs = {args: args.concat(reportArgs), fullscreen: byId('fullscreen').checked, answer};
    inGesture(runArgs);
    fullscreenRun = runArgs.fullscreen;
    const atForm = waiting;
    closeForm();
    run(runArgs, atForm);
  }

  function exitFromForm() {
    const atForm = waiting;
    closeForm();
    if (atForm) answerForm(atForm, [0, 0, 0, 0, 0, 0]);
    demoFiles.stop();
    show('fetching', false);
    byId('ended').textContent = 'Exited without starting the demo.';
    show('ended', true);
    afterRun(false);
  }

  // Enter is Start (Exit when Exit has the focus), Escape is Exit; Tab stays inside the form.
  function onFormKey(event) {
    if (event.key === 'Enter') {
      event.preventDefault();
      if (document.activeElement === byId('exit')) exitFromForm();
      else byId('start').click();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      exitFromForm();
    } else if (event.key === 'Tab') {
      const controls = [...form.querySelectorAll('input, select, button')];
      const first = controls[0];
      const last = controls[controls.length - 1];
      if (event.shiftKey && document.activeElement === first) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && document.activeElement === last) {
        event.preventDefault();
        first.focus();
      } else if (!form.contains(document.activeElement)) {
        event.preventDefault();
        first.focus();
      }
    }
  }

  function closeForm() {
    document.removeEventListener('keydown', onFormKey);
    form.hidden = true;
    waiting = null;
  }

  for (const size of settings.sizes) {
    const option = document.createElement('option');
    option.textContent = size.text;
    byId('size').append(option);
  }
  byId('setup-form').addEventListener('submit', (event) => {
    event.preventDefault();
    startFromForm();
  });
  byId('exit').addEventListener('click', exitFromForm);

  // ---- What the program asks of the page ------------------------------------------------------

  // The canvas a WebGL context of an earlier run never had: each run's context is its own.
  function freshCanvas() {
    const canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    byId('canvas').replaceWith(canvas);
  }

  function fitTo(width, height) {
    byId('screen').style.setProperty('--aspect', String(width / height));
  }

  const resizeWatch = new ResizeObserver(() => {
    if (!program || program.ended || !program.pageSize) return;
    const [width, height] = pageDrawingSize();
    fitTo(width, height);
    program.instance.ccall('backendCanvasResized', null, ['number', 'number'], [width, height]);
  });
  resizeWatch.observe(stage);

  window.orbidanePage = {
    prepareCanvas() {
      freshCanvas();
    },
    showPresentation(width, height, keepCanvas) {
      if (!keepCanvas) freshCanvas();
      fitTo(width, height);
      show('stage', true);
      show('screen', true);
      show('controls', true);
      showControls();
    },
    hidePresentation() {
      show('screen', false);
      show('controls', false);
      byId('stage').classList.remove('cursor-hidden');
      leaveFullscreen();
    },
    setCursorHidden(hidden) {
      byId('stage').classList.toggle('cursor-hidden', hidden);
    },
    showTime(seconds, paused) {
      if (!program) return;
      program.clock = {seconds, paused, at: performance.now()};
      showClock();
    },
    showError(text) {
      const line = document.createElement('p');
      line.textContent = text;
      byId('errors').append(line);
      show('errors', true);
    },
    runEnded() {
      if (!program) return;  // the program that waited at a form left with Exit
      performance.mark('orbidane-end');
      if (program) program.ended = true;
      program = null;
      document.title = 'Orbidane';
      show('stage', false);
      byId('ended').textContent = 'The demo has ended.';
      show('ended', true);
      afterRun(true);
    },
    firstFrameShown() {
      if (!performance.getEntriesByName('orbidane-first-frame').length) performance.mark('orbidane-first-frame');
    },
    // The page's one context (made in the click or key that started the run), or a new one.
    audioContext(sampleRate) {
      if (!window.AudioContext) return null;
      if (!audioContext || audioContext.sampleRate !== sampleRate) audioContext = new AudioContext({sampleRate});
      return audioContext;
    },
    decodedTrack() {
      return demoFiles.decodedTrack();
    },
    // The presentation's clock and the sound's position at this moment (seconds), for a look from
    // the console or a test: they agree while both run.
    sync() {
      const sound = program && program.sound ? program.sound() : null;
      return {clock: clockNow(), sound, contextTime: audioContext ? audioContext.currentTime : null,
              outputLatency: audioContext ? (audioContext.outputLatency || 0) + audioContext.baseLatency : null,
              contextState: audioContext ? audioContext.state : null};
    },
    // The sound's position, from the program's output (page_calls.js).
    soundPosition(position) {
      if (program) program.sound = position;
    },
  };

  // ---- Opening --------------------------------------------------------------------------------

  if (!webgl2Available()) {
    show('unsupported', true);
    return;
  }
  const script = document.createElement('script');
  script.src = 'orbidane.js';
  scriptLoaded = new Promise((resolve) => script.addEventListener('load', resolve));
  document.body.append(script);
  compileProgram();
  const args = addressArguments();
  if (args.some((arg) => arg.startsWith('--') && !formOptions.includes(arg.slice(2)))) {
    startFromAddress(args);
    return;
  }
  gentleAsked = args.includes('--gentle');
  reportArgs = args.filter((arg) => arg !== '--gentle');
  if (reportArgs.length) {
    addressAccepted(args).then((accepted) => { if (accepted) openForm(); });
    return;
  }
  openForm();
})();
